// State Bank of India forex card rate sheet (PDF): the day's buying and selling rates of each
// foreign currency, read into a RateSheet.
#pragma once

#include "formats/reader.h"

namespace kavlo::reference_rates::sbi_forex_card {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::RtSbiForexCard, probe, parse};

}  // namespace kavlo::reference_rates::sbi_forex_card
