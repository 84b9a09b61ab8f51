// The header lines of a scheme block (code and name, registrar, ISIN, advisor, nominees, notes)
// read into a new holding.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/mutual_funds_account.h"

namespace kavlo::mutual_funds::cas {

// The holding of one scheme with its "kavlo" block present; figures are zero until the walk
// and the closing line fill them.
MfHolding parse_scheme_header(std::string_view folio, std::string_view amc, const std::vector<std::string>& header_texts);

}  // namespace kavlo::mutual_funds::cas
