#include "formats/reference_rates/sbi_forex_card/continuation.h"

#include <cmath>

#include "base/text.h"
#include "formats/reference_rates/sbi_forex_card/front_markers.h"
#include "formats/reference_rates/sbi_forex_card/page_text.h"

namespace kavlo::reference_rates::sbi_forex_card {

namespace {

// The page's own left edge: cells starting left of it lie off the page.
constexpr double kPageLeftEdge = 0.0;

const Cell* marker_cell(const std::vector<Cell>& cells) {
    for (const Cell* c : reading_order(cells))
        if (names_reference_rates(to_upper(c->text))) return c;
    return nullptr;
}

bool has_tt_buy_heading(const std::vector<Cell>& cells) {
    for (const Cell& c : cells)
        if (normalize(c.text) == "TT BUY") return true;
    return false;
}

// How far left the page shows the rates page's marker line, or nothing when it does not
// continue the table.
std::optional<double> shift_of(const std::vector<Cell>& page, const Cell& marker) {
    if (has_tt_buy_heading(page)) return std::nullopt;
    for (const Cell& c : page) {
        if (c.text != marker.text || !(std::abs(c.ymid - marker.ymid) <= kSameLine)) continue;
        double shift = marker.x0 - c.x0;
        if (shift > 0 && std::isfinite(shift)) return shift;
    }
    return std::nullopt;
}

}  // namespace

std::vector<Cell> with_continuations(const std::vector<std::vector<Cell>>& pages, size_t rates_page) {
    std::vector<Cell> cells = pages[rates_page];
    const Cell* found = marker_cell(pages[rates_page]);
    if (!found) return cells;
    const Cell marker = *found;
    for (size_t p = rates_page + 1; p < pages.size(); ++p) {
        std::optional<double> shift = shift_of(pages[p], marker);
        if (!shift) continue;
        for (Cell c : pages[p]) {
            if (c.x0 < kPageLeftEdge) continue;
            c.x0 += *shift;
            c.x1 += *shift;
            cells.push_back(std::move(c));
        }
    }
    return cells;
}

}  // namespace kavlo::reference_rates::sbi_forex_card
