// ICICI Bank credit card statements, in either of their two shapes: the legacy Excel workbook
// and the CSV text. The container decides which reader runs.
#pragma once

#include "decode/decoded.h"
#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"
#include "request.h"

namespace kavlo::credit_cards::icici {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse_decoded(Decoded& decoded, const ParseRequest& request);

}  // namespace kavlo::credit_cards::icici
