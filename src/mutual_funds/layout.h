// Visual lines of a mutual fund statement page, rebuilt from positioned characters.
#pragma once

#include <string>
#include <vector>

#include "decode/pdf/layout.h"

namespace kavlo::mutual_funds::layout {

struct Line {
    std::vector<CharItem> chars;  // ordered by x0
    std::string text;             // spaces inserted at wide gaps, trimmed
    double y = 0;                 // mean baseline
};

std::vector<Line> group_into_lines(const std::vector<CharItem>& chars, double tolerance);

}  // namespace kavlo::mutual_funds::layout
