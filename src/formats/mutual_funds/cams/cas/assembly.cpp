/*
 * Puts the mutual funds account together from the parsing context once every line is read. It
 * builds the holder profile and a summary of the holdings, and moves the transactions out of the
 * context along with the statement period. It then adds the summary checks and finalises the
 * report.
 */
#include "formats/mutual_funds/cams/cas/assembly.h"

#include "formats/mutual_funds/cams/cas/summary_checks.h"

namespace kavlo::mutual_funds::cas {

namespace {

// There is no profile without a non-empty name. Address lines are joined with newlines, so {"A",
// "B"} gives "A\nB", and a leading empty line adds no separator.
std::optional<MfProfile> holder_profile(const CasContext& context) {
    const InvestorBlock& investor = context.investor;
    if (!investor.name || investor.name->empty()) return std::nullopt;
    MfHolder holder;
    holder.name = *investor.name;
    holder.mobile = investor.mobile;
    if (!investor.address_lines.empty()) {
        std::string address;
        for (const std::string& line : investor.address_lines) address += (address.empty() ? "" : "\n") + line;
        holder.address = std::move(address);
    }
    holder.pan = context.pan;
    MfProfile profile;
    profile.holders.holder.push_back(std::move(holder));
    return profile;
}

MfSummary holdings_summary(const std::vector<MfHolding>& holdings) {
    MfSummary summary;
    for (const MfHolding& h : holdings) {
        // Holdings without kavlo data count toward neither total, and a missing total invested
        // adds zero.
        if (!h.kavlo) continue;
        summary.investment_value += h.kavlo->total_invested.value_or(Decimal());
        summary.current_value += h.kavlo->current_value;
    }
    summary.holdings = holdings;
    return summary;
}

std::optional<Date> period_date(const std::optional<StatementPeriod>& period, bool from) {
    if (!period) return std::nullopt;
    return from ? period->from : period->to;
}

}  // namespace

void assemble_account(CasContext& context) {
    MutualFundsAccount& account = context.account;
    account.profile = holder_profile(context);
    // With no holdings, the account's summary is left untouched rather than set to zero totals.
    if (!context.holdings.empty()) account.summary = holdings_summary(context.holdings);
    if (!context.transactions.empty()) {
        MfTransactions& transactions = account.transactions.emplace();
        transactions.start_date = period_date(context.period, true);
        transactions.end_date = period_date(context.period, false);
        transactions.transaction = std::move(context.transactions);
        // The moved-from vector is cleared so the context is left holding no transactions.
        context.transactions.clear();
    }
    // The checks use the holdings that are still in the context, and they are added before the
    // report is finalised.
    add_summary_checks(context.printed_summary, context.holdings, context.report);
    context.report.finalize();
}

}  // namespace kavlo::mutual_funds::cas
