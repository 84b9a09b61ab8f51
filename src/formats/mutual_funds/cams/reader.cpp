#include "formats/mutual_funds/cams/reader.h"

#include <memory>

#include "base/text.h"
#include "decode/pdf/line_grouping.h"
#include "formats/common/pdf_pages.h"
#include "formats/mutual_funds/cams/cas/walk.h"
#include "model/mutual_funds_account.h"

namespace kavlo::mutual_funds::cams {

namespace {

// Characters of one line lie within this distance of its mean baseline.
constexpr double kLineTolerance = 2.0;
constexpr size_t kMarkerPages = 2;

bool contains_any(std::string_view text, std::initializer_list<std::string_view> markers) {
    for (std::string_view marker : markers)
        if (contains(text, marker)) return true;
    return false;
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    auto& pdf = decoded.pdf();
    if (!pdf.ok()) return ProbeAnswer::no();
    const std::string text = to_upper(decoded.probe_text());
    if (contains(text, "CONSOLIDATED ACCOUNT STATEMENT") || contains(text, "CAMSCASWS"))
        return ProbeAnswer::strong("cas-title");
    if (contains_any(text, {"CAMS", "KFINTECH", "KARVY"}) && contains(text, "FOLIO"))
        return ProbeAnswer::weak("cas-registrar");
    return ProbeAnswer::no();
}

bool has_cas_markers(std::string_view first_pages_text) {
    const std::string upper = to_upper(first_pages_text);
    return contains_any(upper, {"CAMS", "KFINTECH", "KARVY", "CONSOLIDATED ACCOUNT STATEMENT"}) ||
           contains(upper, "FOLIO NO");
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest& request) {
    cas::CasWalk walk(request.filename);
    const pdf_pages::Markers markers{kMarkerPages, has_cas_markers, "Not a mutual fund consolidated account statement"};
    Result<bool> read = pdf_pages::read(decoded, markers, [&](const pdf::Page& page) {
        // Rotated characters (the diagonal watermark) are not part of any line of the statement.
        walk.page(pdf::group_into_lines(page.chars, kLineTolerance, pdf::Glyphs::UprightOnly));
    });
    if (!read) return read.error();
    cas::CasResult result = walk.finish();
    return Parsed{std::move(result.account), std::move(result.report)};
}

}  // namespace kavlo::mutual_funds::cams
