// The shared strings of a workbook (xlsx sharedStrings, xlsb string items, the BIFF SST), held
// end to end in one buffer: a table of millions of short strings then costs a few bytes each,
// not a string object each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "base/limits.h"
#include "decode/decode_error.h"

namespace kavlo::workbook {

class StringTable {
public:
    explicit StringTable(const WorkbookLimits& limits) : limits_(&limits) {}

    // Appends a string, cut to the bound on one cell's text. A table may hold no more strings
    // than a workbook may lay out cells, and no more text than its cells may hold.
    Expected<bool, DecodeError> add(std::string_view text);

    size_t size() const { return ends_.size(); }
    std::string_view at(size_t i) const;

private:
    const WorkbookLimits* limits_;
    std::string text_;
    std::vector<uint64_t> ends_;
};

}  // namespace kavlo::workbook
