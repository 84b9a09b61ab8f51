#include "base/dates.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text.h"

namespace kavlo {

namespace {

// An unsigned decimal number with an optional leading "+", as a 32-bit value.
std::optional<uint32_t> read_unsigned(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

std::string two_digits(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02u", value);
    return buffer;
}

// At least two digits; a piece that is not a number becomes "00".
std::string two_digit_number(std::string_view text) { return two_digits(read_unsigned(text).value_or(0)); }

bool all_digits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string month_text(std::string_view month) {
    if (all_digits(month)) return two_digit_number(month);
    static constexpr std::array<std::string_view, 12> kAbbreviations = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string lower = to_lower_ascii(month);
    for (size_t i = 0; i < kAbbreviations.size(); ++i)
        if (lower == kAbbreviations[i]) return two_digits(static_cast<uint32_t>(i + 1));
    return std::string(month);  // a full month name stays for the caller's date reading to refuse
}

// Two-digit years pivot at 50 (50 is 2050, 51 is 1951); other two-character years fall into
// the 2000s; longer or shorter years are kept as written.
std::string year_text(std::string_view year) {
    if (year.size() != 2) return std::string(year);
    const uint32_t yy = read_unsigned(year).value_or(0);
    return (yy > 50 ? "19" : "20") + two_digits(yy);
}

}  // namespace

DateTime ist_to_utc(date::local_seconds ist) { return DateTime{ist.time_since_epoch() - kIstOffset}; }

DateTime ist_midnight(const Date& d) { return DateTime{date::sys_days{d}} - kIstOffset; }

Date ist_date(const DateTime& t) { return Date{date::floor<date::days>(t + kIstOffset)}; }

DateTime derive_transaction_date(const Date& reference, unsigned day, unsigned month) {
    // date::month and date::day keep only a byte, so out-of-range numbers are refused before
    // they could wrap into a real date.
    if (day < 1 || day > 31 || month < 1 || month > 12) return ist_midnight(reference);
    int year = static_cast<int>(reference.year());
    if (static_cast<unsigned>(reference.month()) < month) --year;
    const Date built{date::year{year}, date::month{month}, date::day{day}};
    return ist_midnight(built.ok() ? built : reference);
}

std::optional<Date> parse_indian_date(std::string_view text, TimeAfterDate time) {
    const std::vector<std::string_view> words = split_whitespace(text);
    if (words.empty() || (words.size() > 1 && time == TimeAfterDate::Refused)) return std::nullopt;
    const std::string_view date_part = words[0];
    const char separator = date_part.find('/') != std::string_view::npos ? '/' : '-';
    const std::vector<std::string_view> pieces = split(date_part, separator);
    if (pieces.size() != 3) return std::nullopt;
    // Written year first, the pieces go through the same reading as any "%Y-%m-%d" text.
    const std::string year_first = year_text(pieces[2]) + "-" + month_text(pieces[1]) + "-" + two_digit_number(pieces[0]);
    return parse_date(year_first, "%Y-%m-%d");
}

}  // namespace kavlo
