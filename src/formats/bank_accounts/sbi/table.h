// The transaction table of a State Bank of India account statement PDF, one visual line at a
// time: the amount columns, the statement summary line and the blocks of lines that make up
// transactions.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "model/deposit_account.h"

namespace kavlo::bank_accounts::sbi {

// Why a statement whose account header was found but whose transaction table was not is refused.
inline constexpr std::string_view kNoTableHeading =
    "State Bank of India statement whose transaction table was not found: its layout is not one that is read";

// One visual line: its trimmed text and the position of its first (leftmost) character.
struct StatementLine {
    std::string text;
    double x = 0;
    double y = 0;
};

// "1,01,589.50CR": separators and the CR/DR suffix dropped; nothing when the rest is no number.
std::optional<Decimal> plain_amount(std::string_view text);
// As plain_amount, negative when the text ends with "DR".
std::optional<Decimal> signed_amount(std::string_view text);

// The payment mode a narration names ("TRANSFER TO UPI/...", "...NEFT...", "ATM ..."), if any.
std::optional<TransactionMode> mode_of(std::string_view narration);
// The same for the statements with a labelled head (saved workbook, online layouts), whose UPI
// narrations read "TO TRANSFER-UPI/DR/..." and "BY TRANSFER-UPI/CR/...".
std::optional<TransactionMode> labelled_mode_of(std::string_view narration);

// The figures of the statement summary line. Each stays as it was when its text does not read.
struct DeclaredSummary {
    std::optional<Decimal> opening;
    std::optional<int64_t> debit_count;
    std::optional<int64_t> credit_count;
    std::optional<Decimal> debits;
    std::optional<Decimal> credits;
    std::optional<Decimal> closing;
};

// Reads "<opening>CR <debit count> <credit count> <debits> <credits> <closing>CR" into the
// summary; false (summary untouched) when the line is no summary line.
bool read_summary_line(std::string_view line, DeclaredSummary& summary);

// The transactions of one block of table lines, top to bottom. A line that starts with the
// transaction and value dates is a main line and yields one transaction; its own description
// words and the wrapped description lines (those starting in the description column) make up
// the narrations, each wrapped line going to the main line nearest to it in y (the earlier
// one on a tie). A block without a main line yields nothing.
std::vector<Transaction> read_block(std::span<const StatementLine> block);

}  // namespace kavlo::bank_accounts::sbi
