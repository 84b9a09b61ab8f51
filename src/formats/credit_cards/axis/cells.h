// How the Axis card reader reads the texts of its cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/decimal.h"
#include "base/time.h"
#include "model/credit_card_account.h"

namespace kavlo::credit_cards::axis {

// A cell holding a label line and a value line.
struct LabelCell {
    std::string label;
    std::string value;
};
std::optional<LabelCell> label_cell(std::string_view text);

// Only digits, "-" and "." count ("₹ 1,234.50 Dr" is 1234.50); a zero reads as a plain 0.
std::optional<Decimal> parse_amount(std::string_view text);
// "05 Mar '24", "5 mar 24", "05 Mar 2024".
std::optional<Date> parse_axis_date(std::string_view text);

// What the holder's card cell says: the card number after "Credit Card Number:", the network
// and the product name of its first line.
struct CardCell {
    std::optional<std::string> number;
    CardType card_type = CardType::Others;
    std::optional<std::string> product;
};
CardCell read_card_cell(std::string_view text);
std::optional<std::string> detect_card_product(std::string_view first_line);

// Address parts between commas, each with its white space collapsed, joined by ", ".
std::string normalize_address(std::string_view text);

}  // namespace kavlo::credit_cards::axis
