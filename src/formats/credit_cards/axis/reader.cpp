/*
 * Reads an Axis card statement from the first sheet in one walk over its rows. Before the
 * transaction heading, a row is either the holder row, found by the card number label, or a row of
 * label cells that fills the summary; after the heading, rows are transactions until a row
 * starting with "**". parse then sorts the transactions, totals credits and debits, fills the
 * per-owner breakdowns under the holder's name, builds the profile and derives the period from the
 * statement date, which itself comes from the due date.
 */
#include "formats/credit_cards/axis/reader.h"

#include <algorithm>
#include <memory>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/text.h"
#include "formats/common/sheet_text.h"
#include "formats/credit_cards/axis/cells.h"
#include "formats/credit_cards/common/card_rules.h"
#include "model/credit_card_account.h"

namespace kavlo::credit_cards::axis {

namespace {

constexpr std::string_view kCardNumberLabel = "Credit Card Number:";
// The statement prints no statement date; it falls this many days before the due date.
constexpr int kDaysFromStatementToDue = 20;

struct Holder {
    std::string name;
    std::optional<std::string> address;
    CardCell card;
};

struct AxisStatement {
    Holder holder;
    std::vector<CcTransaction> transactions;
};

std::vector<std::string> display_texts(const Sheet& sheet, size_t row) {
    std::vector<std::string> texts;
    // Raw display text, not sheet_text::cell_text, so NULs and padding stay; each caller trims
    // what it compares.
    for (const Cell& cell : sheet.row(row)) texts.push_back(cell.display());
    return texts;
}

bool all_blank(const std::vector<std::string>& cells) {
    // A row with no cells counts as blank too, which keeps the cells[0] reads in walk_rows and its
    // helpers off an empty row.
    return std::all_of(cells.begin(), cells.end(), [](const std::string& text) { return trim(text).empty(); });
}

bool is_table_heading(const std::vector<std::string>& cells) {
    return trim(cells[0]) == "Date" &&
           std::any_of(cells.begin(), cells.end(), [](const std::string& text) { return trim(text) == "Debit/Credit"; });
}

// The holder block: name and address lines in the row's first cell, card details in the card cell.
Holder read_holder(const std::vector<std::string>& cells, std::string_view card_cell) {
    Holder holder;
    holder.card = read_card_cell(card_cell);
    std::vector<std::string_view> lines;
    for (std::string_view line : split(cells[0], '\n')) {
        const std::string_view trimmed = trim(line);
        if (!trimmed.empty()) lines.push_back(trimmed);
    }
    if (lines.empty()) return holder;
    // The first non-blank line is the name; the other lines are joined with spaces and normalised.
    // A block of one line still sets the address, to an empty string.
    holder.name = std::string(lines.front());
    std::string rest;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!rest.empty()) rest += ' ';
        rest += lines[i];
    }
    holder.address = normalize_address(rest);
    return holder;
}

void read_label_cells(const std::vector<std::string>& cells, CcSummary& summary) {
    // Needs summary.kavlo already set, as parse does before walking the rows.
    CcKavloSummary& figures = *summary.kavlo;
    for (const std::string& text : cells) {
        const std::optional<LabelCell> cell = label_cell(text);
        if (!cell) continue;
        if (cell->label == "Credit Limit") summary.credit_limit = parse_amount(cell->value);
        else if (cell->label == "Opening Balance") figures.opening_balance = parse_amount(cell->value);
        else if (cell->label == "Total Payment Due") summary.total_due_amount = parse_amount(cell->value);
        else if (cell->label == "Minimum Payment Due") summary.min_due_amount = parse_amount(cell->value);
        else if (cell->label == "Payment Due Date") {
            summary.due_date = parse_axis_date(cell->value);
            // The statement date is known only through the due date, stepped back
            // kDaysFromStatementToDue days; an unreadable due date leaves both unset.
            if (summary.due_date)
                summary.last_statement_date = Date{date::sys_days{*summary.due_date} - date::days{kDaysFromStatementToDue}};
        }
    }
}

std::optional<CcTransaction> read_transaction(const std::vector<std::string>& cells, const std::string& owner) {
    // Rows inside the table whose first cell is not a date, such as sub-headings, give nothing and
    // are skipped.
    const std::optional<Date> day = parse_axis_date(cells[0]);
    if (!day) return std::nullopt;
    CcTransaction transaction;
    transaction.txn_date = ist_midnight(*day);
    transaction.value_date = day;
    if (cells.size() > 1) transaction.narration = std::string(trim(cells[1]));
    // Column 3 holds the amount and column 4 the direction. An unreadable amount counts as 0 and
    // the sign is dropped, since the direction carries it; anything other than "credit", in any
    // case, is a debit.
    if (cells.size() > 3) transaction.amount = parse_amount(cells[3]).value_or(Decimal()).abs();
    const bool credit = cells.size() > 4 && to_lower_ascii(trim(cells[4])) == "credit";
    transaction.txn_type = credit ? TransactionType::Credit : TransactionType::Debit;
    // Every transaction is owned by the holder name read so far, so the holder row has to come
    // before the table for the owner to be set.
    transaction.kavlo = CcKavloTransaction{owner, std::nullopt};
    return transaction;
}

AxisStatement walk_rows(const Sheet& sheet, CcSummary& summary) {
    AxisStatement statement;
    bool in_table = false;
    for (size_t r = 0; r < sheet.height; ++r) {
        const std::vector<std::string> cells = display_texts(sheet, r);
        if (all_blank(cells)) continue;
        // Checked before the table state, so such a row ends the walk whether or not the table has
        // begun.
        if (trim(cells[0]).starts_with("**")) break;  // "** End of Statement"
        if (in_table) {
            if (auto transaction = read_transaction(cells, statement.holder.name))
                statement.transactions.push_back(std::move(*transaction));
            continue;
        }
        if (is_table_heading(cells)) {
            in_table = true;
            continue;
        }
        // Outside the table, a row with a cell containing the card number label is the holder row;
        // any other row is read for label cells.
        const auto card_cell = std::find_if(cells.begin(), cells.end(),
                                            [](const std::string& text) { return contains(text, kCardNumberLabel); });
        if (card_cell != cells.end()) statement.holder = read_holder(cells, *card_cell);
        else read_label_cells(cells, summary);
    }
    return statement;
}

// The period runs from the day after the statement date a month earlier to the statement
// date, widened to take in every transaction.
void set_period(CcTransactions& transactions, const std::optional<Date>& statement_date) {
    std::optional<Date> start;
    if (statement_date) {
        // Example: a statement date of 5 Mar 2024 starts the period on 6 Feb 2024, and a
        // transaction valued 2 Feb 2024 moves the start back to that day.
        if (auto month_before = one_month_before(*statement_date)) start = day_after(*month_before);
    }
    std::optional<Date> end = statement_date;
    if (!transactions.transaction.empty()) {
        // Front and back are taken as the earliest and latest days, so this runs on the list that
        // parse has already sorted.
        const auto& first = transactions.transaction.front().value_date;
        const auto& last = transactions.transaction.back().value_date;
        if (first && (!start || *first < *start)) start = first;
        if (last && (!end || *last > *end)) end = last;
    }
    transactions.start_date = start;
    transactions.end_date = end;
    transactions.kavlo = CcKavloTransactions{true, true};
}

void set_file_name_date(const std::optional<std::string>& file_name, KavloRecordCommon& record) {
    // Dashes or underscores, even mixed: "axis_2024-03-05.xlsx" gives 5 Mar 2024. The first match
    // is used, and a day the calendar lacks sets nothing.
    static const RE2 kDate(R"((\d{4})[_-](\d{2})[_-](\d{2}))");
    int year = 0;
    unsigned month = 0, day = 0;
    if (!file_name || !RE2::PartialMatch(*file_name, kDate, &year, &month, &day)) return;
    const Date named{date::year{year}, date::month{month}, date::day{day}};
    if (named.ok()) record.set_derived_generated_date(named);
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    const auto& sheets = decoded.sheets();
    if (!sheets.ok()) return ProbeAnswer::no();
    // The head text is upper-cased, so the needles are written in capitals; a header label gives a
    // strong answer, the summary and column headings together only a weak one.
    const std::string head = sheets->head_text(60);
    if (contains(head, "SELECTED STATEMENT MONTH") || contains(head, "CREDIT CARD NUMBER:"))
        return ProbeAnswer::strong("axis-card-header");
    if (contains(head, "PAYMENT SUMMARY") && contains(head, "DEBIT/CREDIT")) return ProbeAnswer::weak("axis-card-columns");
    return ProbeAnswer::no();
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest& request) {
    Result<const Sheet*> sheet = sheet_text::first_sheet(decoded);
    if (!sheet) return sheet.error();

    CreditCardAccount account;
    KavloCreditCardAccount& record = account.kavlo.emplace();
    record.institution_name = std::string(format_institution(Format::CcAxis));
    // A date from the file name is marked derived; the sheet prints no statement date that could
    // replace it.
    set_file_name_date(request.filename, record.common);
    record.common.add_date_only(DateOnlyField::TxnDate);
    record.common.add_date_only(DateOnlyField::ValueDate);

    CcSummary& summary = account.summary.emplace();
    CcKavloSummary& figures = summary.kavlo.emplace();
    AxisStatement statement = walk_rows(**sheet, summary);
    sort_by_txn_date(statement.transactions);

    // Credits and debits are summed from the transactions as exact decimals, while the breakdowns
    // take the same amounts as doubles.
    Decimal credits, debits;
    for (const CcTransaction& t : statement.transactions) {
        (t.is_credit() ? credits : debits) += t.amount;
        add_to_breakdown(figures, statement.holder.name, t);
    }
    figures.payment_credit = credits;
    figures.purchases_debits = debits;
    figures.card_product = statement.holder.card.product;

    CcHolder holder;
    holder.name = statement.holder.name;
    holder.address = statement.holder.address;
    // Without a card number the profile has no cards and masked_acc_number keeps its constructed
    // value.
    if (const auto& number = statement.holder.card.number) {
        account.masked_acc_number = *number;
        holder.cards = CcCards{{CcCard{statement.holder.card.card_type, CardRole::Primary, std::nullopt, *number}}};
    }
    account.profile = single_holder(std::move(holder));

    CcTransactions& transactions = account.transactions.emplace();
    transactions.transaction = std::move(statement.transactions);
    set_period(transactions, summary.last_statement_date);

    ValidationReport report;
    // Example: an opening balance of 10,000, debits of 5,000 and credits of 8,000 expect a total
    // due of 7,000. The check runs only when both printed figures were read.
    if (summary.total_due_amount && figures.opening_balance)
        report.add(SummaryCheck::declared_check("closing_balance_match", *summary.total_due_amount,
                                                *figures.opening_balance + debits - credits));
    report.finalize();
    return Parsed{std::move(account), std::move(report)};
}

}  // namespace kavlo::credit_cards::axis
