// The fixed texts by which the rate sheet and its pages are recognised, on upper-cased text.
#pragma once

#include <string_view>

#include "base/text.h"

namespace kavlo::reference_rates::sbi_forex_card {

inline constexpr std::string_view kTitle = "FOREX CARD RATES";
inline constexpr std::string_view kRupeeQuote = "/INR";

// The table to read is the one the sheet names as the reference rates; older sheets name it
// only by its band of transaction sizes.
inline bool names_reference_rates(std::string_view upper_text) {
    return contains(upper_text, "TO BE USED AS REFERENCE RATES") || contains(upper_text, "TRANSACTIONS BETWEEN RS. 10");
}

}  // namespace kavlo::reference_rates::sbi_forex_card
