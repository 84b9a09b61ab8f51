// The investor block at the top left of page 1: the lines between the e-mail line and the
// mobile line are the name and then the address.
#pragma once

#include <vector>

#include "mutual_funds/cas/context.h"
#include "mutual_funds/layout.h"

namespace kavlo::mutual_funds::cas {

InvestorBlock read_investor_block(const std::vector<layout::Line>& page1);

}  // namespace kavlo::mutual_funds::cas
