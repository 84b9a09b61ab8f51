/*
 * Shared ICICI field readers: figures lose their commas and fall back to scientific notation, and
 * dates go to the shared Indian-date reader with any time ignored.
 */
#include "formats/credit_cards/icici/fields.h"

#include <algorithm>
#include <string>

#include "base/dates.h"
#include "base/names.h"

namespace kavlo::credit_cards::icici {

std::optional<Decimal> parse_decimal(std::string_view text) {
    std::string digits(text);
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    if (auto plain = Decimal::parse(digits)) return plain;
    // Scientific parsing is tried only after the plain parse fails and an exponent letter is
    // present.
    if (digits.find_first_of("eE") != std::string::npos) return Decimal::parse_scientific(digits);
    return std::nullopt;
}

std::optional<Date> parse_date(std::string_view text) {
    return parse_indian_date(text, TimeAfterDate::Ignored);
}

}  // namespace kavlo::credit_cards::icici
