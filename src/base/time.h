// Calendar dates and UTC instants as the models store them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <date/date.h>

namespace kavlo {

using Date = date::year_month_day;
using DateTime = date::sys_seconds;  // a UTC instant, whole seconds

constexpr std::chrono::seconds kIstOffset{19800};

// "%Y-%m-%d".
std::string format_date(const Date& d);
// RFC 3339 with a "Z" suffix: "2024-03-30T18:30:00Z".
std::string format_date_time(const DateTime& t);

// Reads text in full with a strftime-style pattern (English month names); nothing when the
// text does not fit or the date does not exist.
std::optional<Date> parse_date(std::string_view text, const char* pattern);
std::optional<date::local_seconds> parse_local_date_time(std::string_view text, const char* pattern);

// Whether the text, read with the pattern up to each "%S", goes on there with a digit or a
// decimal point. The date library converts an uninitialised number when "%S" meets anything
// else (undefined behaviour, though the reading then fails), so no text failing this is handed
// to it.
bool seconds_can_start(std::string_view text, std::string_view pattern);

}  // namespace kavlo
