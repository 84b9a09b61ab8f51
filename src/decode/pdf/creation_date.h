// The creation date of a PDF from its document information.
#pragma once

#include <optional>
#include <string_view>

#include <date/date.h>

namespace kavlo::pdf {

// Reads a PDF date string such as "D:20240315093000+05'30'": every leading "D:" is dropped,
// the first eight digits are the date, and the time of day and zone are ignored.
std::optional<date::year_month_day> parse_creation_date(std::string_view text);

}  // namespace kavlo::pdf
