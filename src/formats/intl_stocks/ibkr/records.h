// Reading the records of an activity statement into working tables. Field 0 is the section,
// field 1 the kind, field 2 onward the section's columns, at fixed positions. Only the Trades
// section's header records are consulted, because that section is not always laid out alike:
// statements for several accounts add an Account column, some leave out the C. Price column.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/csv.h"
#include "base/decimal.h"
#include "base/time.h"

namespace kavlo::intl_stocks::ibkr {

struct Position {
    Decimal quantity;
    Decimal value;
    Decimal cost_basis;
    Decimal close_price;
};

enum class TradeKind { Buy, Sell, Dividend };

// One trade (or dividend) record before it becomes a transaction.
struct InterimTrade {
    std::string date_text;  // as format_date_iso gives it
    Decimal value;          // |proceeds + commission|
    Decimal quantity;       // never negative; zero for a dividend
    Decimal price;
    Decimal commission;  // as printed
    TradeKind kind = TradeKind::Buy;
    std::string narration = "Trade";
    // The report prints days alone, which then stand for midnight IST; an activity statement's
    // trade printed without a time keeps no date-time.
    bool dated_by_day = false;
};

// Where a Trades data record holds the fields a trade is read from: the standard layout unless
// the section's header names them elsewhere.
struct TradeColumns {
    size_t symbol = 5;
    size_t date = 6;
    size_t quantity = 7;
    size_t price = 8;
    size_t proceeds = 10;
    size_t commission = 11;
};

// The mark-to-market quantities: held at the start and at the end of the period.
struct MarkToMarket {
    Decimal prior_quantity;
    Decimal current_quantity;
};

// Where a Transaction History data record holds its fields, as the section's header names them.
struct HistoryColumns {
    size_t date = 2;
    size_t account = 3;
    size_t description = 4;
    size_t type = 5;
    size_t symbol = 6;
    size_t quantity = 7;
    size_t price = 8;
    size_t gross = 9;
    size_t commission = 10;
    size_t net = 11;
};

// The cash of a Transaction History report: its Summary section in the base currency, and the
// net amounts of all its rows, which move that cash.
struct CashSummary {
    std::optional<Decimal> starting;
    std::optional<Decimal> change;
    std::optional<Decimal> ending;
    Decimal rows_net;
};

// Bytes of a symbol or an instrument's name or identifier; real ones are far shorter.
inline constexpr size_t kMaxInstrumentText = 256;

// A security as the instrument table lists it, under each of its aliases.
struct Instrument {
    std::string symbol;  // the canonical symbol: the first alias
    std::string description;
    std::string security_id;
};

// Keyed by symbol text; std::map keeps the keys in ascending byte order.
struct StatementTables {
    bool recognised = false;  // some record carried a known section name and kind
    std::optional<std::string> title;  // what the Statement section calls the file
    bool localised = false;            // the Statement section names its fields in another language
    bool history = false;              // the file is a Transaction History report

    std::optional<std::string> account_id;
    std::optional<std::string> holder_name;
    std::optional<DateTime> generated;
    std::optional<Date> period_start;
    std::optional<Date> period_end;
    Decimal total_cost_basis;
    Decimal total_value;

    std::map<std::string, Position> positions;
    std::map<std::string, std::vector<InterimTrade>> trades;
    std::map<std::string, MarkToMarket> marks;
    // Each security once, and every alias pointing at its latest entry: a long list of
    // aliases does not copy the security's texts once per alias.
    std::vector<Instrument> instruments;
    std::map<std::string, size_t> instrument_by_alias;

    TradeColumns trade_columns;  // as the latest Trades header gives them
    HistoryColumns history_columns;
    CashSummary cash;

    const Instrument* find_instrument(const std::string& symbol) const;
};

// Notes whether the record is recognised and applies it to the tables when its section is
// one this reader uses. The record has at least three fields.
void read_record(const csv::Record& record, StatementTables& tables);

}  // namespace kavlo::intl_stocks::ibkr
