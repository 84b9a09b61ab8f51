// Reading the records of an activity statement into working tables. Every position is fixed
// (field 0 the section, field 1 the kind, field 2 onward the section's columns); the sections'
// header records are not consulted.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "csv.h"
#include "decimal.h"
#include "models/time.h"

namespace kavlo::intl_stocks::ibkr {

struct Position {
    Decimal quantity;
    Decimal value;
    Decimal cost_basis;
    Decimal close_price;
};

// One trade record before it becomes a transaction.
struct InterimTrade {
    std::string date_text;  // as format_date_iso gives it
    Decimal value;          // |proceeds + commission|
    Decimal quantity;       // never negative
    Decimal price;
    Decimal commission;  // as printed
    bool sell = false;
};

// The mark-to-market quantities: held at the start and at the end of the period.
struct MarkToMarket {
    Decimal prior_quantity;
    Decimal current_quantity;
};

// A security as the instrument table lists it, under each of its aliases.
struct Instrument {
    std::string symbol;  // the canonical symbol: the first alias
    std::string description;
    std::string security_id;
};

// Keyed by symbol text; std::map keeps the keys in ascending byte order.
struct StatementTables {
    bool recognised = false;  // some record carried a known section name and kind

    std::string account_id = "IBKR";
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

    const Instrument* find_instrument(const std::string& symbol) const;
};

// Notes whether the record is recognised and applies it to the tables when its section is
// one this reader uses. The record has at least three fields.
void read_record(const csv::Record& record, StatementTables& tables);

}  // namespace kavlo::intl_stocks::ibkr
