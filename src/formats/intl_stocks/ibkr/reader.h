// Interactive Brokers activity statements, exported as CSV: a stack of sections whose every
// record starts with its section's name and its kind ("Trades,Data,...").
#pragma once

#include <cstdint>
#include <span>

#include "formats/reader.h"

namespace kavlo::intl_stocks::ibkr {

// Strong when two or more of the first 200 CSV records start with a known section name and
// record kind, weak when one does.
ProbeAnswer probe(Decoded& decoded);

// Reads the raw bytes of the file.
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::IsIbkr, probe, parse};

}  // namespace kavlo::intl_stocks::ibkr
