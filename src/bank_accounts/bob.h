// Bank of Baroda account statement: the legacy Excel workbook that its internet banking
// exports, a wide merged-cell sheet listing transactions newest first.
#pragma once

#include "decode/decoded.h"
#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"
#include "request.h"

namespace kavlo::bank_accounts::bob {

ProbeAnswer probe(Decoded& decoded);
// The request is not consulted.
Result<Parsed> parse_decoded(Decoded& decoded, const ParseRequest& request);

}  // namespace kavlo::bank_accounts::bob
