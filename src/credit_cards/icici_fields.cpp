/*
 * Reads ICICI amounts and dates from cell text.
 */
#include "credit_cards/icici_fields.h"

#include <algorithm>
#include <string>

#include "models/text_helpers.h"

namespace kavlo::credit_cards::icici {

std::optional<Decimal> parse_decimal(std::string_view text) {
    std::string digits(text);
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    if (auto plain = Decimal::parse(digits)) return plain;
    // Commas go first, so "1,234.50" reads as 1234.50; exponent form is tried only after the plain
    // reading fails and only when an "e" or "E" is present.
    if (digits.find_first_of("eE") != std::string::npos) return Decimal::parse_scientific(digits);
    return std::nullopt;
}

std::optional<Date> parse_date(std::string_view text) {
    const std::string year_first = parse_indian_date(text);
    // Only the part before the first 'T', if any, is read as a date; without a 'T' the whole text
    // is read.
    return kavlo::parse_date(std::string_view(year_first).substr(0, year_first.find('T')), "%Y-%m-%d");
}

}  // namespace kavlo::credit_cards::icici
