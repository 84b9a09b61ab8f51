// ICICI Bank "DETAILED STATEMENT", as internet banking exports it to a legacy Excel workbook:
// a few header rows naming the account and its holders, a numbered transaction table whose long
// remarks wrap onto following rows, and a legend at the end. There is no summary block.
#pragma once

#include "formats/reader.h"

namespace kavlo::bank_accounts::icici {

ProbeAnswer probe(Decoded& decoded);
// Reads the request's file name, which may carry the statement's date.
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::BaIcici, probe, parse};

}  // namespace kavlo::bank_accounts::icici
