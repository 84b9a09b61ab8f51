#include "models/date_utils.h"

namespace kavlo {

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

}  // namespace kavlo
