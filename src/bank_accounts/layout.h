// Visual lines of a bank statement page.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "decode/pdf/layout.h"

namespace kavlo::bank_accounts::layout {

struct Line {
    std::vector<CharItem> chars;  // ordered by x0
    std::string text;             // spaces at wide gaps, trimmed
};

// Lines top to bottom; a character joins a line when its baseline is within `tolerance` of
// the line's mean baseline.
std::vector<Line> group_into_lines(std::span<const CharItem> chars, double tolerance);

}  // namespace kavlo::bank_accounts::layout
