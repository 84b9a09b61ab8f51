#include "formats/mutual_funds/cams/cas/closing.h"

#include <optional>
#include <string>
#include <utility>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"
#include "formats/mutual_funds/cams/cas/cas_text.h"

namespace kavlo::mutual_funds::cas {

namespace {

// How far before "INR" the word naming the figure may stand ("Market Value on 31-Dec-2024:").
constexpr size_t kLabelReach = 4;

// The words that name a figure after "INR". Older statements print the market value as
// "Valuation on 31-Mar-2019: INR 56,389.12".
enum class Figure { Nav, MarketValue };
constexpr std::pair<std::string_view, Figure> kFigureWords[] = {
    {"nav", Figure::Nav},
    {"market", Figure::MarketValue},
    {"valuation", Figure::MarketValue},
};

std::optional<Figure> figure_named(std::string_view lower_word) {
    for (const auto& [word, figure] : kFigureWords)
        if (lower_word == word) return figure;
    return std::nullopt;
}

std::string without_colons(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ':') out.push_back(c);
    return out;
}

}  // namespace

void add_period_totals(MfHolding& holding, const std::vector<MfTransaction>& transactions) {
    Decimal buy_units, sell_units;
    uint32_t buys = 0, sells = 0;
    for (const MfTransaction& t : transactions) {
        if (!t.kavlo) continue;
        const Decimal& units = t.kavlo->units;
        // A transaction of no particular type counts by the direction its units moved.
        const bool buy = t.type == MfTransactionType::Buy || (t.type != MfTransactionType::Sell && units > Decimal());
        const bool sell = t.type == MfTransactionType::Sell || (t.type != MfTransactionType::Buy && units.is_negative());
        if (buy) {
            buy_units += units.abs();
            ++buys;
        }
        if (sell) {
            sell_units += units.abs();
            ++sells;
        }
    }
    if (!holding.kavlo) return;
    holding.kavlo->period_buy_units = buy_units;
    holding.kavlo->period_sell_units = sell_units;
    holding.kavlo->period_buy_count = buys;
    holding.kavlo->period_sell_count = sells;
}

void apply_closing_line(MfHolding& holding, std::string_view closing_text) {
    const auto tokens = split_whitespace(closing_text);
    std::vector<std::string> lower;
    lower.reserve(tokens.size());
    for (std::string_view token : tokens) lower.push_back(to_lower(token));

    bool market_value_read = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const bool has_next = i + 1 < tokens.size();
        if (lower[i] == "balance:" && has_next) {
            holding.units = grouped_decimal_or_zero(tokens[i + 1]);
            holding.closing_units = holding.units;
        }
        if (lower[i] == "value:" && i > 0 && lower[i - 1] == "cost" && has_next && holding.kavlo) {
            holding.kavlo->total_invested = grouped_decimal_or_zero(tokens[i + 1]);
        }
        if (lower[i] == "nav" && i + 2 < tokens.size() && lower[i + 1] == "on" && holding.kavlo)
            holding.kavlo->nav_date = parse_indian_date(without_colons(tokens[i + 2]));
        if (lower[i] == "inr" && has_next) {
            const Decimal value = grouped_decimal_or_zero(tokens[i + 1]);
            for (size_t back = 1; back <= kLabelReach && back <= i; ++back) {
                const std::optional<Figure> figure = figure_named(lower[i - back]);
                if (!figure) continue;
                if (*figure == Figure::Nav) {
                    holding.rate = value;
                    holding.nav = value;
                } else if (holding.kavlo) {
                    holding.kavlo->current_value = value;
                    market_value_read = true;
                }
                break;
            }
        }
    }
    // The profit is taken once the whole line is read, so that a line printing its market value
    // before its cost value still compares the two figures. A line without a cost value (older
    // statements print none) gives no profit: the market value alone is no gain.
    if (market_value_read && holding.kavlo->total_invested)
        holding.kavlo->unrealized_pl = holding.kavlo->current_value - *holding.kavlo->total_invested;
}

}  // namespace kavlo::mutual_funds::cas
