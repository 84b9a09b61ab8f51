#include "models/schema.h"

#include <algorithm>

#include "models/date_utils.h"
#include "models/time.h"
#include "text.h"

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

std::optional<Date> read_whole_date(std::string_view text) {
    Cursor in(text);
    auto d = read_date(in);
    if (!d || !in.at_end()) return std::nullopt;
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

// Dates and date-times start with a four-digit year; this skips most texts at once.
bool may_be_date(const std::string& text) {
    return text.size() >= 8 && text[0] >= '0' && text[0] <= '9' && text[4] == '-';
}

bool is_date_only_path(const std::vector<std::string>& date_only_paths, const std::string& path) {
    return std::find(date_only_paths.begin(), date_only_paths.end(), path) != date_only_paths.end();
}

// `path` is one buffer shared by the whole walk: each level appends its key and cuts it off again.
void rebit_walk(Json& value, const std::vector<std::string>& date_only_paths, std::string& path) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (!may_be_date(text) || !is_date_only_path(date_only_paths, path)) return;
        if (auto t = read_date_time(text)) value = format_date(ist_date(*t));
    } else if (value.is_array()) {
        for (Json& element : value) rebit_walk(element, date_only_paths, path);
    } else if (value.is_object()) {
        value.erase("kavlo");
        const size_t length = path.size();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (length > 0) path += '.';
            path += it.key();
            rebit_walk(it.value(), date_only_paths, path);
            path.resize(length);
        }
    }
}

}  // namespace

Schema schema_from_name(const std::optional<std::string_view>& name) {
    return name && equals_ignore_ascii_case(*name, "rebit") ? Schema::Rebit : Schema::Kavlo;
}

std::string_view schema_name(Schema schema) { return schema == Schema::Rebit ? "rebit" : "kavlo"; }

void transform_to_rebit(Json& value, const std::vector<std::string>& date_only_paths, const std::string& path) {
    std::string buffer = path;
    rebit_walk(value, date_only_paths, buffer);
}

void transform_to_kavlo(Json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (!may_be_date(text)) return;
        if (auto d = read_whole_date(text)) {
            value = ist_midnight(*d).time_since_epoch().count();
        } else if (auto t = read_date_time(text)) {
            value = t->time_since_epoch().count();
        }
    } else if (value.is_structured()) {
        for (Json& child : value) transform_to_kavlo(child);
    }
}

std::optional<DateTime> parse_rfc3339(std::string_view text) { return read_date_time(text); }

Json render(Json model, Schema schema, const std::vector<std::string>& date_only_paths) {
    if (schema == Schema::Rebit) transform_to_rebit(model, date_only_paths);
    else transform_to_kavlo(model);
    return model;
}

}  // namespace kavlo
