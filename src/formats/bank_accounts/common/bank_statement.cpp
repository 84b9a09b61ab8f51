/*
 * Provides the shared steps that bank-account readers combine: date patterns, narration-to-mode
 * rules, choosing and reversing movements, and building date-only transactions. For statements
 * without a summary block, hand_over_unsummed puts these together. It takes the opening balance
 * from the first transaction and the current balance from the last. It builds the running-balance
 * and closing-balance checks with chained_balance_report, appends the reader's printed checks, and
 * finalises the report through hand_over. Callers must pass transactions oldest first.
 */
#include "formats/bank_accounts/common/bank_statement.h"

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "model/same_day_ordering.h"

namespace kavlo::bank_accounts {

// Patterns are tried in the given order; with no patterns, or none that fits, the result is
// absent.
std::optional<Date> read_date(std::string_view text, std::span<const char* const> patterns) {
    for (const char* pattern : patterns)
        if (auto d = parse_date(text, pattern)) return d;
    return std::nullopt;
}

std::optional<TransactionMode> mode_from_rules(std::string_view narration, std::span<const ModeRule> rules) {
    // Every UpperContains rule compares against this upper-cased copy, so its needle must be
    // written in upper case to fit.
    std::optional<std::string> upper;  // upper-cased once, only when a rule asks for it
    for (const ModeRule& rule : rules) {
        bool fits = false;
        switch (rule.match) {
            case ModeRule::Match::StartsWith: fits = starts_with(narration, rule.needle); break;
            case ModeRule::Match::Contains: fits = contains(narration, rule.needle); break;
            case ModeRule::Match::UpperContains:
                if (!upper) upper = to_upper(narration);
                fits = contains(*upper, rule.needle);
                break;
        }
        if (fits) return rule.mode;
    }
    return std::nullopt;
}

// With withdrawal 0, deposit 500 and DebitFirst, the debit fails the above-zero test and the
// credit of 500 is returned. Zero or negative amounts on both sides give nothing.
std::optional<Movement> movement_of(const Decimal& withdrawal, const Decimal& deposit, Precedence precedence) {
    const Decimal zero;
    const Movement debit{TransactionType::Debit, withdrawal};
    const Movement credit{TransactionType::Credit, deposit};
    const Movement& first = precedence == Precedence::DebitFirst ? debit : credit;
    const Movement& second = precedence == Precedence::DebitFirst ? credit : debit;
    // Comparison is strictly above zero, so a zero on the preferred side passes to the other side.
    if (first.amount > zero) return first;
    if (second.amount > zero) return second;
    return std::nullopt;
}

std::optional<Movement> reversal_of(const Decimal& withdrawal, const Decimal& deposit) {
    // A withdrawal of -100 with a deposit of 0 gives a credit of 100 marked as a reversal.
    if (withdrawal.is_negative() && deposit.is_zero()) return Movement{TransactionType::Credit, withdrawal.abs(), true};
    if (deposit.is_negative() && withdrawal.is_zero()) return Movement{TransactionType::Debit, deposit.abs(), true};
    return std::nullopt;
}

Transaction dated_transaction(const Movement& movement, const Decimal& balance, const std::optional<Date>& day) {
    Transaction t;
    t.type = movement.type;
    t.amount = movement.amount;
    t.current_balance = balance;
    // Every field not set here keeps its default.
    if (day) t.transaction_timestamp = ist_midnight(*day);
    if (movement.reversal) t.kavlo = KavloTransaction{true};
    return t;
}

void append_transaction(std::vector<Transaction>& transactions, Transaction transaction, KavloRecordCommon& record) {
    // Tested before the push, so the date-only flag is added only for the first transaction.
    if (transactions.empty()) record.add_date_only(DateOnlyField::TransactionTimestamp);
    transactions.push_back(std::move(transaction));
}

Totals totals_of(const std::vector<Transaction>& transactions) {
    Totals totals;
    for (const Transaction& t : transactions) {
        const bool credit = t.type == TransactionType::Credit;
        // A debit of 300 and a reversed withdrawal (a credit) of 100 give debits 200 and credits
        // 0: a net -200, the same as crediting 100 against the 300.
        if (t.is_reversal())
            (credit ? totals.debits : totals.credits) -= t.amount;
        else
            (credit ? totals.credits : totals.debits) += t.amount;
    }
    return totals;
}

RowValidation check_transaction_balances(const Decimal& opening, const std::vector<Transaction>& transactions) {
    std::vector<BalanceRow> rows;
    rows.reserve(transactions.size());
    for (const Transaction& t : transactions)
        rows.push_back({t.amount, t.type == TransactionType::Credit, t.current_balance, t.narration});
    return check_row_balances(opening, rows);
}

SummaryCheck computed_closing_balance_check(const Decimal& opening, const std::vector<Transaction>& transactions) {
    const Totals totals = totals_of(transactions);
    // Calls back(), so the list must not be empty. Opening 1000, credits 500 and debits 200 expect
    // a last printed balance of 1300.
    return SummaryCheck::derived_check("computed_closing_balance", transactions.back().current_balance,
                                       opening + totals.credits - totals.debits);
}

std::string join_texts(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += separator;
        out += texts[i];
    }
    return out;
}

Parsed hand_over(DepositAccount account, ValidationReport report) {
    // The report is finalised only here, after every check has been added.
    report.finalize();
    return Parsed{std::move(account), std::move(report)};
}

Parsed hand_over_unsummed(UnsummedStatement statement) {
    std::vector<Transaction>& transactions = statement.transactions;
    std::optional<Decimal> opening;
    // With no transactions there is no opening balance, so the report gets no balance checks and
    // the current balance is the default Decimal.
    if (!transactions.empty()) opening = opening_balance_of(transactions.front());
    Summary summary;
    summary.current_balance = transactions.empty() ? Decimal() : transactions.back().current_balance;
    summary.branch = std::move(statement.branch);
    summary.ifsc_code = std::move(statement.ifsc);
    summary.micr_code = std::move(statement.micr);
    summary.drawing_limit = statement.drawing_limit;
    summary.kavlo = KavloSummary{opening, std::move(statement.product)};
    ValidationReport report = chained_balance_report(opening, transactions);
    // The reader's printed checks come after the derived ones.
    for (SummaryCheck& check : statement.printed_checks) report.add(std::move(check));

    DepositAccount account;
    // An account number that was never found gives an empty masked number.
    account.masked_acc_number = statement.account_number ? mask_account_number(*statement.account_number) : "";
    account.profile = std::move(statement.profile);
    account.summary = std::move(summary);
    account.transactions = Transactions{statement.start_date, statement.end_date, std::move(transactions), std::nullopt};
    account.kavlo = std::move(statement.kavlo);
    return hand_over(std::move(account), std::move(report));
}

ValidationReport chained_balance_report(const std::optional<Decimal>& opening,
                                        const std::vector<Transaction>& transactions) {
    ValidationReport report;
    // Without an opening balance the report is left empty, which also keeps
    // computed_closing_balance_check from being called with an empty list.
    if (opening) {
        report.row_level = check_transaction_balances(*opening, transactions);
        report.add(computed_closing_balance_check(*opening, transactions));
    }
    return report;
}

}  // namespace kavlo::bank_accounts
