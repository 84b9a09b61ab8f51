// Visual lines of a mutual fund statement page, with their mean baselines.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "decode/pdf/layout.h"

namespace kavlo::mutual_funds::layout {

struct Line {
    std::vector<CharItem> chars;  // ordered by x0
    std::string text;             // spaces at wide gaps, trimmed
    double y = 0;                 // mean baseline of the line's characters
};

// Lines top to bottom; a character joins a line when its baseline is within `tolerance` of
// the line's mean baseline.
std::vector<Line> group_into_lines(std::span<const CharItem> chars, double tolerance);

}  // namespace kavlo::mutual_funds::layout
