// How both ICICI card readers read figures and dates.
#pragma once

#include <optional>
#include <string_view>

#include "base/decimal.h"
#include "base/time.h"

namespace kavlo::credit_cards::icici {

// Thousands separators removed; scientific notation accepted as a fallback, since the
// workbook sometimes holds large figures that way.
std::optional<Decimal> parse_decimal(std::string_view text);
// A day-first date (05/03/2024, 5-Mar-24, with or without a time after it).
std::optional<Date> parse_date(std::string_view text);

}  // namespace kavlo::credit_cards::icici
