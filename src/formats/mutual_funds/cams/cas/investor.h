// The investor block at the top left of page 1: the lines between the e-mail line and the
// mobile line are the name and then the address.
#pragma once

#include <vector>

#include "decode/pdf/line_grouping.h"
#include "formats/mutual_funds/cams/cas/context.h"

namespace kavlo::mutual_funds::cas {

InvestorBlock read_investor_block(const std::vector<pdf::Line>& page1);

}  // namespace kavlo::mutual_funds::cas
