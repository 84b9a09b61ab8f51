// HDFC Bank credit card statements: a legacy Excel workbook whose first sheet stacks blocks
// (header, past dues, account summary, transactions, reward points, reward programs), each
// opened by a heading in the first cell of a row.
#pragma once

#include "formats/reader.h"

namespace kavlo::credit_cards::hdfc {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::CcHdfc, probe, parse};

}  // namespace kavlo::credit_cards::hdfc
