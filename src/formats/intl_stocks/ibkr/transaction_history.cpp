#include "formats/intl_stocks/ibkr/transaction_history.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "formats/intl_stocks/ibkr/dates.h"

namespace kavlo::intl_stocks::ibkr {

namespace {

using Record = csv::Record;

std::string_view text_at(const Record& record, size_t index) {
    return index < record.size() ? std::string_view(record[index]) : std::string_view();
}

// A figure as the report prints it: "-" for none, thousands separators allowed.
std::optional<Decimal> figure_at(const Record& record, size_t index) {
    std::string digits(trim(text_at(record, index)));
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    return Decimal::parse(digits);
}

Decimal amount_at(const Record& record, size_t index) { return figure_at(record, index).value_or(Decimal{}); }

constexpr std::pair<std::string_view, std::optional<Decimal> CashSummary::*> kCashFields[] = {
    {"Starting Cash", &CashSummary::starting},
    {"Change", &CashSummary::change},
    {"Ending Cash", &CashSummary::ending},
};

constexpr std::pair<std::string_view, size_t HistoryColumns::*> kHistoryColumnNames[] = {
    {"Date", &HistoryColumns::date},
    {"Account", &HistoryColumns::account},
    {"Description", &HistoryColumns::description},
    {"Transaction Type", &HistoryColumns::type},
    {"Symbol", &HistoryColumns::symbol},
    {"Quantity", &HistoryColumns::quantity},
    {"Price", &HistoryColumns::price},
    {"Gross Amount", &HistoryColumns::gross},
    {"Commission", &HistoryColumns::commission},
    {"Net Amount", &HistoryColumns::net},
};

// The row types that the equity account has a place for; every other row (tax withheld,
// interest, deposits, adjustments, currency conversions) only moves the cash.
constexpr std::pair<std::string_view, TradeKind> kRowKinds[] = {
    {"Buy", TradeKind::Buy},
    {"Sell", TradeKind::Sell},
    {"Dividend", TradeKind::Dividend},
    {"Payment in Lieu", TradeKind::Dividend},
};

std::optional<TradeKind> kind_of(std::string_view type) {
    for (const auto& [name, kind] : kRowKinds)
        if (type == name) return kind;
    return std::nullopt;
}

// The security's name as the report describes a purchase or sale of it, for securities the
// file lists nowhere else.
void name_security(StatementTables& tables, std::string_view symbol, std::string_view description) {
    if (tables.find_instrument(std::string(symbol)) || symbol.size() > kMaxInstrumentText ||
        description.size() > kMaxInstrumentText)
        return;
    tables.instruments.push_back(Instrument{std::string(symbol), std::string(description), ""});
    tables.instrument_by_alias.emplace(std::string(symbol), tables.instruments.size() - 1);
}

// A purchase or sale, its quantity signed; as a trade of the activity statement, a row whose
// amount and commission add up to nothing is no trade.
void read_trade_row(const Record& record, TradeKind kind, StatementTables& tables) {
    const HistoryColumns& at = tables.history_columns;
    const std::string_view symbol = trim(text_at(record, at.symbol));
    const std::string_view date_text = trim(text_at(record, at.date));
    const Decimal commission = amount_at(record, at.commission);
    const Decimal net = amount_at(record, at.gross) + commission;
    if (symbol.empty() || date_text.empty() || net.is_zero()) return;
    name_security(tables, symbol, trim(text_at(record, at.description)));
    InterimTrade trade{format_date_iso(date_text), net.abs(), amount_at(record, at.quantity).abs(),
                       amount_at(record, at.price), commission, kind};
    trade.dated_by_day = true;
    tables.trades[std::string(symbol)].push_back(std::move(trade));
}

// A dividend received on a security; one taken back (a negative amount) only moves the cash.
void read_dividend_row(const Record& record, StatementTables& tables) {
    const HistoryColumns& at = tables.history_columns;
    const std::string_view symbol = trim(text_at(record, at.symbol));
    const std::string_view date_text = trim(text_at(record, at.date));
    const Decimal net = amount_at(record, at.net);
    if (symbol.empty() || date_text.empty() || !(net > Decimal{})) return;
    InterimTrade dividend{format_date_iso(date_text), net, Decimal{}, Decimal{}, Decimal{}, TradeKind::Dividend};
    dividend.narration = std::string(trim(text_at(record, at.description)));
    dividend.dated_by_day = true;
    tables.trades[std::string(symbol)].push_back(std::move(dividend));
}

}  // namespace

void read_cash_summary(const Record& record, StatementTables& tables) {
    const std::string_view name = trim(text_at(record, 2));
    for (const auto& [field, member] : kCashFields)
        if (name == field) tables.cash.*member = figure_at(record, 3);
}

void read_history_header(const Record& record, StatementTables& tables) {
    tables.history = true;
    HistoryColumns columns;
    for (size_t i = 0; i < record.size(); ++i)
        for (const auto& [name, column] : kHistoryColumnNames)
            if (trim(record[i]) == name) columns.*column = i;
    tables.history_columns = columns;
}

void read_history_row(const Record& record, StatementTables& tables) {
    tables.history = true;
    const HistoryColumns& at = tables.history_columns;
    tables.cash.rows_net += amount_at(record, at.net);
    if (!tables.account_id) {
        const std::string_view account = trim(text_at(record, at.account));
        if (!account.empty() && account != "-") tables.account_id = std::string(account);
    }
    const std::optional<TradeKind> kind = kind_of(trim(text_at(record, at.type)));
    if (!kind) return;
    if (*kind == TradeKind::Dividend) read_dividend_row(record, tables);
    else read_trade_row(record, *kind, tables);
}

}  // namespace kavlo::intl_stocks::ibkr
