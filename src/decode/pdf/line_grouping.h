// Visual lines from positioned characters: characters are ordered top to bottom, gathered into
// a line while their baseline stays within a tolerance of the line's running mean baseline,
// and each line is ordered left to right and spelt with a space at every wide gap.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "decode/pdf/layout.h"

namespace kavlo::pdf {

struct Line {
    std::vector<CharItem> chars;  // ordered by x0
    std::string text;             // trimmed of white space at both ends
    double y = 0;                 // the mean baseline of the line's characters
};

std::vector<Line> group_into_lines(std::span<const CharItem> chars, double tolerance);

}  // namespace kavlo::pdf
