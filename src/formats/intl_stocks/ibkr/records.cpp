#include "formats/intl_stocks/ibkr/records.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "formats/intl_stocks/ibkr/dates.h"
#include "formats/intl_stocks/ibkr/sections.h"
#include "formats/intl_stocks/ibkr/transaction_history.h"

namespace kavlo::intl_stocks::ibkr {

namespace {

using Record = csv::Record;

std::optional<std::string_view> field(const Record& record, size_t index) {
    if (index >= record.size()) return std::nullopt;
    return record[index];
}

// The field's text, empty when the record is shorter.
std::string_view text_at(const Record& record, size_t index) { return field(record, index).value_or(""); }

// A missing field and a field that does not read as a plain decimal both count as zero.
Decimal amount_at(const Record& record, size_t index) {
    return Decimal::parse(text_at(record, index)).value_or(Decimal{});
}

// "Statement,Header,Field Name,Field Value": a statement exported in another language names
// these two columns in it, and its other sections too.
void read_statement_header(const Record& record, StatementTables& tables) {
    tables.localised = text_at(record, 2) != "Field Name";
}

void read_statement_field(const Record& record, StatementTables& tables) {
    const std::string_view name = text_at(record, 2);
    if (name == "Title") {
        tables.title = std::string(trim(text_at(record, 3)));
    } else if (name == "WhenGenerated") {
        tables.generated = parse_datetime(trim(text_at(record, 3)));
    } else if (name == "Period") {
        // "January 1, 2024 - March 31, 2024"; a period printed with dashed dates splits into
        // more than two parts and gives no dates.
        const std::string_view period = text_at(record, 3);
        if (std::count(period.begin(), period.end(), '-') != 1) return;
        const size_t dash = period.find('-');
        tables.period_start = parse_date(trim(period.substr(0, dash)));
        tables.period_end = parse_date(trim(period.substr(dash + 1)));
    }
}

void read_account_field(const Record& record, StatementTables& tables) {
    const std::string_view name = text_at(record, 2);
    const auto value = field(record, 3);
    if (!value) return;
    if (name == "Name") tables.holder_name = std::string(*value);
    else if (name == "Account") tables.account_id = std::string(*value);
}

// Calls `visit` with each non-empty, trimmed part of a comma-separated list, until it
// returns false.
template <typename Visit>
void for_each_alias(std::string_view list, Visit visit) {
    while (true) {
        const size_t comma = list.find(',');
        const std::string_view part = trim(list.substr(0, comma));
        if (!part.empty() && !visit(part)) return;
        if (comma == std::string_view::npos) return;
        list.remove_prefix(comma + 1);
    }
}

// Field 3 lists the security's symbols, the canonical one first ("BRK B, BRK.B"). Every
// transaction of the security repeats its canonical symbol, description and identifier, so an
// entry with a text far longer than any real one is skipped rather than copied that often.
void read_instrument(const Record& record, StatementTables& tables) {
    const std::string_view description = text_at(record, 4);
    const std::string_view security_id = text_at(record, 6);
    if (description.size() > kMaxInstrumentText || security_id.size() > kMaxInstrumentText) return;
    std::optional<size_t> entry;
    for_each_alias(text_at(record, 3), [&](std::string_view alias) {
        if (!entry) {
            if (alias.size() > kMaxInstrumentText) return false;
            tables.instruments.push_back(Instrument{std::string(alias), std::string(description),
                                                    std::string(security_id)});
            entry = tables.instruments.size() - 1;
        }
        tables.instrument_by_alias.insert_or_assign(std::string(alias), *entry);
        return true;
    });
}

void read_position(const Record& record, StatementTables& tables) {
    if (text_at(record, 2) != "Summary" || text_at(record, 3) != "Stocks") return;
    const std::string_view symbol = text_at(record, 5);
    if (symbol.empty()) return;
    tables.positions[std::string(symbol)] =
        Position{amount_at(record, 6), amount_at(record, 11), amount_at(record, 9), amount_at(record, 10)};
}

void read_position_total(const Record& record, StatementTables& tables) {
    if (text_at(record, 3) != "Stocks") return;
    tables.total_cost_basis = amount_at(record, 9);
    tables.total_value = amount_at(record, 11);
}

void read_mark_to_market(const Record& record, StatementTables& tables) {
    if (text_at(record, 2) != "Stocks") return;
    const std::string_view symbol = text_at(record, 3);
    if (symbol.empty() || symbol == "Total") return;
    tables.marks[std::string(symbol)] = MarkToMarket{amount_at(record, 4), amount_at(record, 5)};
}

// The header names of the columns a trade is read from.
constexpr std::pair<std::string_view, size_t TradeColumns::*> kTradeColumnNames[] = {
    {"Symbol", &TradeColumns::symbol},     {"Date/Time", &TradeColumns::date},
    {"Quantity", &TradeColumns::quantity}, {"T. Price", &TradeColumns::price},
    {"Proceeds", &TradeColumns::proceeds}, {"Comm/Fee", &TradeColumns::commission},
};

// Where a Trades header record puts each of those columns (the first field of that name);
// nothing when it lacks any of them.
std::optional<TradeColumns> named_trade_columns(const Record& header) {
    TradeColumns columns;
    for (const auto& [name, column] : kTradeColumnNames) {
        const auto found = std::find(header.begin(), header.end(), name);
        if (found == header.end()) return std::nullopt;
        columns.*column = static_cast<size_t>(found - header.begin());
    }
    return columns;
}

// The data records up to the next Trades header read their fields where this one names them;
// a header that does not name them all (a forex table's "Comm in USD") keeps the standard layout.
void read_trade_header(const Record& record, StatementTables& tables) {
    tables.trade_columns = named_trade_columns(record).value_or(TradeColumns{});
}

// Only whole orders of stocks: the per-execution and closed-lot rows repeat them, and other
// asset classes are not held as equities.
void read_trade(const Record& record, StatementTables& tables) {
    if (text_at(record, 2) != "Order" || text_at(record, 3) != "Stocks") return;
    const TradeColumns& at = tables.trade_columns;
    const std::string_view symbol = text_at(record, at.symbol);
    const std::string_view date_text = text_at(record, at.date);
    const Decimal quantity = amount_at(record, at.quantity);
    const Decimal commission = amount_at(record, at.commission);
    const Decimal net = amount_at(record, at.proceeds) + commission;
    if (symbol.empty() || date_text.empty() || net.is_zero()) return;
    tables.trades[std::string(symbol)].push_back(InterimTrade{
        format_date_iso(date_text),
        net.abs(),
        quantity.abs(),
        amount_at(record, at.price),
        commission,
        quantity.is_negative() || quantity.is_zero() ? TradeKind::Sell : TradeKind::Buy,
    });
}

struct RecordRule {
    std::string_view section;
    std::string_view kind;
    void (*read)(const Record&, StatementTables&);
};

constexpr RecordRule kRules[] = {
    {kStatement, kHeader, read_statement_header},
    {kStatement, kData, read_statement_field},
    {kCashSummary, kData, read_cash_summary},
    {kTransactionHistory, kHeader, read_history_header},
    {kTransactionHistory, kData, read_history_row},
    {kAccountInformation, kData, read_account_field},
    {kInstrumentInformation, kData, read_instrument},
    {kOpenPositions, kData, read_position},
    {kOpenPositions, kTotal, read_position_total},
    {kMarkToMarket, kData, read_mark_to_market},
    {kTrades, kHeader, read_trade_header},
    {kTrades, kData, read_trade},
};

}  // namespace

const Instrument* StatementTables::find_instrument(const std::string& symbol) const {
    const auto it = instrument_by_alias.find(symbol);
    return it == instrument_by_alias.end() ? nullptr : &instruments[it->second];
}

void read_record(const Record& record, StatementTables& tables) {
    const std::string_view section = text_at(record, 0);
    const std::string_view kind = text_at(record, 1);
    if (is_recognised(section, kind)) tables.recognised = true;
    for (const RecordRule& rule : kRules) {
        if (rule.section == section && rule.kind == kind) {
            rule.read(record, tables);
            return;
        }
    }
}

}  // namespace kavlo::intl_stocks::ibkr
