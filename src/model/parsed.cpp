/*
 * Fills a missing generated date on any account model from the file's modification time.
 * `apply_modified_timestamp_fallback` visits the parsed variant and skips rate sheets. It leaves
 * an existing generated date alone and converts the Unix seconds through `instant_of`. That
 * conversion splits the timestamp into days and seconds and rejects days outside the date
 * library's year range.
 */
#include "model/parsed.h"

namespace kavlo {

namespace {

// The instant, when it lies within the calendar the date library covers (years -32767 to 32767).
std::optional<DateTime> instant_of(int64_t modified_timestamp) {
    // Floor division keeps instants before 1970 on the right day.
    int64_t days = modified_timestamp / 86400;
    // C++ division truncates toward zero, so a negative remainder is moved into the previous day.
    // For example, -1 gives days 0 and seconds -1, which become day -1 and second 86399: the last
    // second of 31 December 1969.
    int64_t seconds = modified_timestamp % 86400;
    if (seconds < 0) {
        seconds += 86400;
        days -= 1;
    }
    // Day counts since 1970 of the first and last days the library can represent, computed at
    // compile time.
    constexpr int64_t kFirstDay = date::sys_days{date::year::min() / 1 / 1}.time_since_epoch().count();
    constexpr int64_t kLastDay = date::sys_days{date::year::max() / 12 / 31}.time_since_epoch().count();
    if (days < kFirstDay || days > kLastDay) return std::nullopt;
    return DateTime{date::sys_days{date::days{days}}} + std::chrono::seconds{seconds};
}

}  // namespace

void apply_modified_timestamp_fallback(Parsed& parsed, std::optional<int64_t> modified_timestamp) {
    std::visit(
        [&](auto& value) {
            // RateSheet has no kavlo record, so this branch is compiled out for it.
            if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, RateSheet>) {
                const KavloRecordCommon* record = kavlo_common(value);
                // An existing generated date always wins, and a missing timestamp changes nothing.
                if ((record && record->generated_date) || !modified_timestamp) return;
                const std::optional<DateTime> instant = instant_of(*modified_timestamp);
                if (!instant) return;
                // The record is created only after the instant proves valid, so an out-of-range
                // timestamp leaves an account without an extension record.
                KavloRecordCommon& target = ensure_kavlo_common(value);
                target.generated_date = instant;
                // Unlike set_derived_generated_date, this does not list the field as date-only,
                // because the instant carries a time of day.
                target.generated_date_derived = true;
            }
        },
        parsed.value);
}

}  // namespace kavlo
