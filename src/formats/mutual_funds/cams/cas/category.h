// What a transaction row is, from its description and the sign of its units.
#pragma once

#include <optional>
#include <string_view>

#include "base/decimal.h"
#include "model/mutual_funds_account.h"

namespace kavlo::mutual_funds::cas {

struct RowClass {
    KavloTransactionCategory category = KavloTransactionCategory::Unknown;
    std::optional<Decimal> dividend_rate;  // per unit, for dividend rows that print it
};

// `lower_description` is the row's description in lower case; `units` is absent when the row
// prints no units (tax and charge rows).
RowClass classify_row(std::string_view lower_description, const std::optional<Decimal>& units);
MfTransactionType transaction_type_of(KavloTransactionCategory category);

}  // namespace kavlo::mutual_funds::cas
