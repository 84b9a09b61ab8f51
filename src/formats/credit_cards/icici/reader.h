// ICICI Bank credit card statements, in either of their two shapes: the legacy Excel workbook
// and the CSV text. The container decides which reader runs.
#pragma once

#include "formats/reader.h"

namespace kavlo::credit_cards::icici {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::CcIcici, probe, parse};

}  // namespace kavlo::credit_cards::icici
