// The transaction table of the online-banking statement PDFs, read by columns: a line is cut
// into pieces where a gap wider than a space separates its characters, the heading line says
// where each column lies, and each piece goes to the column it sits in.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "decode/pdf/line_grouping.h"
#include "model/deposit_account.h"

namespace kavlo::bank_accounts::sbi {

enum class Column : size_t { Date, ValueDate, Details, Reference, Debit, Credit, Balance };
inline constexpr size_t kColumnCount = 7;

// Characters printed as one piece of text, and where it starts and ends.
struct Piece {
    std::string text;
    double x0 = 0, x1 = 0;
};
std::vector<Piece> pieces_of(const pdf::Line& line);

class TableColumns {
public:
    // The columns a heading line names ("Txn Date"/"Date", "Value", "Description"/"Details",
    // "Ref No./Cheque"/"Cheque", "Debit", "Credit", "Balance"); nothing when it is no heading.
    static std::optional<TableColumns> from_heading(const std::vector<Piece>& pieces);
    // The column whose span holds the middle of the piece; spans meet halfway between headings.
    Column column_of(const Piece& piece) const;

private:
    std::vector<std::pair<double, Column>> ends_;  // each column's right end, left to right
};

// One line of the table: its text in each column, and where it lies (page, then y).
struct TableLine {
    std::array<std::string, kColumnCount> texts;
    size_t page = 0;
    double y = 0;

    const std::string& operator[](Column c) const { return texts[static_cast<size_t>(c)]; }
};
TableLine table_line(const std::vector<Piece>& pieces, const TableColumns& columns, size_t page, double y);

// Whether the line starts a row: its date column opens with a day and a month ("2 Apr",
// "02 APR 2024").
bool starts_row(const TableLine& line);

// A row: the line with its date and amounts, and the lines its cells wrap onto.
struct TableRow {
    TableLine main;
    std::vector<TableLine> wrapped;
};

// The row as a transaction: each column's texts top to bottom, the amounts from the main line
// ("-" or nothing is no amount; a debit or credit that does not read moves nothing). Nothing
// when the row has neither a debit nor a credit.
std::optional<Transaction> transaction_of(const TableRow& row);

}  // namespace kavlo::bank_accounts::sbi
