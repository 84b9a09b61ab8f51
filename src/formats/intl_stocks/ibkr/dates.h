// Dates and times as the broker's activity statements print them: "2024-03-15, 10:30:00 EDT"
// (New York wall-clock time), "March 15, 2024" and "2024-03-15".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/time.h"

namespace kavlo::intl_stocks::ibkr {

// A printed date and time becomes its UTC instant as "2024-03-15T14:30:00+00:00"; a printed
// date becomes "2024-03-15". Anything else, and a wall-clock time that New York skips or
// repeats, comes back unchanged.
std::string format_date_iso(std::string_view text);

// A New York wall-clock time in UTC by the United States rules in force since 2007 (standard
// time UTC-5, daylight time UTC-4 from the second Sunday of March to the first Sunday of
// November, both at 02:00): the zone database's answer for those years, used where the machine
// has no zone database. Nothing for a time the clocks skip or repeat.
std::optional<DateTime> new_york_rules_to_utc(date::local_seconds local);

// The instant of a printed date and time; nothing for a date alone or unreadable text.
std::optional<DateTime> parse_datetime(std::string_view text);

// The calendar date of printed text (for a date and time, its UTC date).
std::optional<Date> parse_date(std::string_view text);

}  // namespace kavlo::intl_stocks::ibkr
