// The holdings checked against the portfolio summary the statement prints near its start.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/mutual_funds/cams/cas/context.h"
#include "model/mutual_funds_account.h"
#include "model/validation.h"

namespace kavlo::mutual_funds::cas {

// One invested and one value check per printed fund house, then two for the printed total.
void add_summary_checks(const std::map<std::string, ValidationData>& printed, const std::vector<MfHolding>& holdings,
                        ValidationReport& report);

// For a statement that prints holdings only: each holding's market value against its units
// times its NAV, and the market values' sum against the printed total, when there is one.
void add_holding_value_checks(const std::vector<MfHolding>& holdings, const std::optional<Decimal>& printed_total,
                              ValidationReport& report);

}  // namespace kavlo::mutual_funds::cas
