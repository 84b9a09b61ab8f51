// A1-style cell references, as xlsx stores cell positions.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavlo::workbook {

struct CellRef {
    uint64_t row = 0, col = 0;  // 0-based
};

// "B3" gives row 2, column 1; false for anything that is no plain reference.
inline bool parse_cell_ref(std::string_view s, CellRef& out) {
    size_t i = 0;
    uint64_t col = 0, row = 0;
    for (; i < s.size() && i < 4; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') {
            col = col * 26 + static_cast<uint64_t>(c - 'A' + 1);
        } else if (c >= 'a' && c <= 'z') {
            col = col * 26 + static_cast<uint64_t>(c - 'a' + 1);
        } else {
            break;
        }
    }
    size_t digits = 0;
    for (; i < s.size() && digits < 10; ++i, ++digits) {
        char c = s[i];
        if (c < '0' || c > '9') return false;
        row = row * 10 + static_cast<uint64_t>(c - '0');
    }
    if (col == 0 || row == 0 || i != s.size()) return false;
    out = {row - 1, col - 1};
    return true;
}

}  // namespace kavlo::workbook
