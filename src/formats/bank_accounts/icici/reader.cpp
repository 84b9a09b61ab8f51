/*
 * Builds a DepositAccount from the first sheet of an ICICI statement, reading rows until the
 * legend line sets ended. Scan::row looks for holder rows on every row. It starts the table at the
 * "S No." heading, appends wrapped remarks to the last transaction, and turns qualifying rows into
 * transactions at fixed column positions. After the scan, same-day transactions are reordered, the
 * opening balance is derived from the first transaction, and the balances are checked as a chain.
 * assemble then moves the scan's holders, transactions and record into the account. A date in the
 * file name, when present, becomes the record's derived generation date.
 */
#include "formats/bank_accounts/icici/reader.h"

#include <optional>
#include <string>
#include <vector>

#include <re2/re2.h>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/common/file_name_dates.h"
#include "formats/common/sheet_text.h"
#include "model/deposit_account.h"
#include "model/same_day_ordering.h"

namespace kavlo::bank_accounts::icici {

namespace {

constexpr size_t kProbeRows = 40;
// serial number, value date, transaction date, cheque number, remarks, withdrawal, deposit, balance
constexpr size_t kTableWidth = 8;
// The remarks column is used both by transaction rows and by the continuation rows that extend
// them.
constexpr size_t kRemarks = 4;
constexpr std::string_view kLegend = "Legends Used in Account Statement";

constexpr ModeRule kModes[] = {
    {ModeRule::Match::StartsWith, "UPI/", TransactionMode::Upi},
    {ModeRule::Match::UpperContains, "IMPS", TransactionMode::Ft},
    {ModeRule::Match::UpperContains, "NEFT", TransactionMode::Ft},
    {ModeRule::Match::Contains, "ATM", TransactionMode::Cash},
    {ModeRule::Match::StartsWith, "CASH", TransactionMode::Cash},
};

struct Scan {
    std::string masked_account;
    std::vector<Holder> holders;  // one per "Account Number" row, in sheet order
    bool in_table = false;
    // parse stops reading rows as soon as this is set.
    bool ended = false;  // the legend closes the statement
    std::vector<Transaction> transactions;
    KavloRecordCommon record;

    void row(const std::vector<std::string>& cells);

private:
    void holder_row(const std::vector<std::string>& cells);
    void continued_remarks(const std::vector<std::string>& cells);
    void transaction_row(const std::vector<std::string>& cells);
};

void Scan::row(const std::vector<std::string>& cells) {
    // Returning here keeps the cells.front() call below from running on a row with no cells.
    if (cells.empty()) return;
    const std::string& c0 = cells.front();
    // Runs on every row, inside the table or not, before any other check.
    holder_row(cells);
    if (c0 == "S No.") {
        in_table = true;
        return;
    }
    if (!in_table) return;
    if (c0.empty()) {
        continued_remarks(cells);
        return;
    }
    if (starts_with(c0, kLegend)) {
        ended = true;
        return;
    }
    // A transaction row needs all eight columns, a non-empty cell 1, and either a transaction date
    // or remarks. Other rows in the table are dropped.
    if (cells.size() >= kTableWidth && !cells[1].empty() && (!cells[2].empty() || !cells[kRemarks].empty()))
        transaction_row(cells);
}

// The account's currency, which some exports glue to the number: "1234512345(INR)", "( INR )".
std::string without_currency(std::string_view number) {
    // Every parenthesised three-capital code is replaced by a space. For example,
    // "1234512345(INR)" becomes "1234512345 " and then trims to the number.
    static const RE2 kCurrency(R"(\(\s*[A-Z]{3}\s*\))");
    std::string out(number);
    RE2::GlobalReplace(&out, kCurrency, " ");
    return out;
}

// "Account Number" rows hold "<number> <anything> - <holder name>" in their third cell; there is
// one per holder, and they are honoured anywhere in the sheet.
void Scan::holder_row(const std::vector<std::string>& cells) {
    if (cells.front() != "Account Number" || cells.size() <= 2) return;
    const std::string& value = cells[2];
    const size_t dash = value.find(" - ");
    if (dash == std::string::npos) return;
    const std::string number_part = without_currency(std::string_view(value).substr(0, dash));
    std::string_view number = trim(number_part);
    // Only the first word is kept. Each account row overwrites masked_account, so the last one in
    // the sheet wins, while every such row adds a holder.
    number = number.substr(0, number.find(' '));
    masked_account = mask_account_number(trim(number));
    Holder holder;
    holder.name = std::string(trim(std::string_view(value).substr(dash + 3)));
    holders.push_back(std::move(holder));
}

// Long remarks wrap onto rows with an empty first cell; the bank breaks them mid-word, so the
// pieces are glued without a space.
void Scan::continued_remarks(const std::vector<std::string>& cells) {
    // Continuation rows that come before the first transaction, or that have empty remarks, are
    // ignored.
    if (cells.size() <= kRemarks || cells[kRemarks].empty() || transactions.empty()) return;
    transactions.back().narration += cells[kRemarks];
}

void Scan::transaction_row(const std::vector<std::string>& cells) {
    const Decimal withdrawal = sheet_text::amount_or_zero(cells[5]);
    const Decimal deposit = sheet_text::amount_or_zero(cells[6]);
    // With CreditFirst precedence, a row that gives no movement is dropped.
    std::optional<Movement> movement = movement_of(withdrawal, deposit, Precedence::CreditFirst);
    if (!movement) return;
    // The date in cell 2 is used both as the transaction's date and as its value_date.
    const std::optional<Date> day =
        printed_date(cells[2], [](std::string_view text) { return parse_indian_date(text); });
    Transaction t = dated_transaction(*movement, sheet_text::amount_or_zero(cells[7]), day);
    t.value_date = day;
    t.narration = cells[kRemarks];
    if (!cells[3].empty()) t.reference = cells[3];
    t.mode = mode_from_rules(t.narration, kModes);
    append_transaction(transactions, std::move(t), record);
}

DepositAccount assemble(Scan& scan, const std::optional<Decimal>& opening, bool reordered) {
    DepositAccount account;
    account.masked_acc_number = scan.masked_account;
    // More than one account row makes the holders Joint.
    const HoldersType holders_type = scan.holders.size() > 1 ? HoldersType::Joint : HoldersType::Single;
    account.profile = Profile{Holders{holders_type, std::move(scan.holders)}};

    Summary summary;
    if (!scan.transactions.empty()) summary.current_balance = scan.transactions.back().current_balance;
    if (opening) summary.kavlo = KavloSummary{opening, std::nullopt};
    account.summary = std::move(summary);

    Transactions transactions;
    if (!scan.transactions.empty()) {
        // The period runs from the first transaction's value date to the last one's, taken after
        // the same-day reordering.
        transactions.start_date = scan.transactions.front().value_date;
        transactions.end_date = scan.transactions.back().value_date;
    }
    transactions.transaction = std::move(scan.transactions);
    if (reordered) transactions.kavlo = KavloTransactions{true};
    account.transactions = std::move(transactions);

    account.kavlo.emplace();
    account.kavlo->institution_name = std::string(format_institution(Format::BaIcici));
    account.kavlo->common = std::move(scan.record);
    return account;
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    const auto& sheets = decoded.sheets();
    if (!sheets.ok()) return ProbeAnswer::no();
    const std::string head = sheets->head_text(kProbeRows);
    if (contains(head, "DETAILED STATEMENT") || contains(head, "LEGENDS USED IN ACCOUNT STATEMENT"))
        return ProbeAnswer::strong("icici-bank-title");
    if ((contains(head, "DEPOSIT AMOUNT") || contains(head, "WITHDRAWAL AMOUNT")) && contains(head, "S NO."))
        return ProbeAnswer::weak("icici-bank-columns");
    return ProbeAnswer::no();
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest& request) {
    Result<const Sheet*> sheet = sheet_text::first_sheet(decoded);
    if (!sheet) return sheet.error();

    Scan scan;
    // The file name's date is set before the scan, as the derived generation date.
    if (const auto day = dashed_date_in_file_name(request.filename)) scan.record.set_derived_generated_date(*day);
    for (size_t r = 0; r < (*sheet)->height && !scan.ended; ++r)
        scan.row(sheet_text::row_texts(**sheet, r, sheet_text::Nuls::Keep));

    // This bank lists a day's transactions out of booking order; the balances restore it.
    const bool reordered = reorder_same_day_transactions(scan.transactions);
    std::optional<Decimal> opening;
    if (!scan.transactions.empty()) opening = opening_balance_of(scan.transactions.front());

    ValidationReport report = chained_balance_report(opening, scan.transactions);
    return hand_over(assemble(scan, opening, reordered), std::move(report));
}

}  // namespace kavlo::bank_accounts::icici
