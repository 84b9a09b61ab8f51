// The legacy Excel shape of the ICICI Bank card statement: labelled figures in two label
// columns above a transaction table whose dates may lack the year.
#pragma once

#include <optional>
#include <string>

#include "base/error.h"
#include "decode/decoded.h"
#include "formats/reader.h"
#include "model/parsed.h"

namespace kavlo::credit_cards::icici {

ProbeAnswer probe_workbook(Decoded& decoded);
Result<Parsed> parse_workbook(Decoded& decoded, const std::optional<std::string>& file_name);

}  // namespace kavlo::credit_cards::icici
