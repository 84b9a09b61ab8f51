/*
 * Calendar steps for statement periods, integer and decimal conversions for reward points and
 * amounts, and the summary checks that card readers share. The period functions build on one
 * another: one_month_before and day_after give period_start_for, which derive_period uses when a
 * statement date exists. The check functions compare printed totals with sums recomputed from
 * transactions and from owner breakdowns.
 */
#include "formats/credit_cards/common/card_rules.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <re2/re2.h>

#include "base/dates.h"

namespace kavlo::credit_cards {

std::optional<Date> one_month_before(const Date& d) {
    // Stepping back from January of the earliest year would leave the calendar, so nothing is
    // returned.
    if (d.year() == date::year::min() && d.month() == date::January) return std::nullopt;
    const date::year_month month = date::year_month{d.year(), d.month()} - date::months{1};
    const Date same_day{month.year(), month.month(), d.day()};
    if (same_day.ok()) return same_day;
    // 31 Mar 2024 has no 31 Feb, so it clamps to 29 Feb 2024; 15 Mar 2024 simply gives 15 Feb
    // 2024.
    return Date{date::year_month_day_last{month.year(), date::month_day_last{month.month()}}};
}

Date day_after(const Date& d) {
    const Date next{date::sys_days{d} + date::days{1}};
    return next.ok() ? next : d;
}

Date period_start_for(const Date& statement_date) {
    // A statement on 5 Mar 2024 gives 6 Feb 2024; one on 31 Mar 2024 gives 1 Mar 2024, since the
    // month before clamps to 29 Feb.
    return day_after(one_month_before(statement_date).value_or(statement_date));
}

std::optional<int32_t> read_i32(std::string_view text) {
    // from_chars takes a leading "-" but no "+".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this, "+-5" would pass once the plus is dropped, because from_chars reads "-5".
        if (text.starts_with('-')) return std::nullopt;
    }
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A trailing non-digit, as in "12a", an empty text and a value beyond 32 bits all fail here.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

int32_t add_points(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    // Example: 2,147,483,000 plus 1,000 clamps to 2,147,483,647.
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

Decimal decimal_from_double(double value) {
    if (!std::isfinite(value)) return Decimal();
    // Fixed notation of the shortest round-trip digits; the longest (a subnormal) needs
    // about 330 characters.
    char buffer[512];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // so 0.1 becomes "0.1" and not its full binary expansion.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return Decimal();
    // Digits that Decimal cannot parse also give 0.
    return Decimal::parse(std::string_view(buffer, end - buffer)).value_or(Decimal());
}

CcProfile single_holder(CcHolder holder) {
    CcProfile profile;
    profile.holders.holder.push_back(std::move(holder));
    return profile;
}

RewardPointsSummary transaction_points_summary(int32_t points) {
    RewardPointsSummary summary;
    summary.earned = points;
    summary.default_rewards = points;
    return summary;
}

void add_to_breakdown(CcKavloSummary& summary, const std::string& owner, const CcTransaction& transaction) {
    OwnerBreakdown& breakdown =
        transaction.is_credit() ? summary.owner_credit_breakdown : summary.owner_debit_breakdown;
    breakdown[owner] += transaction.amount.to_double();
}

namespace {

double transaction_sum(const std::vector<CcTransaction>& transactions, bool credits) {
    double sum = 0;
    for (const CcTransaction& t : transactions)
        if (t.is_credit() == credits) sum += t.amount.to_double();
    return sum;
}

double breakdown_sum(const OwnerBreakdown& breakdown) {
    double sum = 0;
    for (const auto& [owner, total] : breakdown) sum += total;
    return sum;
}

}  // namespace

void add_amount_checks(ValidationReport& report, const CcSummary& summary,
                       const std::vector<CcTransaction>& transactions) {
    // Without the reader's own summary no check is added.
    if (!summary.kavlo) return;
    const CcKavloSummary& figures = *summary.kavlo;
    // Each check is added on its own, so a missing printed total drops only the checks that need
    // it.
    if (summary.total_due_amount && figures.opening_balance && figures.purchases_debits && figures.payment_credit)
        report.add(SummaryCheck::declared_check(
            "closing_balance_match", *summary.total_due_amount,
            *figures.opening_balance + *figures.purchases_debits - *figures.payment_credit));
    if (figures.payment_credit)
        report.add(SummaryCheck::declared_check("txn_credits_match", *figures.payment_credit,
                                                decimal_from_double(transaction_sum(transactions, true))));
    if (figures.purchases_debits)
        report.add(SummaryCheck::declared_check("txn_debits_match", *figures.purchases_debits,
                                                decimal_from_double(transaction_sum(transactions, false))));
    // The owner checks compare the same printed totals with the sums of the owner breakdowns, not
    // of the transactions.
    if (figures.payment_credit)
        report.add(SummaryCheck::declared_check("owner_credits_match", *figures.payment_credit,
                                                decimal_from_double(breakdown_sum(figures.owner_credit_breakdown))));
    if (figures.purchases_debits)
        report.add(SummaryCheck::declared_check("owner_debits_match", *figures.purchases_debits,
                                                decimal_from_double(breakdown_sum(figures.owner_debit_breakdown))));
}

void derive_period(CcTransactions& transactions, const std::optional<Date>& statement_date) {
    if (statement_date) {
        transactions.end_date = statement_date;
        transactions.start_date = period_start_for(*statement_date);
    } else if (!transactions.transaction.empty()) {
        const auto& first = transactions.transaction.front().txn_date;
        const auto& last = transactions.transaction.back().txn_date;
        if (first) transactions.start_date = ist_date(*first);
        if (last) transactions.end_date = ist_date(*last);
    } else {
        // With no statement date and no transactions, neither the period nor its marking is
        // touched.
        return;
    }
    transactions.kavlo = CcKavloTransactions{true, true};
}

}  // namespace kavlo::credit_cards
