/*
 * Tests the date helpers. It covers whole-text reading with parse_date and parse_local_date_time,
 * formatting of dates and of UTC instants, and the +05:30 conversions between IST and UTC. It also
 * covers derive_transaction_date, which puts a day and month into the reference year, or the year
 * before when the month comes after the reference month, and falls back to the reference date when
 * no such date exists.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/dates.h"
#include "base/time.h"

namespace kavlo {
namespace {

using date::operator""_y;

// Formats the parsed date, or gives "none" when parsing fails, so cases compare as plain strings.
std::string date_or_none(std::string_view text, const char* pattern) {
    auto d = parse_date(text, pattern);
    return d ? format_date(*d) : "none";
}

TEST(Time, ParseDateReadsTheWholeText) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* expected;
    };
    // A text passes only when all of it is read: leading or trailing spaces, 31 February, 29
    // February in a common year and month 13 all give "none". Month names match in any case and in
    // full.
    const Case cases[] = {
        {"01/04/24", "%d/%m/%y", "2024-04-01"},
        {"01/04/2024", "%d/%m/%y", "none"},  // "20" then leftover "24"
        {"01/04/2024", "%d/%m/%Y", "2024-04-01"},
        {"31-02-2024", "%d-%m-%Y", "none"},
        {"29-02-2024", "%d-%m-%Y", "2024-02-29"},
        {"29-02-2023", "%d-%m-%Y", "none"},
        {"5-jan-2024", "%d-%b-%Y", "2024-01-05"},
        {"05-JANUARY-2024", "%d-%b-%Y", "2024-01-05"},
        {"05-Jan-2024 10:11:12", "%d-%b-%Y %H:%M:%S", "2024-01-05"},
        {"05-Jan-2024", "%d-%b-%Y %H:%M:%S", "none"},
        {"2024-01-05 ", "%Y-%m-%d", "none"},
        {" 2024-01-05", "%Y-%m-%d", "none"},
        {"", "%Y-%m-%d", "none"},
        {"2024-13-01", "%Y-%m-%d", "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(date_or_none(c.text, c.pattern), c.expected) << c.text << " " << c.pattern;
}

TEST(Time, ParseLocalDateTime) {
    auto t = parse_local_date_time("05-Jan-2024 10:11:12", "%d-%b-%Y %H:%M:%S");
    ASSERT_TRUE(t);
    // The local time is formatted as though it were UTC, which shows the fields were read
    // unchanged.
    EXPECT_EQ(format_date_time(DateTime{t->time_since_epoch()}), "2024-01-05T10:11:12Z");
    EXPECT_FALSE(parse_local_date_time("05-Jan-2024 25:11:12", "%d-%b-%Y %H:%M:%S"));
    EXPECT_FALSE(parse_local_date_time("31-Feb-2024 10:11:12", "%d-%b-%Y %H:%M:%S"));
    // Seconds that do not start with a digit end the reading without touching an unread value.
    for (const char* text : {"2024-11-04, 09:45:,00", "2024-11-04, 09:45:", "2024-11-04, 09:45:x0"})
        EXPECT_FALSE(parse_local_date_time(text, "%Y-%m-%d, %H:%M:%S")) << text;
    auto packed = parse_local_date_time("05012024101112", "%d%m%Y%H%M%S");
    ASSERT_TRUE(packed);
    EXPECT_EQ(format_date_time(DateTime{packed->time_since_epoch()}), "2024-01-05T10:11:12Z");
    // A pattern without time fields gives midnight.
    auto midnight = parse_local_date_time("05-01-2024", "%d-%m-%Y");
    ASSERT_TRUE(midnight);
    EXPECT_EQ(format_date_time(DateTime{midnight->time_since_epoch()}), "2024-01-05T00:00:00Z");
}

TEST(Time, Formatting) {
    EXPECT_EQ(format_date(2024_y / 3 / 31), "2024-03-31");
    EXPECT_EQ(format_date(987_y / 1 / 2), "0987-01-02");
    // 1711823400 is midnight of 31 March 2024 in IST.
    EXPECT_EQ(format_date_time(DateTime{std::chrono::seconds{1711823400}}), "2024-03-30T18:30:00Z");
    // Instants before the epoch format as ordinary earlier times.
    EXPECT_EQ(format_date_time(DateTime{std::chrono::seconds{-1}}), "1969-12-31T23:59:59Z");
}

TEST(DateUtils, IstConversions) {
    EXPECT_EQ(format_date_time(ist_midnight(2024_y / 1 / 15)), "2024-01-14T18:30:00Z");
    // 18:30 UTC on 14 January is 00:00 IST on the 15th, five and a half hours ahead.
    EXPECT_EQ(ist_midnight(2024_y / 1 / 15).time_since_epoch().count(), 1705257000);
    auto local = parse_local_date_time("01-04-2024 18:00:00", "%d-%m-%Y %H:%M:%S");
    ASSERT_TRUE(local);
    EXPECT_EQ(format_date_time(ist_to_utc(*local)), "2024-04-01T12:30:00Z");
    EXPECT_EQ(format_date(ist_date(DateTime{std::chrono::seconds{1705257000}})), "2024-01-15");
    // One second before IST midnight still belongs to the previous IST day.
    EXPECT_EQ(format_date(ist_date(DateTime{std::chrono::seconds{1705256999}})), "2024-01-14");
}

TEST(DateUtils, DeriveTransactionDate) {
    struct Case {
        Date reference;
        unsigned day, month;
        const char* expected;
    };
    // Expected instants are IST midnight written in UTC, 18:30 on the day before. December on a
    // January 2024 statement goes to 2023. Day 0 and month 13 form no date, so both give the
    // reference date.
    const Case cases[] = {
        {2024_y / 1 / 10, 28, 12, "2023-12-27T18:30:00Z"},  // December on a January statement
        {2024_y / 3 / 10, 5, 3, "2024-03-04T18:30:00Z"},
        {2023_y / 3 / 15, 29, 2, "2023-03-14T18:30:00Z"},  // no 29 February: the reference
        {2024_y / 3 / 15, 31, 4, "2024-03-14T18:30:00Z"},  // no 31 April 2023: the reference
        {2024_y / 3 / 15, 1, 13, "2024-03-14T18:30:00Z"},
        {2024_y / 3 / 15, 1, 257, "2024-03-14T18:30:00Z"},  // must not wrap to January
        {2024_y / 3 / 15, 0, 1, "2024-03-14T18:30:00Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_date_time(derive_transaction_date(c.reference, c.day, c.month)), c.expected)
            << c.day << "/" << c.month;
}

}  // namespace
}  // namespace kavlo
