// Positioned characters written out by hand for the tests of what reads them.
#pragma once

#include <string>
#include <vector>

#include "decode/pdf/chars.h"

namespace kavlo {

struct Placed {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool upright = true;
    bool line_start = false;
};

inline Chars chars_of(const std::vector<Placed>& placed) {
    Chars chars;
    for (const Placed& p : placed) chars.add(p.text, p.x0, p.y0, p.x1, p.y1, p.upright, p.line_start);
    return chars;
}

}  // namespace kavlo
