// Rules that several card readers share: statement periods, reward
// point arithmetic, owner breakdowns and the summary checks built on them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/decimal.h"
#include "base/time.h"
#include "model/credit_card_account.h"
#include "model/validation.h"

namespace kavlo::credit_cards {

// The same day one calendar month earlier, clamped to that month's last day; nothing when
// the calendar cannot go back that far.
std::optional<Date> one_month_before(const Date& d);
// The day after `d`, or `d` itself at the end of the calendar.
Date day_after(const Date& d);
// A statement dated `d` covers the days after the same day one month earlier; when the
// calendar cannot step back the statement date itself starts the period.
Date period_start_for(const Date& statement_date);
// A period the statement does not print: the month up to the statement date, or else the first
// and last transaction dates, marked as derived. Without either nothing is set.
void derive_period(CcTransactions& transactions, const std::optional<Date>& statement_date);

// Optional "+" or "-", then ASCII digits only; nothing when the text is anything else or the
// value does not fit 32 bits.
std::optional<int32_t> read_i32(std::string_view text);
// Reward point totals clamp at the 32-bit limits rather than wrap on hostile figures.
int32_t add_points(int32_t a, int64_t b);

// The nearest decimal to a double; 0 for values no decimal holds (too large, not finite).
Decimal decimal_from_double(double value);

// A profile of one holder, as every card statement has.
CcProfile single_holder(CcHolder holder);
// A reward points summary that knows only the points the transactions carry: they count as
// earned; the statement prints no balances.
RewardPointsSummary transaction_points_summary(int32_t points);

// Adds the transaction's amount, as a double, to its owner's entry of the credit or debit map.
void add_to_breakdown(CcKavloSummary& summary, const std::string& owner, const CcTransaction& transaction);

// The amount checks shared by the readers that see printed totals, each made only when its
// figures are present: "closing_balance_match", "txn_credits_match", "txn_debits_match",
// "owner_credits_match", "owner_debits_match". Sums of transactions and breakdowns are taken
// in binary floating point, as the breakdowns themselves are.
void add_amount_checks(ValidationReport& report, const CcSummary& summary,
                       const std::vector<CcTransaction>& transactions);

}  // namespace kavlo::credit_cards
