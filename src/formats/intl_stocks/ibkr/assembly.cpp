/*
 * Turns the tables read from an Interactive Brokers statement into one parsed equity account with
 * its validation report. assemble first folds every alias of a security onto its canonical symbol.
 * It then walks the sorted union of symbols from positions and trades through SecurityWalk, which
 * appends transactions, adds to the summary totals, emits a holding for each positive quantity and
 * records per-symbol unit checks. Statement-level checks follow: cash checks for a Transaction
 * History report, position totals otherwise. Transaction ids are numbered across all securities in
 * walk order, so the symbol order fixes the ids.
 */
#include "formats/intl_stocks/ibkr/assembly.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "base/dates.h"
#include "base/format.h"
#include "base/rfc3339.h"
#include "base/text.h"
#include "formats/intl_stocks/ibkr/dates.h"
#include "model/equity_account.h"

namespace kavlo::intl_stocks::ibkr {

namespace {

// Holder name used by make_profile when the statement prints no account Name field.
constexpr std::string_view kDefaultHolder = "IBKR Investor";
constexpr std::string_view kDefaultAccount = "IBKR";

// Positions and trades under their canonical symbols: aliases of one security meet.
struct MergedTables {
    std::map<std::string, Position> positions;
    std::map<std::string, std::vector<InterimTrade>> trades;
};

// The returned reference points either into tables.instruments or at the argument itself, so it
// must be used before the argument goes away, as merge_aliases does.
const std::string& canonical_symbol(const StatementTables& tables, const std::string& symbol) {
    const Instrument* instrument = tables.find_instrument(symbol);
    return instrument ? instrument->symbol : symbol;
}

MergedTables merge_aliases(const StatementTables& tables) {
    MergedTables merged;
    for (const auto& [symbol, position] : tables.positions) {
        // The first alias met in map order keeps a copy of its position, and later aliases add
        // quantity, value and cost basis. The close price is the last alias's: for "BRK B" (10
        // units) and "BRK.B" (5 units), "BRK B" sorts first because a space sorts before '.',
        // giving 15 units at BRK.B's close price.
        const auto [it, inserted] = merged.positions.try_emplace(canonical_symbol(tables, symbol), position);
        if (inserted) continue;
        Position& into = it->second;
        into.quantity += position.quantity;
        into.value += position.value;
        into.cost_basis += position.cost_basis;
        into.close_price = position.close_price;
    }
    for (const auto& [symbol, trades] : tables.trades) {
        // Alias trade lists are only concatenated here; SecurityWalk::add puts them in date order.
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
        // Dividends change no units, values or counts, but add() in SecurityWalk still turns each
        // one into a transaction.
        if (trade.kind == TradeKind::Dividend) return;
        if (trade.kind == TradeKind::Sell) {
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

EquityTransactionType transaction_type_of(TradeKind kind) {
    switch (kind) {
        case TradeKind::Buy: return EquityTransactionType::Buy;
        case TradeKind::Sell: return EquityTransactionType::Sell;
        case TradeKind::Dividend: return EquityTransactionType::Dividend;
    }
    // Reached only for a value outside the three enumerators.
    return EquityTransactionType::Others;
}

// The trade's printed date and time; a day alone where the report prints only days, marked as
// such.
std::optional<DateTime> trade_time(const InterimTrade& trade, KavloRecordCommon& record) {
    // Date-time trades were stored as "2024-03-15T14:30:00+00:00" by format_date_iso and parse
    // here. A day-only text gives a time only when the trade is flagged as dated by day; the
    // record then notes that the field carries only a date, and the instant comes from
    // ist_midnight.
    if (auto instant = parse_rfc3339(trade.date_text)) return instant;
    if (!trade.dated_by_day) return std::nullopt;
    const std::optional<Date> day = parse_date(trade.date_text);
    if (!day) return std::nullopt;
    record.add_date_only(DateOnlyField::TransactionDateTime);
    return ist_midnight(*day);
}

EquityTransaction make_transaction(const InterimTrade& trade, size_t number, const std::string& symbol,
                                   const Instrument& instrument, KavloRecordCommon& record) {
    EquityTransaction t;
    // Numbered by position in the shared vector, so ids run on across securities: after three
    // trades of one security, the next security's first trade is "IBKR-4".
    t.txn_id = "IBKR-" + std::to_string(number);
    t.company_name = instrument.description;
    t.symbol = symbol;
    t.transaction_date_time = trade_time(trade, record);
    t.exchange = TransactionsSymbol::Others;
    if (!instrument.security_id.empty()) t.isin = instrument.security_id;
    t.equity_category = EquityCategory::Equity;
    t.narration = trade.narration;
    // Dividends leave rate and total_charge unset; for trades, the signs are dropped.
    if (trade.kind != TradeKind::Dividend) {
        t.rate = trade.price.abs();
        t.total_charge = trade.commission.abs();
    }
    t.trade_value = trade.value;
    t.type = transaction_type_of(trade.kind);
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
    // Average cost per unit, e.g. cost basis 1500 over 10 units gives 150. The only caller reaches
    // this under quantity > 0, so the divisor is never zero here.
    h.rate = position.cost_basis / position.quantity;
    h.last_traded_price = position.close_price;
    h.description = symbol;
    // Aggregate initialisation is positional, so this order must follow the declaration of
    // KavloEquityHolding.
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
                 ValidationReport& report, KavloRecordCommon& record)
        : tables_(tables), summary_(summary), transactions_(transactions), report_(report), record_(record) {}

    void add(const std::string& symbol, const Position& position, std::vector<InterimTrade> trades) {
        // A symbol without an instrument entry uses itself as its description and has an empty
        // identifier.
        const Instrument instrument = instrument_of(symbol);
        // ISO texts sort in date order, and a bare day sorts before times on that day. Being
        // stable, the sort keeps the concatenated file order of trades with equal text.
        std::stable_sort(trades.begin(), trades.end(),
                         [](const InterimTrade& a, const InterimTrade& b) { return a.date_text < b.date_text; });
        TradeTotals totals;
        for (const InterimTrade& trade : trades) {
            totals.add(trade);
            transactions_.push_back(make_transaction(trade, transactions_.size() + 1, symbol, instrument, record_));
        }
        // Opening units are closing units minus net traded units: 15 held after buying 10 and
        // selling 3 gives 15 − 7 = 8. A symbol with trades but no position gets a default
        // Position, so its closing quantity is zero.
        const Decimal opening = check_units(symbol, position.quantity - totals.net_units, position.quantity);
        // Summary totals take in every security, even those with no positive quantity; only
        // positive ones become holdings.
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
        // Marks are keyed by the symbol the mark-to-market row prints, so only an entry under the
        // canonical symbol is found here.
        const auto mark = tables_.marks.find(symbol);
        if (mark == tables_.marks.end()) return derived_opening;
        const std::string key = symbol_key(symbol);
        // The declared mark-to-market figure is passed first and the derived one second; the check
        // is named from symbol_key, e.g. "brk_b_opening_units_match".
        report_.add(SummaryCheck::declared_check(key + "_opening_units_match", mark->second.prior_quantity,
                                                 derived_opening, "symbol: " + symbol + " (Prior Quantity from MTM)"));
        report_.add(SummaryCheck::declared_check(key + "_units_match", mark->second.current_quantity, closing,
                                                 "symbol: " + symbol));
        // When a mark exists, the holding reports the declared prior quantity rather than the
        // derived opening.
        return mark->second.prior_quantity;
    }

    // References to assemble's locals; the walk must finish before those are moved into the
    // account.
    const StatementTables& tables_;
    EquitySummary& summary_;
    std::vector<EquityTransaction>& transactions_;
    ValidationReport& report_;
    KavloRecordCommon& record_;
};

EquityProfile make_profile(const StatementTables& tables) {
    EquityHolder holder;
    holder.name = tables.holder_name.value_or(std::string(kDefaultHolder));
    EquityProfile profile;
    profile.holders.holder.push_back(std::move(holder));
    return profile;
}

// The activity statement's totals of its open positions.
void add_position_checks(ValidationReport& report, const StatementTables& tables, const EquitySummary& summary) {
    // Declared statement totals are compared with sums over every walked security.
    report.add(SummaryCheck::declared_check("total_cost_basis_match", tables.total_cost_basis,
                                            summary.investment_value));
    report.add(SummaryCheck::declared_check("total_current_value_match", tables.total_value, summary.current_value));
}

// The Transaction History report holds no positions; its rows move the cash its summary prints.
void add_cash_checks(ValidationReport& report, const CashSummary& cash) {
    // Each check is added only when the summary printed the figures it needs; the ending cash must
    // equal the starting cash plus the net of the rows.
    if (cash.change) report.add(SummaryCheck::declared_check("cash_change_match", *cash.change, cash.rows_net));
    if (cash.starting && cash.ending)
        report.add(SummaryCheck::declared_check("ending_cash_match", *cash.ending, *cash.starting + cash.rows_net));
}

// Report titles this reader reads; a file titled otherwise is some other report of the broker's.
constexpr std::string_view kReadTitles[] = {"Activity Statement", "Transaction History"};

// What the file says it is, where that explains a file from which nothing was read.
Recognition recognition_of(const StatementTables& tables) {
    const std::string titled = tables.title ? " titled \"" + *tables.title + "\"" : "";
    // A localised statement is reported as such before its title is considered.
    if (tables.localised)
        return {"Interactive Brokers statement" + titled +
                    ", whose sections other than \"Statement\" are named in another language",
                false};
    // The lambda dereferences title, which is safe only because the && on the next line calls it
    // solely when a title exists.
    const auto read = [&](std::string_view title) { return title == *tables.title; };
    if (tables.title && std::none_of(std::begin(kReadTitles), std::end(kReadTitles), read))
        return {"Interactive Brokers report" + titled, true};
    // An empty Recognition when the title is absent or is one of the titles read.
    return {};
}

}  // namespace

std::string symbol_key(std::string_view symbol) {
    std::string key(symbol);
    // Only spaces change; "BRK.B" becomes "brk.b".
    std::replace(key.begin(), key.end(), ' ', '_');
    return to_lower(key);
}

Parsed assemble(const StatementTables& tables) {
    MergedTables merged = merge_aliases(tables);
    // A std::set gives the sorted, duplicate-free union, so securities, and hence transaction ids,
    // follow the alphabetical order of canonical symbols.
    std::set<std::string> symbols;
    for (const auto& entry : merged.positions) symbols.insert(entry.first);
    for (const auto& entry : merged.trades) symbols.insert(entry.first);

    EquitySummary summary;
    EquityTransactions transactions;
    transactions.start_date = tables.period_start;
    transactions.end_date = tables.period_end;
    ValidationReport report;
    KavloEquityAccount kavlo;

    SecurityWalk walk(tables, summary, transactions.transaction, report, kavlo.common);
    for (const std::string& symbol : symbols) {
        const auto position = merged.positions.find(symbol);
        // Non-const lookup so the trade vector can be moved out; merged is not used afterwards.
        auto trades = merged.trades.find(symbol);
        walk.add(symbol, position == merged.positions.end() ? Position{} : position->second,
                 trades == merged.trades.end() ? std::vector<InterimTrade>{} : std::move(trades->second));
    }
    if (tables.history) add_cash_checks(report, tables.cash);
    else add_position_checks(report, tables, summary);
    // Counts every transaction, dividends included.
    report.row_level.checked_rows = transactions.transaction.size();
    // Called only after every per-symbol and statement-level check has been added.
    report.finalize();

    // A statement that prints no account number is named after the broker, once it holds
    // something to name; one that holds nothing keeps no name, so it is not taken for a statement.
    const bool holds_securities = !transactions.transaction.empty() || !summary.investment.holdings.holding.empty();
    EquityAccount account;
    account.masked_acc_number = tables.account_id.value_or(holds_securities ? std::string(kDefaultAccount) : "");
    account.profile = make_profile(tables);
    // Moved only now, because the walk held references to summary and the transaction vector.
    account.summary = std::move(summary);
    account.transactions = std::move(transactions);
    kavlo.institution_name = std::string(format_institution(Format::IsIbkr));
    kavlo.common.generated_date = tables.generated;
    account.kavlo = std::move(kavlo);
    return Parsed{std::move(account), std::move(report), recognition_of(tables)};
}

}  // namespace kavlo::intl_stocks::ibkr
