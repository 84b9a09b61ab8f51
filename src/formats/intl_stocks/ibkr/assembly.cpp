#include "formats/intl_stocks/ibkr/assembly.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "base/format.h"
#include "base/rfc3339.h"
#include "base/text.h"
#include "model/equity_account.h"

namespace kavlo::intl_stocks::ibkr {

namespace {

constexpr std::string_view kDefaultHolder = "IBKR Investor";

// Positions and trades under their canonical symbols: aliases of one security meet.
struct MergedTables {
    std::map<std::string, Position> positions;
    std::map<std::string, std::vector<InterimTrade>> trades;
};

const std::string& canonical_symbol(const StatementTables& tables, const std::string& symbol) {
    const Instrument* instrument = tables.find_instrument(symbol);
    return instrument ? instrument->symbol : symbol;
}

MergedTables merge_aliases(const StatementTables& tables) {
    MergedTables merged;
    for (const auto& [symbol, position] : tables.positions) {
        const auto [it, inserted] = merged.positions.try_emplace(canonical_symbol(tables, symbol), position);
        if (inserted) continue;
        Position& into = it->second;
        into.quantity += position.quantity;
        into.value += position.value;
        into.cost_basis += position.cost_basis;
        into.close_price = position.close_price;
    }
    for (const auto& [symbol, trades] : tables.trades) {
        auto& into = merged.trades[canonical_symbol(tables, symbol)];
        into.insert(into.end(), trades.begin(), trades.end());
    }
    return merged;
}

// Counts cannot realistically overflow, but a count never wraps.
void count_one(uint32_t& count) {
    if (count < std::numeric_limits<uint32_t>::max()) ++count;
}

// One security's trades over the period.
struct TradeTotals {
    Decimal net_units;
    Decimal buy_units;
    Decimal sell_units;
    Decimal invested_value;
    Decimal realized_value;
    uint32_t buy_count = 0;
    uint32_t sell_count = 0;

    void add(const InterimTrade& trade) {
        if (trade.sell) {
            net_units -= trade.quantity;
            sell_units += trade.quantity;
            realized_value += trade.value;
            count_one(sell_count);
        } else {
            net_units += trade.quantity;
            buy_units += trade.quantity;
            invested_value += trade.value;
            count_one(buy_count);
        }
    }
};

EquityTransaction make_transaction(const InterimTrade& trade, size_t number, const std::string& symbol,
                                   const Instrument& instrument) {
    EquityTransaction t;
    t.txn_id = "IBKR-" + std::to_string(number);
    t.company_name = instrument.description;
    t.symbol = symbol;
    t.transaction_date_time = parse_rfc3339(trade.date_text);
    t.exchange = TransactionsSymbol::Others;
    if (!instrument.security_id.empty()) t.isin = instrument.security_id;
    t.equity_category = EquityCategory::Equity;
    t.narration = "Trade";
    t.rate = trade.price.abs();
    t.total_charge = trade.commission.abs();
    t.trade_value = trade.value;
    t.type = trade.sell ? EquityTransactionType::Sell : EquityTransactionType::Buy;
    t.share_holder_equity_type = ShareHolderEquityType::CommonStock;
    t.units = trade.quantity;
    return t;
}

EquityHolding make_holding(const std::string& symbol, const Instrument& instrument, const Position& position,
                           const Decimal& opening, const TradeTotals& totals) {
    EquityHolding h;
    h.issuer_name = instrument.description;
    h.isin = instrument.security_id;
    h.units = position.quantity;
    h.rate = position.cost_basis / position.quantity;
    h.last_traded_price = position.close_price;
    h.description = symbol;
    h.kavlo = KavloEquityHolding{
        opening,
        position.quantity,
        totals.invested_value,
        totals.realized_value,
        totals.buy_units,
        totals.sell_units,
        totals.buy_count,
        totals.sell_count,
    };
    return h;
}

// Builds the holdings, transactions and per-security checks, security by security.
class SecurityWalk {
public:
    SecurityWalk(const StatementTables& tables, EquitySummary& summary, std::vector<EquityTransaction>& transactions,
                 ValidationReport& report)
        : tables_(tables), summary_(summary), transactions_(transactions), report_(report) {}

    void add(const std::string& symbol, const Position& position, std::vector<InterimTrade> trades) {
        const Instrument instrument = instrument_of(symbol);
        std::stable_sort(trades.begin(), trades.end(),
                         [](const InterimTrade& a, const InterimTrade& b) { return a.date_text < b.date_text; });
        TradeTotals totals;
        for (const InterimTrade& trade : trades) {
            totals.add(trade);
            transactions_.push_back(make_transaction(trade, transactions_.size() + 1, symbol, instrument));
        }
        const Decimal opening = check_units(symbol, position.quantity - totals.net_units, position.quantity);
        summary_.investment_value += position.cost_basis;
        summary_.current_value += position.value;
        if (position.quantity > Decimal{})
            summary_.investment.holdings.holding.push_back(
                make_holding(symbol, instrument, position, opening, totals));
    }

private:
    Instrument instrument_of(const std::string& symbol) const {
        const Instrument* instrument = tables_.find_instrument(symbol);
        return instrument ? *instrument : Instrument{symbol, symbol, ""};
    }

    // Compares the derived opening and the closing units with the mark-to-market quantities;
    // returns the opening balance to report. A security without a mark-to-market entry has
    // no independent figure to compare, so it gets no check at all.
    Decimal check_units(const std::string& symbol, const Decimal& derived_opening, const Decimal& closing) {
        const auto mark = tables_.marks.find(symbol);
        if (mark == tables_.marks.end()) return derived_opening;
        const std::string key = symbol_key(symbol);
        report_.add(SummaryCheck::declared_check(key + "_opening_units_match", mark->second.prior_quantity,
                                                 derived_opening, "symbol: " + symbol + " (Prior Quantity from MTM)"));
        report_.add(SummaryCheck::declared_check(key + "_units_match", mark->second.current_quantity, closing,
                                                 "symbol: " + symbol));
        return mark->second.prior_quantity;
    }

    const StatementTables& tables_;
    EquitySummary& summary_;
    std::vector<EquityTransaction>& transactions_;
    ValidationReport& report_;
};

EquityProfile make_profile(const StatementTables& tables) {
    EquityHolder holder;
    holder.name = tables.holder_name.value_or(std::string(kDefaultHolder));
    EquityProfile profile;
    profile.holders.holder.push_back(std::move(holder));
    return profile;
}

}  // namespace

std::string symbol_key(std::string_view symbol) {
    std::string key(symbol);
    std::replace(key.begin(), key.end(), ' ', '_');
    return to_lower(key);
}

Parsed assemble(const StatementTables& tables) {
    MergedTables merged = merge_aliases(tables);
    std::set<std::string> symbols;
    for (const auto& entry : merged.positions) symbols.insert(entry.first);
    for (const auto& entry : merged.trades) symbols.insert(entry.first);

    EquitySummary summary;
    EquityTransactions transactions;
    transactions.start_date = tables.period_start;
    transactions.end_date = tables.period_end;
    ValidationReport report;

    SecurityWalk walk(tables, summary, transactions.transaction, report);
    for (const std::string& symbol : symbols) {
        const auto position = merged.positions.find(symbol);
        auto trades = merged.trades.find(symbol);
        walk.add(symbol, position == merged.positions.end() ? Position{} : position->second,
                 trades == merged.trades.end() ? std::vector<InterimTrade>{} : std::move(trades->second));
    }
    report.add(SummaryCheck::declared_check("total_cost_basis_match", tables.total_cost_basis,
                                            summary.investment_value));
    report.add(SummaryCheck::declared_check("total_current_value_match", tables.total_value, summary.current_value));
    report.row_level.checked_rows = transactions.transaction.size();
    report.finalize();

    EquityAccount account;
    account.masked_acc_number = tables.account_id;
    account.profile = make_profile(tables);
    account.summary = std::move(summary);
    account.transactions = std::move(transactions);
    account.kavlo.emplace();
    account.kavlo->institution_name = std::string(format_institution(Format::IsIbkr));
    account.kavlo->common.generated_date = tables.generated;
    return Parsed{std::move(account), std::move(report)};
}

}  // namespace kavlo::intl_stocks::ibkr
