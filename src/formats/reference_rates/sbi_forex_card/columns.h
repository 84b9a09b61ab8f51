// The rate columns of the rates table, read from the headings next to TT BUY.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "formats/reference_rates/sbi_forex_card/cells.h"

namespace kavlo::reference_rates::sbi_forex_card {

struct Column {
    std::string key;  // "tt_buy", "forex_travel_card_sell", ...
    double x0 = 0;    // the heading's left edge
    double x1 = 0;    // the heading's right edge
    double left = 0;  // the range of the page that belongs to the column: left inclusive,
    double right = 0; // right exclusive
};

struct Columns {
    std::vector<Column> columns;  // left to right
    bool positioned = false;      // false: only the written order is known, not the ranges
};

// Letters lower-cased, digits kept, every other run one underscore, none at the ends.
std::string key_of(std::string_view text);
// A buying or selling rate of at most four words.
bool names_a_rate(std::string_view key);

// The columns of the rates page, placed by position where the headings stand apart, otherwise
// in the order the page writes them.
Result<Columns> columns(const std::vector<Cell>& cells);

// The heading keys read in the page's written order, or nothing when they do not all read as
// distinct rates. `band` is in the page's cell order.
std::optional<std::vector<std::string>> columns_in_written_order(const std::vector<const Cell*>& band);

}  // namespace kavlo::reference_rates::sbi_forex_card
