// Axis Bank credit card statements: an Office Open XML workbook whose first sheet packs
// figures into label cells ("Credit Limit", a line feed, the amount), holds the card holder's
// block in one row and ends with a dated transaction table.
#pragma once

#include "formats/reader.h"

namespace kavlo::credit_cards::axis {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::CcAxis, probe, parse};

}  // namespace kavlo::credit_cards::axis
