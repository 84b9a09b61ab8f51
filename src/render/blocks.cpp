/*
 * Writes the two blocks that every account shares. The first is the holder's personal fields in a
 * fixed key order. The second is the record's generated-date fields, followed by a list of
 * date-only paths when there is one.
 */
#include "render/blocks.h"

namespace kavlo::render {

void write_person(Writer& w, const PersonDetails& person) {
    w.field("name", person.name);
    w.field("dob", person.dob);
    w.field("mobile", person.mobile);
    w.field("landline", person.landline);
    w.field("address", person.address);
    w.field("email", person.email);
    w.field("pan", person.pan);
    w.field("ckycCompliance", person.ckyc_compliance);
}

void write_record_common(Writer& w, const KavloRecordCommon& record) {
    w.field("generatedDate", record.generated_date);
    w.field("generatedDateDerived", record.generated_date_derived);
    // An empty list writes no dateOnlyPaths key at all, rather than an empty array.
    if (record.date_only_fields.empty()) return;
    w.sink().key("dateOnlyPaths");
    // The sink is given the array's length before any element is written.
    w.sink().begin_array(record.date_only_fields.size());
    for (DateOnlyField field : record.date_only_fields) w.value(date_only_path(field));
    w.sink().end_array();
}

}  // namespace kavlo::render
