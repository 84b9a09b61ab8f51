#include "decode/workbook/grid.h"

namespace kavlo::workbook {

Expected<bool, ReadFailure> GridBuilder::put(uint32_t row, uint32_t col, Cell cell) {
    if (cell.empty()) return true;
    budget_.text_bytes += cell.text().size();
    if (budget_.text_bytes > Budget::kMaxTextBytes)
        return ReadFailure::bound("the cells hold more than 512 MiB of text");
    // Every stored cell ends up in some dense grid, so stored cells count against the same
    // bound as laid-out ones; the dense count is settled in finish().
    if (placed_.size() >= Budget::kMaxCells || budget_.cells + placed_.size() >= Budget::kMaxCells)
        return ReadFailure::bound("the sheets hold more than 50000000 cells");
    min_row_ = std::min(min_row_, row);
    min_col_ = std::min(min_col_, col);
    max_row_ = std::max(max_row_, row);
    max_col_ = std::max(max_col_, col);
    placed_.push_back({row, col, std::move(cell)});
    return true;
}

Expected<Sheet, ReadFailure> GridBuilder::finish(std::string name) {
    Sheet sheet;
    sheet.name = std::move(name);
    if (placed_.empty()) return sheet;
    uint64_t height = uint64_t{max_row_} - min_row_ + 1;
    uint64_t width = uint64_t{max_col_} - min_col_ + 1;
    uint64_t area = height * width;  // both at most 2^32, so no overflow
    if (area > Budget::kMaxCells - budget_.cells)
        return ReadFailure::bound("sheet '" + sheet.name + "' spans " + std::to_string(height) + " rows by " +
                                  std::to_string(width) + " columns, more than 50000000 cells");
    budget_.cells += area;
    sheet.first_row = min_row_;
    sheet.first_col = min_col_;
    sheet.height = static_cast<size_t>(height);
    sheet.width = static_cast<size_t>(width);
    sheet.cells.resize(static_cast<size_t>(area));
    for (auto& p : placed_)
        sheet.cells[(p.row - min_row_) * sheet.width + (p.col - min_col_)] = std::move(p.cell);
    placed_.clear();
    placed_.shrink_to_fit();
    return sheet;
}

}  // namespace kavlo::workbook
