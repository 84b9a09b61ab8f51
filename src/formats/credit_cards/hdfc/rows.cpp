/*
 * Turns the HDFC sheet into compact rows of non-empty cells tagged with their column, and offers
 * lookups and field parsers over those rows. cells_of builds each row in ascending column order,
 * and cell_at's binary search depends on that order. from_header maps heading words to columns by
 * a lowercase prefix match. The parsers strip separators before handing text to the shared number
 * and date readers.
 */
#include "formats/credit_cards/hdfc/rows.h"

#include <algorithm>

#include "base/text.h"
#include "formats/common/sheet_text.h"
#include "formats/credit_cards/common/card_rules.h"

namespace kavlo::credit_cards::hdfc {

namespace {

// Copies the text, keeping each character that is not in dropped; for example "1,20,000.50" with
// "," gives "120000.50".
std::string without(std::string_view text, std::string_view dropped) {
    std::string kept;
    for (char c : text)
        if (dropped.find(c) == std::string_view::npos) kept += c;
    return kept;
}

// Returns the first cell, in row order, whose lowercased text begins with word, so word must
// already be lowercase; the cell's column is returned, not its position in the row.
std::optional<size_t> column_starting_with(const SheetRow& heading, std::string_view word) {
    for (const SheetCell& cell : heading)
        if (to_lower_ascii(cell.text).starts_with(word)) return cell.column;
    return std::nullopt;
}

}  // namespace

std::vector<SheetRow> cells_of(const Sheet& sheet) {
    std::vector<SheetRow> rows;
    for (size_t r = 0; r < sheet.height; ++r) {
        SheetRow row;
        const auto cells = sheet.row(r);
        for (size_t c = 0; c < cells.size(); ++c) {
            std::string text = sheet_text::cell_text(cells[c]);
            // Empty cells are dropped, but the column index c is kept, so a later cell still
            // reports its true column.
            if (!text.empty()) row.push_back({c, std::move(text)});
        }
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

const std::string* cell_at(const SheetRow& row, size_t column) {
    // cells_of keeps the cells in column order.
    const auto cell = std::lower_bound(row.begin(), row.end(), column,
                                       [](const SheetCell& c, size_t wanted) { return c.column < wanted; });
    // lower_bound stops at the first cell at or past the column; only an exact column match
    // counts, so a gap in the row gives null.
    return cell != row.end() && cell->column == column ? &cell->text : nullptr;
}

std::optional<TxnColumns> TxnColumns::from_header(const SheetRow& heading) {
    const auto owner = column_starting_with(heading, "primary / addon");
    const auto date = column_starting_with(heading, "date");
    const auto description = column_starting_with(heading, "description");
    const auto amount = column_starting_with(heading, "amt");
    // Owner, date, description and amount are required; rewards and debit stay empty when their
    // headings are absent.
    if (!owner || !date || !description || !amount) return std::nullopt;
    return TxnColumns{*owner, *date, *description, *amount, column_starting_with(heading, "rewards"),
                      column_starting_with(heading, "debit")};
}

std::optional<Decimal> parse_decimal(std::string_view text) { return Decimal::parse(without(text, ",")); }

std::optional<int32_t> parse_i32(std::string_view text) { return read_i32(without(text, ",")); }

std::optional<Date> parse_date(std::string_view text) {
    const std::string_view trimmed = trim(text);
    // The named-month form is tried first, and the slash form is only a fallback.
    if (auto named_month = kavlo::parse_date(trimmed, "%d %b, %Y")) return named_month;
    return kavlo::parse_date(trimmed, "%d/%m/%Y");
}

std::optional<int32_t> parse_reward_points(std::string_view text) {
    std::string joined;
    // Joining the words removes all white space, so "+ 1,200" becomes "+1,200" and then "1200"
    // once "+" and "," are dropped.
    for (std::string_view word : split_whitespace(text)) joined += word;
    return read_i32(without(joined, "+,"));
}

}  // namespace kavlo::credit_cards::hdfc
