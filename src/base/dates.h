// Indian Standard Time (UTC+05:30, no daylight saving) conversions and the day-first dates
// Indian statements print, shared by every reader.
#pragma once

#include <optional>
#include <string_view>

#include "base/time.h"

namespace kavlo {

// A wall-clock time read as IST, as the same instant in UTC (19800 seconds earlier).
DateTime ist_to_utc(date::local_seconds ist);
// 00:00 IST on the date, i.e. 18:30 UTC on the previous day.
DateTime ist_midnight(const Date& d);
// The calendar date in IST of a UTC instant.
Date ist_date(const DateTime& t);
// For statements that print dates without a year: the year comes from the reference date
// (less one when the month lies after the reference month); a date that does not exist falls
// back to the reference date. Returns midnight IST of the result.
DateTime derive_transaction_date(const Date& reference, unsigned day, unsigned month);

// A day-first date ("05/01/2024", "5-Jan-24", "31-DEC-99"): two-digit years pivot at 50 (50 is
// 2050, 51 is 1951), months are numbers or English abbreviations. A time after the date ("01/02/2024
// 10:15") is refused unless `time` says it may follow, and is then ignored.
enum class TimeAfterDate { Refused, Ignored };
std::optional<Date> parse_indian_date(std::string_view text, TimeAfterDate time = TimeAfterDate::Refused);

}  // namespace kavlo
