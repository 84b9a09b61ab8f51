/*
 * Reads the online statement's transaction table by position. Each PDF line is cut into pieces at
 * gaps wider than a space. The heading line fixes column spans that meet halfway between
 * neighbouring headings, with the last span open to the right. Every later line's pieces are
 * placed in columns by their middles. Lines whose date cell holds a day and a month start rows,
 * and a row with its wrapped lines becomes a Transaction. from_heading must succeed before
 * table_line can place anything.
 */
#include "formats/bank_accounts/sbi/online_table.h"

#include <algorithm>
#include <cmath>

#include <re2/re2.h>

#include "base/text.h"
#include "base/unreadable.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/bank_accounts/sbi/table.h"

namespace kavlo::bank_accounts::sbi {

namespace {

// A gap wider than this share of the characters' height separates pieces: a space is about a
// quarter of it, the gap between two columns several times that.
constexpr double kPieceGapShare = 0.75;

// Row dates use one format, for example "02 Apr 2024".
constexpr const char* kRowDates[] = {"%d %b %Y"};
// A heading names each column once or twice ("Txn Date", "Value Date"); a line naming more is no
// heading, which also keeps placing a piece in its column short.
constexpr size_t kMostHeadings = 12;

struct Heading {
    std::string_view text;
    bool prefix;
    Column column;
};
// The prefix entries take longer headings: "Value" takes "Value Date", and "Ref No." and "Cheque"
// take forms like "Ref No./Cheque No.". "Txn Date" and "Date" both name the date column.
constexpr Heading kHeadings[] = {
    {"Txn Date", false, Column::Date},        {"Date", false, Column::Date},
    {"Value", true, Column::ValueDate},       {"Description", false, Column::Details},
    {"Details", false, Column::Details},      {"Ref No.", true, Column::Reference},
    {"Cheque", true, Column::Reference},      {"Debit", false, Column::Debit},
    {"Credit", false, Column::Credit},        {"Balance", false, Column::Balance},
};
// A line missing any of these is no heading. The value date and the reference are optional.
constexpr Column kNeeded[] = {Column::Date, Column::Details, Column::Debit, Column::Credit, Column::Balance};

std::optional<Column> heading_of(std::string_view text) {
    for (const Heading& h : kHeadings)
        if (h.prefix ? starts_with(text, h.text) : text == h.text) return h.column;
    return std::nullopt;
}

// Blank cells are skipped, so the join does not produce doubled spaces.
std::string joined(const std::vector<const TableLine*>& lines, Column column) {
    std::vector<std::string> texts;
    for (const TableLine* line : lines)
        if (!(*line)[column].empty()) texts.push_back((*line)[column]);
    return join_texts(texts, " ");
}

// "-" or nothing is no amount; any other text that does not read is noted as unreadable.
std::optional<Decimal> amount_in(const TableLine& line, Column column) {
    const std::string& text = line[column];
    if (text.empty() || text == "-") return std::nullopt;
    // When plain_amount cannot read the text, it is noted as unreadable and no amount is returned.
    std::optional<Decimal> amount = plain_amount(text);
    if (!amount) unreadable::note("amount", text);
    return amount;
}

}  // namespace

std::vector<Piece> pieces_of(const pdf::Line& line) {
    std::vector<Piece> pieces;
    const CharItem* previous = nullptr;
    for (size_t i = 0; i < line.chars.size(); ++i) {
        const CharItem& c = line.chars[i];
        const std::string_view text = line.chars.text(c);
        // The gap limit scales with character height. Characters 10 units tall allow a gap of 7.5,
        // so a gap of 2 stays in the piece and a gap of 12 starts a new one. Overlapping
        // characters, with a negative gap, stay together. A gap that compares as NaN starts a new
        // piece.
        const double gap_limit = std::fabs(c.y1 - c.y0) * kPieceGapShare;
        if (!previous || !(c.x0 - previous->x1 <= gap_limit)) pieces.push_back({{}, c.x0, c.x1});
        pieces.back().text += text;
        // The maximum is kept so that a character ending left of an earlier one does not shrink
        // the piece.
        pieces.back().x1 = std::max(pieces.back().x1, c.x1);
        previous = &c;
    }
    // Pieces are trimmed, and those left empty (spaces only) are dropped.
    for (Piece& piece : pieces) piece.text = std::string(trim(piece.text));
    std::erase_if(pieces, [](const Piece& piece) { return piece.text.empty(); });
    return pieces;
}

std::optional<TableColumns> TableColumns::from_heading(const std::vector<Piece>& pieces) {
    std::vector<std::pair<const Piece*, Column>> found;
    for (const Piece& piece : pieces)
        if (auto column = heading_of(piece.text)) found.emplace_back(&piece, *column);
    // Counts matched pieces, not distinct columns, so a repeated heading counts twice.
    if (found.size() > kMostHeadings) return std::nullopt;
    for (Column needed : kNeeded)
        if (std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.second == needed; }))
            return std::nullopt;
    TableColumns columns;
    for (size_t i = 0; i < found.size(); ++i) {
        // Columns are taken in the order of the pieces. Each span ends midway between its
        // heading's right edge and the next heading's left edge. For example, Debit ending at 400
        // and Credit starting at 440 puts Debit's end at 420.
        const double end = i + 1 < found.size() ? (found[i].first->x1 + found[i + 1].first->x0) / 2 : INFINITY;
        columns.ends_.emplace_back(end, found[i].second);
    }
    return columns;
}

Column TableColumns::column_of(const Piece& piece) const {
    // Returns the first column whose end lies right of the piece's middle. The last end is
    // infinite, so the fallback only serves a middle that compares with nothing.
    const double middle = (piece.x0 + piece.x1) / 2;
    for (const auto& [end, column] : ends_)
        if (middle < end) return column;
    return ends_.back().second;
}

TableLine table_line(const std::vector<Piece>& pieces, const TableColumns& columns, size_t page, double y) {
    TableLine line;
    line.page = page;
    line.y = y;
    for (const Piece& piece : pieces) {
        std::string& text = line.texts[static_cast<size_t>(columns.column_of(piece))];
        // Several pieces in one column are joined with a space, left to right as given.
        if (!text.empty()) text += ' ';
        text += piece.text;
    }
    return line;
}

bool starts_row(const TableLine& line) {
    // The whole date cell must match. "2 Apr" and "02 APR 2024" start a row, while "02 Apr 24" or
    // a date followed by other text does not.
    static const RE2 kDayAndMonth(R"(^\d{1,2} [A-Za-z]{3}( \d{4})?$)");
    return RE2::FullMatch(line[Column::Date], kDayAndMonth);
}

std::optional<Transaction> transaction_of(const TableRow& row) {
    const auto no_amount = [&](Column c) { return row.main[c].empty() || row.main[c] == "-"; };
    // A row whose debit and credit are both empty or "-" gives no transaction.
    if (no_amount(Column::Debit) && no_amount(Column::Credit)) return std::nullopt;
    const std::optional<Decimal> debit = amount_in(row.main, Column::Debit);
    const std::optional<Decimal> credit = amount_in(row.main, Column::Credit);
    std::vector<const TableLine*> lines{&row.main};
    for (const TableLine& line : row.wrapped) lines.push_back(&line);
    // Lines are ordered by page, then y. A line wrapped onto the next page therefore follows the
    // main line.
    std::stable_sort(lines.begin(), lines.end(), [](const TableLine* a, const TableLine* b) {
        return a->page != b->page ? a->page < b->page : a->y < b->y;
    });
    // A debit that reads wins over a credit. When neither reads, the row becomes a zero debit.
    Movement movement{TransactionType::Debit, debit.value_or(Decimal())};
    if (!debit && credit) movement = {TransactionType::Credit, *credit};
    const std::string date = joined(lines, Column::Date);
    const std::optional<Date> day = printed_date(date, [](std::string_view text) { return read_date(text, kRowDates); });
    Transaction t = dated_transaction(movement, amount_in(row.main, Column::Balance).value_or(Decimal()), day);
    if (const std::string value_date = joined(lines, Column::ValueDate); !value_date.empty())
        t.value_date = read_date(value_date, kRowDates);
    t.narration = joined(lines, Column::Details);
    // A reference of "-" is left unset.
    if (std::string reference = joined(lines, Column::Reference); !reference.empty() && reference != "-")
        t.reference = std::move(reference);
    t.mode = labelled_mode_of(t.narration);
    return t;
}

}  // namespace kavlo::bank_accounts::sbi
