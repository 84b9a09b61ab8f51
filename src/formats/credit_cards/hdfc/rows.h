// The HDFC card sheet as rows of non-empty cells that keep their column, and the column map
// of its transaction table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/time.h"
#include "decode/workbook/sheets.h"

namespace kavlo::credit_cards::hdfc {

struct SheetCell {
    size_t column = 0;
    std::string text;
};
using SheetRow = std::vector<SheetCell>;

// Every row of the sheet as its non-empty cells (NULs removed, trimmed); rows without any
// such cell are left out.
std::vector<SheetRow> cells_of(const Sheet& sheet);
// The text of the row's cell in that column, if it has one.
const std::string* cell_at(const SheetRow& row, size_t column);

// Column indexes of the transaction table, from its heading row.
struct TxnColumns {
    size_t owner = 0;
    size_t date = 0;
    size_t description = 0;
    size_t amount = 0;
    std::optional<size_t> rewards;
    std::optional<size_t> debit;

    // Nothing when one of the owner, date, description and amount headings is missing.
    static std::optional<TxnColumns> from_header(const SheetRow& heading);
};

// Figures with "," separators, read as they stand (no trimming).
std::optional<Decimal> parse_decimal(std::string_view text);
std::optional<int32_t> parse_i32(std::string_view text);
// "05 Mar, 2024" or "05/03/2024", after trimming.
std::optional<Date> parse_date(std::string_view text);
// Points such as "+ 1,200": white space, "+" and "," are dropped.
std::optional<int32_t> parse_reward_points(std::string_view text);

}  // namespace kavlo::credit_cards::hdfc
