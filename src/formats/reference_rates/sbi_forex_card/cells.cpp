#include "formats/reference_rates/sbi_forex_card/cells.h"

#include <cmath>

namespace kavlo::reference_rates::sbi_forex_card {

namespace {

constexpr double kBaselineTolerance = 2.0;
constexpr double kGapPerHeight = 0.25;

// A glyph at a position that is not a finite number cannot be placed on the page; it is
// dropped like a rotated one, which also keeps every later ordering of cells total.
bool placeable(const CharItem& c) {
    return c.upright && std::isfinite(c.x0) && std::isfinite(c.x1) && std::isfinite(c.y0) && std::isfinite(c.y1);
}

bool joins(const Cell& cell, const CharItem& c) {
    if (std::abs(c.y0 - cell.y0) > kBaselineTolerance) return false;
    double height = std::abs(c.y1 - c.y0);
    double gap = c.x0 - cell.x1;
    // Up to a quarter of the height apart, or overlapping by up to the full height.
    return gap >= -height && gap <= kGapPerHeight * height;
}

}  // namespace

std::vector<Cell> read_cells(const Chars& characters) {
    std::vector<Cell> out;
    bool open = false;  // whether out.back() is still taking characters
    for (const CharItem& c : characters) {
        if (!placeable(c)) {
            open = false;
            continue;
        }
        if (open && !c.line_start && joins(out.back(), c)) {
            Cell& cell = out.back();
            cell.text += characters.text(c);
            if (c.x1 > cell.x1) cell.x1 = c.x1;
            continue;
        }
        out.push_back(Cell{std::string(characters.text(c)), c.x0, c.x1, c.y0, (c.y0 + c.y1) / 2});
        open = true;
    }
    return out;
}

}  // namespace kavlo::reference_rates::sbi_forex_card
