// A rates table too wide for its page goes on, on a later page, to the right. Such a page is
// the same printout shifted left by the width of the page before: it repeats the rates page's
// heading line (the one that names the reference rates) at the same height, off the page's
// left edge.
#pragma once

#include <vector>

#include "formats/reference_rates/sbi_forex_card/cells.h"

namespace kavlo::reference_rates::sbi_forex_card {

// The cells of the rates page followed by the cells printed on every later page that
// continues its table, moved right by that page's shift so that they stand beyond the table's
// right edge.
std::vector<Cell> with_continuations(const std::vector<std::vector<Cell>>& pages, size_t rates_page);

}  // namespace kavlo::reference_rates::sbi_forex_card
