#include "decode/pdf/pdf_doc.h"

#include <set>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>

#include "decode/pdf/array_check.h"
#include "decode/pdf/creation_date.h"
#include "decode/pdf/limits.h"
#include "decode/pdf/page_text.h"
#include "decode/pdf/stream_data.h"
#include "decode/pdf/xref_check.h"

namespace kavlo {

struct PdfDoc::Impl {
    PdfLimits limits;
    QPDF qpdf;
    std::optional<std::string> page1_text;
    std::unique_ptr<pdf::PageWalk> walk;
};

namespace {

// qpdf's own answer: loaded, or the password error, or why the file cannot be loaded.
Expected<bool, DecodeError> load(QPDF& qpdf, std::span<const uint8_t> bytes, const std::optional<std::string>& password) {
    try {
        qpdf.setSuppressWarnings(true);
        qpdf.setAttemptRecovery(true);
        qpdf.processMemoryFile("PDF", reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                               password ? password->c_str() : nullptr);
        return true;
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            return password ? DecodeError::incorrect_password() : DecodeError::password_required();
        return DecodeError::open("Failed to load PDF: " + e.getMessageDetail());
    } catch (const std::exception& e) {
        return DecodeError::open(std::string("Failed to load PDF: ") + e.what());
    }
}

// The trailer's own word on encryption: qpdf opens a file whose user password is empty
// without being asked, so its success says nothing about whether a password was needed.
bool has_encrypt_entry(QPDF& qpdf) {
    try {
        return qpdf.getTrailer().hasKey("/Encrypt");
    } catch (const std::exception&) {
        return false;
    }
}

constexpr const char* kLongArray = "an array holds more than the allowed number of elements";

// Decodes every object stream, within one budget, before anything is read from them, and
// measures the arrays of the objects they hold.
std::optional<std::string> object_streams_overflow(QPDF& qpdf, const PdfLimits& limits) {
    try {
        std::set<int> streams;
        for (const auto& [id, entry] : qpdf.getXRefTable())
            if (entry.getType() == 2) streams.insert(entry.getObjStreamNumber());
        pdf::StreamBudget budget(limits.object_stream_bytes, limits);
        for (int number : streams)
            if (pdf::has_array_over(budget.read(qpdf.getObjectByID(number, 0)), limits.array_tokens)) return kLongArray;
    } catch (const pdf::LimitExceeded&) {
        return "the object streams decode to more than " + std::to_string(limits.object_stream_bytes) + " bytes";
    } catch (const std::exception&) {
        // A damaged object stream is qpdf's to recover from when an object in it is read.
    }
    return std::nullopt;
}

// What the bytes show before qpdf reads anything: the cross-reference streams it would decode
// and the arrays of the objects written out plainly.
std::optional<std::string> refused_before_loading(std::span<const uint8_t> bytes, const PdfLimits& limits) {
    if (auto refused = pdf::check_xref_streams(bytes, limits)) return refused;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (pdf::has_array_over(text, limits.array_tokens)) return kLongArray;
    return std::nullopt;
}

}  // namespace

Expected<PdfDoc, DecodeError> PdfDoc::open(std::span<const uint8_t> bytes, const std::optional<std::string>& password,
                                           const PdfLimits& limits) {
    auto impl = std::make_unique<Impl>();
    impl->limits = limits;
    if (auto refused = refused_before_loading(bytes, limits)) return DecodeError::open("Failed to load PDF: " + *refused);
    auto loaded = load(impl->qpdf, bytes, password);
    if (!loaded) return loaded.error();
    bool encrypted = has_encrypt_entry(impl->qpdf);
    if (password && !encrypted) return DecodeError::incorrect_password();
    if (!password && encrypted) return DecodeError::password_required();
    if (auto overflow = object_streams_overflow(impl->qpdf, impl->limits)) return DecodeError::open("Failed to load PDF: " + *overflow);
    return PdfDoc(std::move(impl));
}

PdfDoc::PdfDoc(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PdfDoc::PdfDoc(PdfDoc&&) noexcept = default;
PdfDoc& PdfDoc::operator=(PdfDoc&&) noexcept = default;
PdfDoc::~PdfDoc() = default;

const std::string& PdfDoc::page1_text() {
    if (!impl_->page1_text) {
        if (!impl_->walk) impl_->walk = std::make_unique<pdf::PageWalk>(impl_->qpdf, impl_->limits);
        pdf::PlainTextSink sink;
        bool walked = impl_->walk->walk_first_page_into(sink);
        impl_->page1_text.emplace(walked ? sink.take_text() : std::string());
    }
    return *impl_->page1_text;
}

pdf::PageWalk& PdfDoc::pages() {
    if (!impl_->walk || !impl_->walk->at_start())
        impl_->walk = std::make_unique<pdf::PageWalk>(impl_->qpdf, impl_->limits);
    return *impl_->walk;
}

std::optional<date::year_month_day> PdfDoc::creation_date() const {
    try {
        auto info = impl_->qpdf.getTrailer().getKey("/Info");
        if (!info.isDictionary()) return std::nullopt;
        auto created = info.getKey("/CreationDate");
        if (!created.isString()) return std::nullopt;
        return pdf::parse_creation_date(created.getStringValue());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace kavlo
