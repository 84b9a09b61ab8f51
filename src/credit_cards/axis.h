// Axis Bank credit card statements: an Office Open XML workbook whose first sheet packs
// figures into label cells ("Credit Limit", a line feed, the amount), holds the card holder's
// block in one row and ends with a dated transaction table.
#pragma once

#include "decode/decoded.h"
#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"
#include "request.h"

namespace kavlo::credit_cards::axis {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse_decoded(Decoded& decoded, const ParseRequest& request);

}  // namespace kavlo::credit_cards::axis
