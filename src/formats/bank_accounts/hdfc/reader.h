// HDFC Bank account statement, as net banking exports it to a legacy Excel workbook: about
// twenty header rows, a transaction table broken into pages, a statement summary and the
// "Generated On:" line.
#pragma once

#include <optional>
#include <string_view>

#include "base/time.h"
#include "formats/reader.h"

namespace kavlo::bank_accounts::hdfc {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse(Decoded& decoded, const ParseRequest& request);

inline constexpr Reader kReader{Format::BaHdfc, probe, parse};

// A day-first date with a two- or four-digit year; nothing when it reads as neither (no such
// day, or no date), and the text is noted as unreadable.
std::optional<Date> parse_date(std::string_view text);

}  // namespace kavlo::bank_accounts::hdfc
