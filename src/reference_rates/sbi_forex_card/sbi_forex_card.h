// State Bank of India forex card rate sheet (PDF): the day's buying and selling rates of each
// foreign currency, read into a RateSheet.
#pragma once

#include "decode/decoded.h"
#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"
#include "request.h"

namespace kavlo::reference_rates::sbi_forex_card {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse_decoded(Decoded& decoded, const ParseRequest& request);

}  // namespace kavlo::reference_rates::sbi_forex_card
