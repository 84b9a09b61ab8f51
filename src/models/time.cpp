#include "models/time.h"

#include <cstdio>
#include <locale>
#include <sstream>

namespace kavlo {

namespace {

// The date library converts an uninitialised number when "%S" meets no digit (undefined
// behaviour, though the reading then fails). So the text is first read up to each "%S" and
// must go on there with what seconds can start with: a digit or the decimal point.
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

// Reads the whole text into `value`; trailing characters (such as the last two digits of a
// four-digit year read with "%y") make the reading fail.
template <typename T>
bool parse_whole(std::string_view text, const char* pattern, T& value) {
    if (!seconds_can_start(text, pattern)) return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());  // English month names, matched in any letter case
    date::from_stream(in, pattern, value);
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

}  // namespace

std::string format_date(const Date& d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return buffer;
}

std::string format_date_time(const DateTime& t) {
    const auto day = date::floor<date::days>(t);
    const Date d{day};
    const date::hh_mm_ss<std::chrono::seconds> time{t - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "T%02d:%02d:%02dZ", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return format_date(d) + buffer;
}

std::optional<Date> parse_date(std::string_view text, const char* pattern) {
    Date d;
    if (!parse_whole(text, pattern, d) || !d.ok()) return std::nullopt;
    return d;
}

std::optional<date::local_seconds> parse_local_date_time(std::string_view text, const char* pattern) {
    date::local_seconds t;
    if (!parse_whole(text, pattern, t)) return std::nullopt;
    return t;
}

}  // namespace kavlo
