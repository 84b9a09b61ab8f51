// Bank of Baroda account statement: the legacy Excel workbook that its internet banking
// exports, a wide merged-cell sheet listing transactions newest first.
#pragma once

#include "formats/reader.h"

namespace kavlo::bank_accounts::bob {

ProbeAnswer probe(Decoded& decoded);
// The request is not consulted.
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::BaBob, probe, parse};

}  // namespace kavlo::bank_accounts::bob
