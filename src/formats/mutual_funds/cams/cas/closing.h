// What a scheme's closing unit balance line and its transactions make of its holding.
#pragma once

#include <string_view>
#include <vector>

#include "model/mutual_funds_account.h"

namespace kavlo::mutual_funds::cas {

// Units bought and sold in the period, and how many transactions bought and sold them.
void add_period_totals(MfHolding& holding, const std::vector<MfTransaction>& transactions);

// Reads the closing line: "Closing Unit Balance: 1,234.567 NAV on 31-Dec-2024: INR 45.6789
// Total Cost Value: 50,000.00 Market Value on 31-Dec-2024: INR 56,345.67".
void apply_closing_line(MfHolding& holding, std::string_view closing_text);

}  // namespace kavlo::mutual_funds::cas
