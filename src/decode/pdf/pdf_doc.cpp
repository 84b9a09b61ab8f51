#include "decode/pdf/pdf_doc.h"

namespace kavlo {

struct PdfDoc::Impl {
    std::string page1_text;
    std::optional<Expected<Layout, DecodeError>> layout;
};

Expected<PdfDoc, DecodeError> PdfDoc::open(std::span<const uint8_t>, const std::optional<std::string>&) {
    return DecodeError::open("Failed to load PDF: no PDF reader in this build");
}

PdfDoc::PdfDoc(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDoc::PdfDoc(PdfDoc&&) noexcept = default;
PdfDoc& PdfDoc::operator=(PdfDoc&&) noexcept = default;
PdfDoc::~PdfDoc() = default;
const std::string& PdfDoc::page1_text() { return impl_->page1_text; }
const Expected<Layout, DecodeError>& PdfDoc::layout() {
    if (!impl_->layout) impl_->layout.emplace(DecodeError::extract("Extraction failed: no PDF reader in this build"));
    return *impl_->layout;
}
std::optional<date::year_month_day> PdfDoc::creation_date() const { return std::nullopt; }

}  // namespace kavlo
