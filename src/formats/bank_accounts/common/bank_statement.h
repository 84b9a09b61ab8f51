// Pieces every bank-account reader shares, workbook or PDF: reading dates, narration rules for
// the transaction mode, and the parts of assembling the account and its checks. Each bank's own
// rules (which cells or columns, which order, which labels) stay in its own reader.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/time.h"
#include "base/unreadable.h"
#include "model/deposit_account.h"
#include "model/parsed.h"
#include "model/validation.h"

namespace kavlo::bank_accounts {

// The first of the patterns that reads the whole text as a date.
std::optional<Date> read_date(std::string_view text, std::span<const char* const> patterns);
// A date the statement prints, read by `read`. One that does not read (no such day, or no date
// at all where a row needs one) is noted as unreadable and stays absent, never some stand-in day.
template <typename Read>
std::optional<Date> printed_date(std::string_view text, Read read) {
    std::optional<Date> day = read(text);
    if (!day) unreadable::note("date", text);
    return day;
}

// One narration rule: where the needle must sit and the mode it gives.
struct ModeRule {
    enum class Match { StartsWith, Contains, UpperContains };
    Match match;
    std::string_view needle;
    TransactionMode mode;
};
// The mode of the first rule that fits the narration, in table order.
std::optional<TransactionMode> mode_from_rules(std::string_view narration, std::span<const ModeRule> rules);

// Withdrawal and deposit columns: the side named first wins when both are above zero; neither
// above zero gives nothing (the row is no transaction).
enum class Precedence { DebitFirst, CreditFirst };
struct Movement {
    TransactionType type;
    Decimal amount;
    bool reversal = false;
};
std::optional<Movement> movement_of(const Decimal& withdrawal, const Decimal& deposit, Precedence precedence);
// A withdrawal or a deposit printed as a negative amount with the other side zero: the bank
// reversing an earlier movement. A reversed withdrawal puts the money back (a credit), a
// reversed deposit takes it away (a debit).
std::optional<Movement> reversal_of(const Decimal& withdrawal, const Decimal& deposit);

// A transaction dated by a calendar day alone: its timestamp is midnight IST of that day, absent
// when the day could not be read. A reversal is marked as one.
Transaction dated_transaction(const Movement& movement, const Decimal& balance, const std::optional<Date>& day);
// Appends the transaction; the first one records that timestamps were built from dates alone.
void append_transaction(std::vector<Transaction>& transactions, Transaction transaction, KavloRecordCommon& record);

// The debits and credits as a statement's summary totals its columns: a reversal counts against
// the column it is printed in (a reversed withdrawal lowers the debits), which nets to the same
// movement of the balance as counting it on its own side.
struct Totals {
    Decimal debits;
    Decimal credits;
};
Totals totals_of(const std::vector<Transaction>& transactions);

// The running-balance check over the transactions in their final order.
RowValidation check_transaction_balances(const Decimal& opening, const std::vector<Transaction>& transactions);
// "computed_closing_balance": the last printed balance against opening + credits - debits.
// Needs at least one transaction.
SummaryCheck computed_closing_balance_check(const Decimal& opening, const std::vector<Transaction>& transactions);

// For statements without a summary block: the running balances from the opening balance and
// the derived closing-balance check, both only when there is an opening balance.
ValidationReport chained_balance_report(const std::optional<Decimal>& opening,
                                        const std::vector<Transaction>& transactions);

// The texts with the separator between them ("a, b, c").
std::string join_texts(const std::vector<std::string>& texts, std::string_view separator);

// Finalises the report and hands the account over.
Parsed hand_over(DepositAccount account, ValidationReport report);

// What a statement without a summary block gives: its account fields, holders and transactions.
struct UnsummedStatement {
    std::optional<std::string> account_number;
    Profile profile;
    std::optional<std::string> branch, ifsc, micr, product;
    std::optional<Date> start_date, end_date;
    std::vector<Transaction> transactions;  // oldest first
    KavloDepositAccount kavlo;
    std::optional<Decimal> drawing_limit;
    // Figures the statement prints elsewhere, already set against the transactions.
    std::vector<SummaryCheck> printed_checks;
};
// The account of such a statement: the opening balance implied by the first transaction, the
// last printed balance as the current one, checked by chained_balance_report and the printed
// checks.
Parsed hand_over_unsummed(UnsummedStatement statement);

}  // namespace kavlo::bank_accounts
