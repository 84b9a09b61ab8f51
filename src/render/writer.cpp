/*
 * Schema-dependent Writer members: dates and date-times become Unix seconds in the kavlo schema,
 * and text in the rebit schema.
 */
#include "render/writer.h"

#include "base/dates.h"

namespace kavlo::render {

void Writer::value(const Date& day) {
    // A Date has no time of day, so it is written as the instant of its midnight in IST.
    if (schema_ == Schema::Kavlo) sink_.integer(ist_midnight(day).time_since_epoch().count());
    else sink_.text(format_date(day));
}

void Writer::value(const DateTime& instant) {
    if (schema_ == Schema::Kavlo) sink_.integer(instant.time_since_epoch().count());
    else sink_.text(format_date_time(instant));
}

void Writer::field(std::string_view key, const std::optional<DateTime>& instant, DateOnlyField marker) {
    if (!instant) return;
    // The IST day replaces the full time only in the rebit schema, only after set_date_only_fields
    // has supplied a record, and only when that record marks this field; otherwise the full
    // date-time is written.
    if (schema_ == Schema::Rebit && date_only_ && date_only_->is_date_only(marker)) field(key, ist_date(*instant));
    else field(key, *instant);
}

}  // namespace kavlo::render
