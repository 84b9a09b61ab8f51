// Page text and labelled values read from a page's cells in reading order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/reference_rates/sbi_forex_card/cells.h"

namespace kavlo::reference_rates::sbi_forex_card {

// Cells whose middles lie at most this far apart are on one printed line.
constexpr double kSameLine = 2.0;

// The cells top to bottom, then left to right (stable).
std::vector<const Cell*> reading_order(const std::vector<Cell>& cells);

// The upper-cased text of the page, one printed line per text line.
std::string page_text(const std::vector<Cell>& cells);

// The white-space-separated words joined by single spaces, upper-cased.
std::string normalize(std::string_view text);

// The value printed after a four-letter upper-case label ("DATE", "TIME"): in the label's own
// cell after a colon, or in the next cell of the same line.
std::optional<std::string> labelled(const std::vector<Cell>& cells, std::string_view label);

}  // namespace kavlo::reference_rates::sbi_forex_card
