// HDFC Bank account statement, as net banking exports it to a legacy Excel workbook: about
// twenty header rows, a transaction table broken into pages, a statement summary and the
// "Generated On:" line.
#pragma once

#include <string_view>

#include "decode/decoded.h"
#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"
#include "models/time.h"
#include "request.h"

namespace kavlo::bank_accounts::hdfc {

ProbeAnswer probe(Decoded& decoded);
Result<Parsed> parse_decoded(Decoded& decoded, const ParseRequest& request);

// A day-first date with a two- or four-digit year; 1 January 1970 when it reads as neither.
Date parse_date(std::string_view text);

}  // namespace kavlo::bank_accounts::hdfc
