#include "formats/mutual_funds/cams/reader.h"

#include <memory>
#include <vector>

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

// A depository's (demat) consolidated account statement shares the title; its holdings are
// shares and bonds, which this reader does not read.
bool names_a_depository(const std::vector<pdf::Line>& lines) {
    for (const pdf::Line& line : lines) {
        const std::string upper = to_upper(line.text);
        if (contains_any(upper, {"CDSL", "CENTRAL DEPOSITORY SERVICES", "NSDL", "NATIONAL SECURITIES DEPOSITORY"}))
            return true;
    }
    return false;
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    auto& pdf = decoded.pdf();
    if (!pdf.ok()) return ProbeAnswer::no();
    const std::string text = to_upper(decoded.probe_text());
    // Each registrar marks the statements it makes in a page footer or margin.
    if (contains_any(text, {"CONSOLIDATED ACCOUNT STATEMENT", "CAMSCASWS", "KFINCASWS"}))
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
    Recognition recognised;
    bool first_page = true;
    Result<bool> read = pdf_pages::read(decoded, markers, [&](const pdf::Page& page) {
        // Rotated characters (the diagonal watermark) are not part of any line of the statement.
        std::vector<pdf::Line> lines = pdf::group_into_lines(page.chars, kLineTolerance, pdf::Glyphs::UprightOnly);
        if (first_page && names_a_depository(lines)) recognised = {"depository consolidated account statement", true};
        first_page = false;
        walk.page(std::move(lines));
    });
    if (!read) return read.error();
    cas::CasResult result = walk.finish();
    // The recognition matters only when nothing was read: a mutual fund statement that
    // mentions a depository still reads.
    return Parsed{std::move(result.account), std::move(result.report), std::move(recognised)};
}

}  // namespace kavlo::mutual_funds::cams
