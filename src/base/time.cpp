#include "base/time.h"

#include <cstdio>
#include <locale>
#include <sstream>

#include "base/date_pattern.h"

namespace kavlo {

namespace {

// Reads the whole text into `value` with the date library; trailing characters (such as the
// last two digits of a four-digit year read with "%y") make the reading fail.
template <typename T>
bool parse_whole(std::string_view text, const char* pattern, T& value) {
    if (!seconds_can_start(text, pattern)) return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());  // English month names, matched in any letter case
    date::from_stream(in, pattern, value);
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

std::optional<Date> existing_date(const date_pattern::Fields& f) {
    const Date d{date::year{f.year}, date::month{static_cast<unsigned>(f.month)}, date::day{static_cast<unsigned>(f.day)}};
    if (!d.ok()) return std::nullopt;
    return d;
}

// Writes `value` as exactly `width` decimal digits ending just before `end`; returns the start.
char* put_digits(char* end, unsigned value, int width) {
    for (int i = 0; i < width; ++i) {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return end;
}

}  // namespace

// Models write a date for every transaction, so the usual ones (years 0-9999, month and day
// below 100) are written digit by digit; others keep printf's layout ("-001-01-01", "10000-...").
std::string format_date(const Date& d) {
    const int year = static_cast<int>(d.year());
    const unsigned month = static_cast<unsigned>(d.month()), day = static_cast<unsigned>(d.day());
    if (year < 0 || year > 9999 || month > 99 || day > 99) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", year, month, day);
        return buffer;
    }
    char buffer[10];  // "yyyy-mm-dd"
    put_digits(buffer + 4, static_cast<unsigned>(year), 4);
    buffer[4] = '-';
    put_digits(buffer + 7, month, 2);
    buffer[7] = '-';
    put_digits(buffer + 10, day, 2);
    return std::string(buffer, sizeof buffer);
}

std::string format_date_time(const DateTime& t) {
    const auto day = date::floor<date::days>(t);
    const date::hh_mm_ss<std::chrono::seconds> time{t - day};
    char buffer[10];  // "Thh:mm:ssZ"
    buffer[0] = 'T';
    put_digits(buffer + 3, static_cast<unsigned>(time.hours().count()), 2);
    buffer[3] = ':';
    put_digits(buffer + 6, static_cast<unsigned>(time.minutes().count()), 2);
    buffer[6] = ':';
    put_digits(buffer + 9, static_cast<unsigned>(time.seconds().count()), 2);
    buffer[9] = 'Z';
    return format_date(Date{day}).append(buffer, sizeof buffer);
}

// The common patterns are read by hand; the library reads what the hand reader is unsure of.
std::optional<Date> parse_date(std::string_view text, const char* pattern) {
    date_pattern::Fields fields;
    switch (date_pattern::read(text, pattern, fields)) {
        case date_pattern::Outcome::Read: return existing_date(fields);
        case date_pattern::Outcome::Refused: return std::nullopt;
        case date_pattern::Outcome::Unsure: break;
    }
    Date d;
    if (!parse_whole(text, pattern, d) || !d.ok()) return std::nullopt;
    return d;
}

std::optional<date::local_seconds> parse_local_date_time(std::string_view text, const char* pattern) {
    date_pattern::Fields fields;
    switch (date_pattern::read(text, pattern, fields)) {
        case date_pattern::Outcome::Read: {
            const std::optional<Date> day = existing_date(fields);
            if (!day || fields.hour > 23 || fields.minute > 59 || fields.second > 59) return std::nullopt;
            return date::local_days{*day} + std::chrono::hours{fields.hour} + std::chrono::minutes{fields.minute} +
                   std::chrono::seconds{fields.second};
        }
        case date_pattern::Outcome::Refused: return std::nullopt;
        case date_pattern::Outcome::Unsure: break;
    }
    date::local_seconds t;
    if (!parse_whole(text, pattern, t)) return std::nullopt;
    return t;
}

bool seconds_can_start(std::string_view text, std::string_view pattern) {
    for (size_t at = pattern.find("%S"); at != std::string_view::npos; at = pattern.find("%S", at + 2)) {
        std::istringstream in{std::string(text)};
        in.imbue(std::locale::classic());
        date::fields<std::chrono::seconds> fields;
        date::from_stream(in, std::string(pattern.substr(0, at)).c_str(), fields);
        int next = in.fail() ? EOF : in.peek();
        if (next != '.' && (next < '0' || next > '9')) return false;
    }
    return true;
}

}  // namespace kavlo
