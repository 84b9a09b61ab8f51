// Collects the cells a reader finds, in any order, and lays the used range out as a dense
// grid. Also the bounds every reader shares, and the answer a reader gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/expected.h"
#include "decode/workbook/sheets.h"

namespace kavlo::workbook {

// A reader either does not recognise the bytes (the next reader is tried) or recognises
// them and hits a bound that ends the whole open with its own message.
struct ReadFailure {
    bool fatal = false;
    std::string text;

    static ReadFailure not_mine() { return {}; }
    static ReadFailure bound(std::string text) { return {true, "Failed to open workbook: " + std::move(text)}; }
};

using ReadResult = Expected<std::vector<Sheet>, ReadFailure>;

// Bounds shared by every sheet of one workbook, so that many sheets cannot add up to what
// one sheet may not have.
// A laid-out cell takes 56 bytes and a stored one 64, so the cell bound keeps a workbook's
// grids within about two gigabytes while a sheet of two million rows by eight still opens. Text is bounded apart, since one shared string can fill
// many cells, and readers copy cell text again.
struct Budget {
    uint64_t max_cells = 16'000'000;        // dense cells over all sheets
    uint64_t max_text_bytes = 256ull << 20;  // text held by cells
    uint64_t cells = 0;                      // dense cells of the sheets finished so far
    uint64_t text_bytes = 0;
};

class GridBuilder {
public:
    explicit GridBuilder(Budget& budget) : budget_(budget) {}

    // Records a cell; an empty cell or empty text is ignored, since only cells with a value
    // span the range. A later cell at the same place replaces an earlier one.
    // Fails as soon as the range spanned so far, or the text held, exceeds the budget, so a
    // far-flung cell is refused before anything is laid out.
    Expected<bool, ReadFailure> put(uint32_t row, uint32_t col, Cell cell);

    // The sheet with its used range, or a failure when the range is too large to lay out.
    Expected<Sheet, ReadFailure> finish(std::string name);

private:
    Expected<bool, ReadFailure> check_area() const;
    struct Placed {
        uint32_t row, col;
        Cell cell;
    };
    Budget& budget_;
    std::vector<Placed> placed_;
    uint32_t min_row_ = UINT32_MAX, min_col_ = UINT32_MAX, max_row_ = 0, max_col_ = 0;
};

}  // namespace kavlo::workbook
