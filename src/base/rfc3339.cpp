#include "base/rfc3339.h"

#include <algorithm>
#include <chrono>

namespace kavlo {

namespace {

// A left-to-right reader over a date or date-time text.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ == text_.size(); }
    bool take(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
        return false;
    }
    bool take_any(std::string_view choices) {
        if (pos_ < text_.size() && choices.find(text_[pos_]) != std::string_view::npos) return ++pos_, true;
        return false;
    }
    // Between `min` and `max` decimal digits, as a number.
    std::optional<int> number(size_t min, size_t max) {
        int value = 0;
        size_t count = 0;
        while (count < max && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_++] - '0');
            ++count;
        }
        if (count < min) return std::nullopt;
        return value;
    }
    void skip_digits() {
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// "%Y-%m-%d" with a four-digit year and one- or two-digit month and day.
std::optional<Date> read_date(Cursor& in) {
    auto year = in.number(4, 4);
    if (!year || !in.take('-')) return std::nullopt;
    auto month = in.number(1, 2);
    if (!month || !in.take('-')) return std::nullopt;
    auto day = in.number(1, 2);
    if (!day) return std::nullopt;
    const Date d{date::year{*year}, date::month{static_cast<unsigned>(*month)}, date::day{static_cast<unsigned>(*day)}};
    if (!d.ok()) return std::nullopt;
    return d;
}

// The offset east of UTC: "Z", "z" or "+hh:mm"/"-hh:mm".
std::optional<std::chrono::seconds> read_offset(Cursor& in) {
    if (in.take_any("Zz")) return std::chrono::seconds{0};
    const bool west = in.take('-');
    if (!west && !in.take('+')) return std::nullopt;
    auto hours = in.number(2, 2);
    if (!hours || *hours > 23 || !in.take(':')) return std::nullopt;
    auto minutes = in.number(2, 2);
    if (!minutes || *minutes > 59) return std::nullopt;
    const std::chrono::seconds offset{*hours * 3600 + *minutes * 60};
    return west ? -offset : offset;
}

// An RFC 3339 date-time: "T", "t" or a space between date and time, an optional fraction
// (dropped: the instant is floored to the earlier whole second, before 1970 too), and "Z",
// "z" or a numeric offset. A leap second (:60) reads as :59, the earlier second.
std::optional<DateTime> read_date_time(std::string_view text) {
    Cursor in(text);
    auto d = read_date(in);
    if (!d || !in.take_any("Tt ")) return std::nullopt;
    auto hour = in.number(2, 2);
    if (!hour || *hour > 23 || !in.take(':')) return std::nullopt;
    auto minute = in.number(2, 2);
    if (!minute || *minute > 59 || !in.take(':')) return std::nullopt;
    auto second = in.number(2, 2);
    if (!second || *second > 60) return std::nullopt;
    if (in.take('.')) {
        if (!in.number(1, 1)) return std::nullopt;
        in.skip_digits();
    }
    auto offset = read_offset(in);
    if (!offset || !in.at_end()) return std::nullopt;
    const std::chrono::seconds time_of_day{*hour * 3600 + *minute * 60 + std::min(*second, 59)};
    return DateTime{date::sys_days{*d}} + time_of_day - *offset;
}

}  // namespace

std::optional<DateTime> parse_rfc3339(std::string_view text) { return read_date_time(text); }

}  // namespace kavlo
