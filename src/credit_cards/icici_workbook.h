// The legacy Excel shape of the ICICI Bank card statement: labelled figures in two label
// columns above a transaction table whose dates may lack the year.
#pragma once

#include <optional>
#include <string>

#include "decode/decoded.h"
#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"

namespace kavlo::credit_cards::icici {

ProbeAnswer probe_workbook(Decoded& decoded);
Result<Parsed> parse_workbook(Decoded& decoded, const std::optional<std::string>& file_name);

}  // namespace kavlo::credit_cards::icici
