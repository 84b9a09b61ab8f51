// The currency rows of the rates table and the note on which currencies are quoted per hundred.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "formats/reference_rates/sbi_forex_card/cells.h"
#include "formats/reference_rates/sbi_forex_card/columns.h"
#include "model/rate_sheet.h"

namespace kavlo::reference_rates::sbi_forex_card {

// A printed figure of a row: its cell and the decimal it reads as.
struct Figure {
    const Cell* cell = nullptr;
    Decimal value;
};

struct CurrencyRowsResult {
    std::vector<CurrencyRates> rows;  // top to bottom
    bool matched_by_order = false;
};

// The codes printed in parentheses in the sentence that says they are quoted per 100 units.
Result<std::set<std::string>> per_hundred_currencies(const std::vector<Cell>& cells);

// One row per currency code cell, its figures matched to the columns by position when every
// row allows it, otherwise by their order in the row.
Result<CurrencyRowsResult> currency_rows(const std::vector<Cell>& cells, const Columns& columns,
                                         const std::set<std::string>& per_hundred);

// Each figure under the column whose range holds its centre; nothing unless every column gets
// exactly one figure.
std::optional<std::map<std::string, Decimal>> by_position(const std::vector<Figure>& figures,
                                                          const std::vector<Column>& columns);
// The figures paired with the columns in order; nothing when the counts differ.
std::optional<std::map<std::string, Decimal>> by_printed_order(const std::vector<Figure>& figures,
                                                               const std::vector<Column>& columns);

}  // namespace kavlo::reference_rates::sbi_forex_card
