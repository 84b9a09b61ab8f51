// RFC 3339 date-times as statements and exports print them ("2024-03-30T18:30:00Z",
// "2024-03-30 23:59:59-05:00").
#pragma once

#include <optional>
#include <string_view>

#include "base/time.h"

namespace kavlo {

// "T", "t" or a space before the time, any fraction dropped (the instant floored to the whole
// second), "Z", "z" or a numeric offset; a leap second reads as :59. Nothing when the text is
// not one.
std::optional<DateTime> parse_rfc3339(std::string_view text);

}  // namespace kavlo
