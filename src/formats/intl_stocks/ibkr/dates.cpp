#include "formats/intl_stocks/ibkr/dates.h"

#include <cstdio>

#include <date/tz.h>

#include "base/rfc3339.h"

namespace kavlo::intl_stocks::ibkr {

namespace {

// Every non-overlapping occurrence, left to right, in one pass.
std::string without(std::string_view text, std::string_view part) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part)) {
        out.append(text.substr(0, at));
        text.remove_prefix(at + part.size());
    }
    out.append(text);
    return out;
}

// The zone suffixes only repeat what the New York zone rules already say.
std::string without_zone_suffixes(std::string_view text) { return without(without(text, " EDT"), " EST"); }

template <class Zone>
std::optional<DateTime> to_utc(const Zone& zone, date::local_seconds local) {
    const date::local_info info = zone.get_info(local);
    if (info.result != date::local_info::unique) return std::nullopt;
    return DateTime{local.time_since_epoch()} - info.first.offset;
}

// The UTC instant of a New York wall-clock time; nothing when the clocks skip or repeat that
// time. The system's zone database answers; a machine without one (a slim container) gets the
// rules in force since 2007 rather than losing every trade time.
std::optional<DateTime> new_york_to_utc(date::local_seconds local) {
    try {
        return to_utc(*date::locate_zone("America/New_York"), local);
    } catch (...) {
        return new_york_rules_to_utc(local);
    }
}

// RFC 3339 with the offset written out: "2024-03-15T14:30:00+00:00".
std::string format_utc_offset_form(const DateTime& t) {
    const auto day = date::floor<date::days>(t);
    const date::hh_mm_ss<std::chrono::seconds> time{t - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "T%02d:%02d:%02d+00:00", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return format_date(Date{day}) + buffer;
}

}  // namespace

std::optional<DateTime> new_york_rules_to_utc(date::local_seconds local) {
    constexpr std::chrono::hours kHour{1};
    const date::year year = date::year_month_day{date::floor<date::days>(local)}.year();
    // Clocks go from 02:00 to 03:00 on the spring day, and from 02:00 back to 01:00 in autumn.
    const date::local_seconds spring = date::local_days{year / date::March / date::Sunday[2]} + 2 * kHour;
    const date::local_seconds autumn = date::local_days{year / date::November / date::Sunday[1]} + 2 * kHour;
    if ((local >= spring && local < spring + kHour) || (local >= autumn - kHour && local < autumn)) {
        return std::nullopt;
    }
    const bool daylight = local >= spring + kHour && local < autumn - kHour;
    return DateTime{local.time_since_epoch()} + (daylight ? 4 : 5) * kHour;
}

std::string format_date_iso(std::string_view text) {
    const std::string bare = without_zone_suffixes(text);
    if (auto local = parse_local_date_time(bare, "%Y-%m-%d, %H:%M:%S")) {
        if (auto utc = new_york_to_utc(*local)) return format_utc_offset_form(*utc);
        return std::string(text);
    }
    for (const char* pattern : {"%B %d, %Y", "%Y-%m-%d"}) {
        if (auto d = kavlo::parse_date(bare, pattern)) return format_date(*d);
    }
    return std::string(text);
}

std::optional<DateTime> parse_datetime(std::string_view text) { return parse_rfc3339(format_date_iso(text)); }

std::optional<Date> parse_date(std::string_view text) {
    const std::string iso = format_date_iso(text);
    if (iso.size() < 10) return std::nullopt;
    return kavlo::parse_date(std::string_view(iso).substr(0, 10), "%Y-%m-%d");
}

}  // namespace kavlo::intl_stocks::ibkr
