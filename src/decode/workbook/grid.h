// Collects the cells a reader finds, in any order, and lays the used range out as a dense
// grid. Also the bounds every reader shares, and the answer a reader gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/expected.h"
#include "base/limits.h"
#include "decode/decode_error.h"
#include "decode/workbook/sheets.h"

namespace kavlo::workbook {

// A reader either does not recognise the bytes (DecodeError::not_recognised: the next reader
// is tried) or recognises them and fails with an error that ends the whole open.
using ReadResult = Expected<std::vector<Sheet>, DecodeError>;

// A recognised workbook that crosses a bound.
inline DecodeError bound_crossed(const std::string& text) { return DecodeError::open("Failed to open workbook: " + text); }

// What the sheets of one workbook have used so far: they share the limits, so that many sheets
// cannot add up to what one sheet may not have.
struct Budget {
    const WorkbookLimits& limits;
    uint64_t cells = 0;  // dense cells of the sheets finished so far
    uint64_t text_bytes = 0;
    uint64_t sheets = 0;
};

class GridBuilder {
public:
    explicit GridBuilder(Budget& budget) : budget_(budget) {}

    const WorkbookLimits& limits() const { return budget_.limits; }
    // Room for about this many cells, as far as the limits allow: a reader that knows the
    // sheet's size saves the copies of a growing store.
    void expect(uint64_t cells);

    // Records a cell; an empty cell or empty text is ignored, since only cells with a value
    // span the range. A later cell at the same place replaces an earlier one.
    // Fails as soon as the range spanned so far, or the text held, exceeds the budget, so a
    // far-flung cell is refused before anything is laid out.
    Expected<bool, DecodeError> put(uint32_t row, uint32_t col, Cell cell);

    // The sheet with its used range, or a failure when the range is too large to lay out.
    Expected<Sheet, DecodeError> finish(std::string name);

private:
    Expected<bool, DecodeError> check_area() const;
    struct Placed {
        uint32_t row, col;
        Cell cell;
    };
    Budget& budget_;
    std::vector<Placed> placed_;
    uint32_t min_row_ = UINT32_MAX, min_col_ = UINT32_MAX, max_row_ = 0, max_col_ = 0;
    bool in_order_ = true;  // every cell so far came after the one before, row by row
};

}  // namespace kavlo::workbook
