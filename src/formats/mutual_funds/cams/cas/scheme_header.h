// The header lines of a scheme block (code and name, registrar, ISIN, advisor, nominees, notes)
// read into a new holding.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/mutual_funds_account.h"

namespace kavlo::mutual_funds::cas {

// The first nominee a header names ("Nominee 1: S. K. MEHTA Nominee 2: ..."), as printed;
// nothing when it names none.
std::optional<std::string> read_first_nominee(std::string_view header_text);
// Every nominee a header names, in printed order; a label printed without a name gives none.
std::vector<std::string> read_nominees(std::string_view header_text);

// The holding of one scheme with its "kavlo" block present; figures are zero until the walk
// and the closing line fill them.
MfHolding parse_scheme_header(std::string_view folio, std::string_view amc, const std::vector<std::string>& header_texts);

}  // namespace kavlo::mutual_funds::cas
