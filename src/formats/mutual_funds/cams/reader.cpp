#include "formats/mutual_funds/cams/reader.h"

#include <memory>

#include "base/text.h"
#include "decode/pdf/line_grouping.h"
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

// Rotated characters (the diagonal watermark) are not part of any line of the statement.
std::vector<CharItem> upright_chars(const std::vector<CharItem>& chars) {
    std::vector<CharItem> out;
    out.reserve(chars.size());
    for (const CharItem& c : chars)
        if (c.upright) out.push_back(c);
    return out;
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

bool has_cas_markers(const Layout& layout) {
    std::string text;
    const size_t pages = std::min(layout.pages.size(), kMarkerPages);
    for (size_t p = 0; p < pages; ++p)
        for (const CharItem& c : layout.pages[p]) text += c.text;
    const std::string upper = to_upper(text);
    return contains_any(upper, {"CAMS", "KFINTECH", "KARVY", "CONSOLIDATED ACCOUNT STATEMENT"}) ||
           contains(upper, "FOLIO NO");
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest& request) {
    auto& pdf = decoded.pdf();
    if (!pdf.ok()) return pdf.error().to_kavlo_error();
    const auto& layout = pdf->layout();
    if (!layout.ok()) return layout.error().to_kavlo_error();
    if (!has_cas_markers(*layout))
        return KavloError::invalid_format("Not a mutual fund consolidated account statement");

    std::vector<std::vector<pdf::Line>> pages;
    pages.reserve(layout->pages.size());
    for (const auto& chars : layout->pages)
        pages.push_back(pdf::group_into_lines(upright_chars(chars), kLineTolerance));

    cas::CasResult result = cas::parse_cas_lines(pages, request.filename);
    return Parsed{std::move(result.account), std::move(result.report)};
}

}  // namespace kavlo::mutual_funds::cams
