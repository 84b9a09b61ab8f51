/*
 * Turns a PDF date string into a calendar day, keeping only the year, month and day digits.
 */
#include "decode/pdf/creation_date.h"

#include "base/utf8.h"

namespace kavlo::pdf {

namespace {

// Callers pass only digit characters; this function doesn't check them.
int digits_value(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

std::optional<date::year_month_day> parse_creation_date(std::string_view text) {
    if (!utf8::is_valid(text)) return std::nullopt;
    while (text.starts_with("D:")) text.remove_prefix(2);
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // YYYYMMDD needs eight digits, so fewer digits, or a non-digit before the eighth, gives no
    // date.
    if (digits < 8) return std::nullopt;
    date::year_month_day ymd{date::year{digits_value(text.substr(0, 4))},
                             date::month{static_cast<unsigned>(digits_value(text.substr(4, 2)))},
                             date::day{static_cast<unsigned>(digits_value(text.substr(6, 2)))}};
    // This rejects impossible days, such as month 13 or day 31 in a 30-day month.
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

}  // namespace kavlo::pdf
