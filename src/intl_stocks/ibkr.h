// Interactive Brokers activity statements, exported as CSV: a stack of sections whose every
// record starts with its section's name and its kind ("Trades,Data,...").
#pragma once

#include <cstdint>
#include <span>

#include "decode/decoded.h"
#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"

namespace kavlo::intl_stocks::ibkr {

// Strong when two or more of the first 200 lines start with a known section name and record
// kind, weak when one does.
ProbeAnswer probe(Decoded& decoded);

// Reads the raw bytes of the file.
Result<Parsed> parse_decoded(std::span<const uint8_t> bytes);

}  // namespace kavlo::intl_stocks::ibkr
