// The PDF layer on arbitrary bytes: open (with the fixtures' passwords when one is asked
// for), page-1 text, the positioned characters of every page and their lines.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "decode/pdf/line_grouping.h"
#include "decode/pdf/pdf_doc.h"
#include "fuzz_limits.h"

namespace {

// The passwords the test fixture builders lock their PDFs with.
constexpr const char* kFixturePasswords[] = {"ABCDE1234F", "secret"};

std::optional<kavlo::PdfDoc> open(std::span<const uint8_t> bytes) {
    static const kavlo::Limits limits = kavlo::fuzz::fuzz_limits();
    auto doc = kavlo::PdfDoc::open(bytes, std::nullopt, limits.pdf);
    for (const char* password : kFixturePasswords) {
        if (doc) break;
        if (doc.error().kind != kavlo::DecodeError::Kind::PasswordRequired) return std::nullopt;
        doc = kavlo::PdfDoc::open(bytes, std::string(password), limits.pdf);
    }
    if (!doc) return std::nullopt;
    return std::move(*doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = open(std::span<const uint8_t>(data, size));
    if (!doc) return 0;
    (void)doc->page1_text();
    (void)doc->creation_date();
    auto& pages = doc->pages();
    while (const auto* page = pages.next()) (void)kavlo::pdf::group_into_lines(page->chars, 3.0);
    return 0;
}
