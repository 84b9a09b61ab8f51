/*
 * Reads the ICICI workbook's first sheet into a credit card account. Rows before the "Transaction
 * Date" label are read as label/value pairs at fixed columns, which fill the summary figures,
 * holder name, statement date and period. After that label, each row with a first cell becomes a
 * transaction. Holder breakdowns and reward points are then totalled, missing summary figures
 * become zero, and the transactions are sorted. The period comes from the printed statement
 * period, or else is derived from the statement date.
 */
#include "formats/credit_cards/icici/workbook_export.h"

#include <array>
#include <charconv>
#include <memory>

#include "base/dates.h"
#include "base/format.h"
#include "base/text.h"
#include "formats/common/file_name_dates.h"
#include "formats/common/sheet_text.h"
#include "formats/credit_cards/common/card_rules.h"
#include "formats/credit_cards/icici/fields.h"
#include "model/credit_card_account.h"

namespace kavlo::credit_cards::icici {

namespace {

// Labels sit in columns 0 and 8; each value four columns to the right.
constexpr size_t kLabelColumns[] = {0, 8};
// For example, a label in column 8 has its value in column 12.
constexpr size_t kValueOffset = 4;
// Transaction rows: the date in column 0, the rest at fixed columns.
constexpr size_t kNarrationColumn = 4, kAmountColumn = 8, kRewardColumn = 12;

constexpr std::string_view kTableHeading = "Transaction Date";

struct WorkbookStatement {
    std::optional<Date> statement_date;
    std::optional<Date> period_start, period_end;
    // Becomes true once at the table heading label and never goes back.
    bool in_table = false;
    std::vector<CcTransaction> transactions;
};

std::string without_all(std::string text, std::string_view part) {
    // Every occurrence is removed, and the search resumes at the cut; "INR 1,200" gives " 1,200".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

// An empty or unreadable figure counts as zero.
Decimal decimal_or_zero(std::string_view text) { return parse_decimal(text).value_or(Decimal()); }

void read_statement_period(std::string_view value, WorkbookStatement& statement) {
    // The separator is case-sensitive and includes its spaces: "01/02/2024 TO 29/02/2024" splits
    // into start and end. Without it both stay unset, and a half that fails to parse stays empty;
    // in either case set_period falls back to the statement date.
    const size_t separator = value.find(" TO ");
    if (separator == std::string_view::npos) return;
    statement.period_start = parse_date(value.substr(0, separator));
    statement.period_end = parse_date(value.substr(separator + 4));
}

void read_label(std::string_view label, std::string_view value, CreditCardAccount& account,
                WorkbookStatement& statement) {
    // The summary, its kavlo figures and the profile's single holder must exist beforehand;
    // parse_workbook creates them before the walk.
    CcSummary& summary = *account.summary;
    CcKavloSummary& figures = *summary.kavlo;
    // Labels match exactly and case-sensitively. A later row with the same label overwrites the
    // earlier value, and the statement date is stored in two places.
    if (label == "Statement Date") statement.statement_date = summary.last_statement_date = parse_date(value);
    else if (label == "Payment Due Date") summary.due_date = parse_date(value);
    else if (label == "Card Holder Name") account.profile->holders.holder.front().name = std::string(value);
    else if (label == "Previous Balance") figures.opening_balance = decimal_or_zero(value);
    else if (label == "Total Amount Due") summary.total_due_amount = decimal_or_zero(value);
    else if (label == "Minimum Amount Due") summary.min_due_amount = decimal_or_zero(value);
    else if (label == "Total Credit Limit") summary.credit_limit = parse_decimal(value);
    else if (label == "Total Cash Limit") summary.cash_limit = parse_decimal(value);
    else if (label == "Available Credit Limit") summary.available_credit = parse_decimal(value);
    else if (label == "Payments and Other Credits") figures.payment_credit = decimal_or_zero(value);
    else if (label == "Purchases and Other Charges") figures.purchases_debits = decimal_or_zero(value);
    else if (label == "Statement Period") read_statement_period(value, statement);
    else if (label == kTableHeading) statement.in_table = true;
}

void read_label_row(const std::vector<std::string>& cells, CreditCardAccount& account, WorkbookStatement& statement) {
    for (size_t column : kLabelColumns) {
        // Both label columns are checked on every row; a column is skipped when the row is too
        // short to reach its value cell.
        if (cells.size() <= column + kValueOffset) continue;
        const std::string value(trim(without_all(cells[column + kValueOffset], "INR")));
        read_label(cells[column], value, account, statement);
    }
}

std::optional<unsigned> small_number(std::string_view text) {
    unsigned value = 0;
    // The whole text must be decimal digits; an empty text, "5a" or a value too large for unsigned
    // all give nothing.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<unsigned> month_number(std::string_view text) {
    static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
    // A numeric month is returned as read, with no range check. Otherwise an exact three-letter
    // name is matched in any case, so "Mar" gives 3 while "March" gives nothing.
    if (auto number = small_number(text)) return number;
    const std::string lower = to_lower_ascii(text);
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (lower == kMonths[i]) return static_cast<unsigned>(i + 1);
    return std::nullopt;
}

// Transaction dates are printed in full or, on some statements, as day and month only
// (05/03, 5-Mar), in which case the statement date supplies the year.
std::optional<DateTime> transaction_date(std::string_view cell, const std::optional<Date>& statement_date) {
    // A full date is tried first; the day-and-month form is only tried when a statement date is
    // known.
    if (auto full = parse_date(cell)) return ist_midnight(*full);
    if (!statement_date) return std::nullopt;
    // A slash anywhere selects the slash form, otherwise dashes: "5-Mar" splits into "5" and
    // "Mar", and any other part count fails.
    const char separator = cell.find('/') != std::string_view::npos ? '/' : '-';
    const std::vector<std::string_view> parts = split(cell, separator);
    if (parts.size() != 2) return std::nullopt;
    const std::optional<unsigned> day = small_number(parts[0]);
    const std::optional<unsigned> month = month_number(parts[1]);
    if (!day || !month) return std::nullopt;
    return derive_transaction_date(*statement_date, *day, *month);
}

CcTransaction read_transaction(const std::vector<std::string>& cells, const std::string& owner,
                               const std::optional<Date>& statement_date) {
    CcTransaction transaction;
    // The caller skips rows with an empty first cell, so cells[0] exists. An unreadable date
    // leaves both txn_date and value_date empty.
    transaction.txn_date = transaction_date(cells[0], statement_date);
    if (transaction.txn_date) transaction.value_date = ist_date(*transaction.txn_date);
    if (cells.size() > kNarrationColumn) transaction.narration = cells[kNarrationColumn];
    const std::string amount = cells.size() > kAmountColumn ? cells[kAmountColumn] : std::string();
    // Only a trailing "Cr." gives Credit. "1,200.00 Cr." gives a Credit of 1200.00, and any other
    // suffix or none gives Debit.
    transaction.txn_type = amount.ends_with("Cr.") ? TransactionType::Credit : TransactionType::Debit;
    const std::string figure(trim(without_all(without_all(without_all(amount, "Dr."), "Cr."), "INR")));
    transaction.amount = decimal_or_zero(figure).abs();
    std::optional<int32_t> points;
    // Points go straight to read_i32 without comma removal, and stay empty when the row does not
    // reach the reward column.
    if (cells.size() > kRewardColumn) points = read_i32(cells[kRewardColumn]);
    transaction.kavlo = CcKavloTransaction{owner, points};
    return transaction;
}

void set_period(CcTransactions& transactions, const WorkbookStatement& statement) {
    // The printed period is used only when both of its ends parsed.
    if (statement.period_start && statement.period_end) {
        transactions.start_date = statement.period_start;
        transactions.end_date = statement.period_end;
        return;
    }
    derive_period(transactions, statement.statement_date);
}

}  // namespace

ProbeAnswer probe_workbook(Decoded& decoded) {
    const auto& sheets = decoded.sheets();
    if (!sheets.ok()) return ProbeAnswer::no();
    const std::string head = sheets->head_text(60);
    // Strong when "ICICI BANK" appears together with the holder-name, credit-limit or due-date
    // label; weak when only the holder or limit label appears.
    const bool holder_or_limit = contains(head, "CARD HOLDER NAME") || contains(head, "TOTAL CREDIT LIMIT");
    if (contains(head, "ICICI BANK") && (holder_or_limit || contains(head, "PAYMENT DUE DATE")))
        return ProbeAnswer::strong("icici-card-summary");
    if (holder_or_limit) return ProbeAnswer::weak("icici-card-fields");
    return ProbeAnswer::no();
}

Result<Parsed> parse_workbook(Decoded& decoded, const std::optional<std::string>& file_name) {
    Result<const Sheet*> sheet = sheet_text::first_sheet(decoded);
    if (!sheet) return sheet.error();

    CreditCardAccount account;
    // The holder, summary and kavlo figures are created empty up front, because read_label writes
    // into them without checking.
    account.profile = single_holder(CcHolder());
    account.summary.emplace().kavlo.emplace();
    KavloCreditCardAccount& record = account.kavlo.emplace();
    record.institution_name = std::string(format_institution(Format::CcIcici));
    if (const auto named = dashed_date_in_file_name(file_name)) record.common.set_derived_generated_date(*named);

    WorkbookStatement statement;
    // A reference into the profile's holder, so a name read from the label rows reaches every
    // transaction read later.
    const std::string& holder_name = account.profile->holders.holder.front().name;
    for (size_t r = 0; r < (*sheet)->height; ++r) {
        const std::vector<std::string> cells = sheet_text::row_texts(**sheet, r, sheet_text::Nuls::Keep);
        if (!statement.in_table) {
            read_label_row(cells, account, statement);
            continue;
        }
        // The table has no end marker: blank rows and repeated heading rows are skipped, and every
        // other row becomes a transaction.
        if (cells.empty() || cells[0].empty() || cells[0] == kTableHeading) continue;
        statement.transactions.push_back(read_transaction(cells, holder_name, statement.statement_date));
        record.common.add_date_only(DateOnlyField::TxnDate);
        record.common.add_date_only(DateOnlyField::ValueDate);
    }

    CcKavloSummary& figures = *account.summary->kavlo;
    int32_t points = 0;
    for (const CcTransaction& t : statement.transactions) {
        add_to_breakdown(figures, holder_name, t);
        if (t.kavlo->reward_points) points = add_points(points, *t.kavlo->reward_points);
    }
    sort_by_txn_date(statement.transactions);
    // Figures whose labels never appeared default to zero so the summary is always complete.
    if (!figures.opening_balance) figures.opening_balance = Decimal();
    if (!figures.payment_credit) figures.payment_credit = Decimal();
    if (!figures.purchases_debits) figures.purchases_debits = Decimal();
    figures.reward_points_summary = transaction_points_summary(points);

    CcTransactions& transactions = account.transactions.emplace();
    transactions.transaction = std::move(statement.transactions);
    set_period(transactions, statement);

    ValidationReport report;
    // Unlike the CSV reader, this reader gives the report amount checks, built from the summary
    // and the sorted transactions.
    add_amount_checks(report, *account.summary, transactions.transaction);
    report.finalize();
    return Parsed{std::move(account), std::move(report)};
}

}  // namespace kavlo::credit_cards::icici
