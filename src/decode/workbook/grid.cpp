/*
 * Collects one sheet's cells against a budget that all sheets of a workbook share. put records
 * each non-empty cell while tracking the spanned range, the text held and whether cells arrive in
 * order, and it refuses a cell as soon as the range or the text crosses a limit. finish counts the
 * sheet's dense area against the budget and lays the recorded cells out row by row into a grid
 * covering just the used range, then releases them.
 */
#include "decode/workbook/grid.h"

#include <algorithm>

namespace kavlo::workbook {

namespace {

// What a cell's text takes beyond the cell: its bytes and the allocator's header and rounding.
uint64_t held_bytes(const Cell& cell) {
    constexpr size_t kHeapOverhead = 16;
    // Example: a text using 40 heap bytes counts as 56, while a cell whose text needs no heap
    // costs nothing.
    return cell.heap_bytes() == 0 ? 0 : cell.heap_bytes() + kHeapOverhead;
}

}  // namespace

Expected<bool, DecodeError> GridBuilder::check_area() const {
    // Both callers get here with at least one cell placed, so the minimum never exceeds the
    // maximum and width is never zero.
    uint64_t height = uint64_t{max_row_} - min_row_ + 1;
    uint64_t width = uint64_t{max_col_} - min_col_ + 1;
    // Both may be 2^32, whose product overflows: compare by division.
    uint64_t left = budget_.limits.cells - std::min(budget_.cells, budget_.limits.cells);
    // Example: with 1,000,000 cells allowed and 400,000 used, 600,000 remain; a range of 1,000
    // rows by 700 columns fails because 600,000 / 700 is 857.
    if (height <= left / width) return true;
    return bound_crossed("a sheet spans " + std::to_string(height) + " rows by " + std::to_string(width) +
                              " columns, more than the " + std::to_string(budget_.limits.cells) +
                              " cells a workbook may lay out");
}

Expected<bool, DecodeError> GridBuilder::put(uint32_t row, uint32_t col, Cell cell) {
    // An empty text is no value either, whichever way the workbook stored it.
    if (cell.empty() || (cell.kind() == Cell::Kind::String && cell.text().empty())) return true;
    // Over-long text is cut to the per-cell limit before its bytes count against the workbook's
    // text total.
    if (cell.text().size() > budget_.limits.cell_text_bytes) cell = cell.cut(budget_.limits.cell_text_bytes);
    budget_.text_bytes += held_bytes(cell);
    if (budget_.text_bytes > budget_.limits.text_bytes)
        return bound_crossed("the cells hold more than " + std::to_string(budget_.limits.text_bytes) +
                                  " bytes of text");
    if (!placed_.empty() && in_order_) {
        const Placed& last = placed_.back();
        // Only a position strictly later in row order keeps the flag, so a duplicate position
        // clears it and the one-pass layout never meets two cells at one index.
        in_order_ = row > last.row || (row == last.row && col > last.col);
    }
    bool grows = placed_.empty() || row < min_row_ || row > max_row_ || col < min_col_ || col > max_col_;
    min_row_ = std::min(min_row_, row);
    min_col_ = std::min(min_col_, col);
    max_row_ = std::max(max_row_, row);
    max_col_ = std::max(max_col_, col);
    // The area is checked again only when the range grew, because a cell inside the known range
    // cannot enlarge it.
    if (grows) {
        auto fits = check_area();
        if (!fits) return fits;
    }
    // Cells written twice at one place are stored twice; they too must stay within bounds.
    if (placed_.size() >= budget_.limits.cells)
        return bound_crossed("a sheet stores more than " + std::to_string(budget_.limits.cells) + " cells");
    placed_.push_back({row, col, std::move(cell)});
    return true;
}

void GridBuilder::expect(uint64_t cells) {
    // The reservation is capped at 2^24 entries, whatever the caller expects.
    placed_.reserve(static_cast<size_t>(std::min({cells, budget_.limits.cells, uint64_t{1} << 24})));
}

Expected<Sheet, DecodeError> GridBuilder::finish(std::string name) {
    // Every finished sheet counts, an empty one included, before any other check.
    if (++budget_.sheets > budget_.limits.sheets)
        return bound_crossed("the workbook has more than " + std::to_string(budget_.limits.sheets) + " sheets");
    Sheet sheet;
    sheet.name = std::move(name);
    if (placed_.empty()) return sheet;
    auto fits = check_area();
    if (!fits) return fits.error();
    uint64_t height = uint64_t{max_row_} - min_row_ + 1;
    uint64_t width = uint64_t{max_col_} - min_col_ + 1;
    // The whole dense rectangle counts against the shared budget, empty cells included, so later
    // sheets get only what is left.
    budget_.cells += height * width;
    sheet.first_row = min_row_;
    sheet.first_col = min_col_;
    sheet.height = static_cast<size_t>(height);
    sheet.width = static_cast<size_t>(width);
    const size_t size = sheet.height * sheet.width;
    if (in_order_) {
        // Cells that came in reading order are laid out in one pass.
        sheet.cells.reserve(size);
        for (auto& p : placed_) {
            // resize pads with empty cells up to the cell's index before it is appended. Example:
            // width 3 with cells at (0,0) and (1,2): the first lands at 0, and the second pads
            // indices 1 to 4 and lands at 5.
            const size_t at = size_t{p.row - min_row_} * sheet.width + (p.col - min_col_);
            sheet.cells.resize(at);
            sheet.cells.push_back(std::move(p.cell));
        }
        sheet.cells.resize(size);
    } else {
        sheet.cells.resize(size);
        // Out of order, a later cell at the same index overwrites the earlier one.
        for (auto& p : placed_)
            sheet.cells[size_t{p.row - min_row_} * sheet.width + (p.col - min_col_)] = std::move(p.cell);
    }
    placed_.clear();
    // The recorded cells have been moved out, so their storage is freed now rather than held until
    // the builder goes away.
    placed_.shrink_to_fit();
    return sheet;
}

}  // namespace kavlo::workbook
