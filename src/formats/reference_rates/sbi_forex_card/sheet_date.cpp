/*
 * Reads the day and time a forex card rate sheet is for from its cells. `labelled` fetches the
 * text printed beside DATE or TIME. `read_time` turns an hour, a minute and an optional A or P
 * into seconds after midnight. `read_date` reads a day and month in either order and settles which
 * order applies. `sheet_date` runs both; a missing or unreadable time only leaves the time empty,
 * while any date failure fails the whole call.
 */
#include "formats/reference_rates/sbi_forex_card/sheet_date.h"

#include <string>

#include <re2/re2.h>

#include "base/text.h"
#include "formats/reference_rates/sbi_forex_card/page_text.h"

namespace kavlo::reference_rates::sbi_forex_card {

namespace {

std::optional<std::chrono::seconds> read_time(const std::vector<Cell>& cells) {
    std::optional<std::string> value = labelled(cells, "TIME");
    if (!value) return std::nullopt;
    static const RE2 kTime(R"((\d{1,2})[:.](\d{2})\s*(?:([AP])\.?M\.?)?)");
    int hour = 0, minute = 0;
    std::string meridiem;
    if (!RE2::PartialMatch(to_upper(*value), kTime, &hour, &minute, &meridiem)) return std::nullopt;
    // A meridiem maps 12 to the half-day's start: "12:30 PM" gives 12 % 12 + 12 = 12, "12:05 AM"
    // gives 0, and "1:15 PM" gives 13.
    if (meridiem == "P") hour = hour % 12 + 12;
    if (meridiem == "A") hour = hour % 12;
    // The range check runs after the meridiem is applied, so a 24-hour text like "25:00" or "9:75"
    // is rejected here.
    if (minute >= 60 || hour >= 24) return std::nullopt;
    return std::chrono::seconds{hour * 3600 + minute * 60};
}

std::optional<Date> real_day(int year, unsigned month, unsigned day) {
    Date d{date::year{year}, date::month{month}, date::day{day}};
    // ok() is false for a month above 12 or a day past the month's end, so 31/04 or 29/02 of a
    // non-leap year yields nothing.
    if (!d.ok()) return std::nullopt;
    return d;
}

Result<Date> read_date(const std::vector<Cell>& cells, const std::optional<Date>& creation_date) {
    std::optional<std::string> value = labelled(cells, "DATE");
    if (!value) return KavloError::parse("SBI forex card rate sheet prints no date");
    std::string printed(trim(*value));
    static const RE2 kDate(R"(^(\d{1,2})([-/.])(\d{1,2})([-/.])(\d{2}|\d{4})$)");
    unsigned a = 0, b = 0;
    std::string separator, second_separator, year_text;
    if (!RE2::FullMatch(printed, kDate, &a, &separator, &b, &second_separator, &year_text) ||
        separator != second_separator)
        return KavloError::parse("SBI forex card rate sheet prints an unreadable date");
    // At most four digits, so the year always fits; a two-digit year is in this century.
    int year = std::stoi(year_text) + (year_text.size() == 2 ? 2000 : 0);

    // "05/07/2024" gives day_first 5 July and month_first 7 May, both real; "13/07/2024" leaves
    // month_first empty because month 13 is not ok(), so it reads as 13 July.
    std::optional<Date> day_first = real_day(year, b, a);
    std::optional<Date> month_first = real_day(year, a, b);
    if (!day_first && !month_first)
        return KavloError::parse("SBI forex card rate sheet prints a date that is not a real day");
    if (!month_first) return *day_first;
    if (!day_first) return *month_first;
    // A day equal to its month, like "07/07/24", reads the same either way and needs no tie-break.
    if (*day_first == *month_first) return *day_first;
    if (creation_date && (*creation_date == *day_first || *creation_date == *month_first)) return *creation_date;
    // Only a hyphen defaults to day first; a slash or dot with two real readings falls through to
    // the error.
    if (separator == "-") return *day_first;
    return KavloError::parse("SBI forex card rate sheet prints '" + printed + "', which is " +
                             format_date(*day_first) + " or " + format_date(*month_first) +
                             " and nothing in the file says which");
}

}  // namespace

Result<SheetDate> sheet_date(const std::vector<Cell>& cells, const std::optional<Date>& creation_date) {
    // The time is read first but never fails the sheet; the date does.
    std::optional<std::chrono::seconds> time = read_time(cells);
    Result<Date> day = read_date(cells, creation_date);
    if (!day) return day.error();
    return SheetDate{*day, time};
}

}  // namespace kavlo::reference_rates::sbi_forex_card
