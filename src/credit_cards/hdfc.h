// HDFC Bank credit card statements: a legacy Excel workbook whose first sheet stacks blocks
// (header, past dues, account summary, transactions, reward points, reward programs), each
// opened by a heading in the first cell of a row.
#pragma once

#include "decode/decoded.h"
#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"
#include "request.h"

namespace kavlo::credit_cards::hdfc {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse_decoded(Decoded& decoded, const ParseRequest& request);

}  // namespace kavlo::credit_cards::hdfc
