// A reference rate sheet: the foreign-currency buying and selling rates a bank publishes for a
// day. It has no ReBIT counterpart, so it is a parsed value but not an account.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/time.h"

namespace kavlo {

// One row of the sheet: a currency and its rates, keyed by the sheet's column keys.
struct CurrencyRates {
    std::string currency;  // ISO 4217 code, upper case
    std::string name;      // as printed, or the code when the row prints no name
    uint32_t unit = 1;     // currency units the rates are quoted for (1 or 100)
    std::map<std::string, Decimal> rates;
};

struct RateSheet {
    Date date;
    std::optional<DateTime> published_at;
    std::vector<std::string> columns;  // rate keys, left to right
    std::vector<CurrencyRates> currencies;
    bool figures_matched_by_order = false;
};

}  // namespace kavlo
