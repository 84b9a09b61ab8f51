/*
 * Renders a ValidationReport through a Writer pinned to the kavlo schema, with snake_case keys.
 * row_level holds the failed rows, the checked count and a pass flag. summary_level holds the
 * declared and derived check groups and their own flag. overall follows, then the unreadable keys,
 * but only when some value could not be read.
 */
#include "render/report.h"
#include "render/writer.h"

namespace kavlo::render {

namespace {

// Balances of a failed row are written as exact decimal text.
void write_row_failure(Writer& w, const RowCheckFailure& failure) {
    w.object([&] {
        w.field("narration", failure.narration);
        // The cast picks the uint64_t value overload whatever integer type row_index has.
        w.field("row_index", static_cast<uint64_t>(failure.row_index));
        w.field("expected_balance", failure.expected_balance.to_string());
        w.field("actual_balance", failure.actual_balance.to_string());
        w.field("delta", failure.delta.to_string());
    });
}

void write_check(Writer& w, const SummaryCheck& check) {
    // A derived check has no declared figure, so only declared checks get the "declared" key.
    const bool declared = check.source == SummarySource::Declared;
    w.object([&] {
        w.field("name", check.name);
        w.field("passed", check.passed);
        w.field("source", std::string_view(declared ? "declared" : "derived"));
        w.field("computed", check.computed);
        if (declared) w.field("declared", check.declared);
        w.field("delta", check.delta);
        w.field("note", check.note);
    });
}

void write_group(Writer& w, std::string_view key, const SubSummaryValidation& group) {
    w.sink().key(key);
    w.object([&] {
        w.sink().key("checks");
        w.sink().begin_array(group.checks.size());
        for (const SummaryCheck& check : group.checks) write_check(w, check);
        w.sink().end_array();
        w.field("passed", group.passed);
    });
}

// Only a statement with values that could not be read has these keys.
void write_unreadable(Writer& w, const unreadable::Notes& notes) {
    // The count is written apart from the list of values.
    w.field("unreadable_count", static_cast<uint64_t>(notes.count));
    w.sink().key("unreadable_values");
    w.sink().begin_array(notes.values.size());
    for (const unreadable::Value& value : notes.values) {
        w.object([&] {
            w.field("text", value.text);
            w.field("what", value.what);
        });
    }
    w.sink().end_array();
}

}  // namespace

void write_validation(Sink& sink, const ValidationReport& report) {
    Writer w(sink, Schema::Kavlo);
    w.object([&] {
        sink.key("row_level");
        w.object([&] {
            sink.key("failed_rows");
            sink.begin_array(report.row_level.failed_rows.size());
            for (const RowCheckFailure& failure : report.row_level.failed_rows) write_row_failure(w, failure);
            sink.end_array();
            w.field("checked_rows", static_cast<uint64_t>(report.row_level.checked_rows));
            w.field("passed", report.row_level.passed);
        });
        sink.key("summary_level");
        w.object([&] {
            write_group(w, "declared", report.summary_level.declared);
            write_group(w, "derived", report.summary_level.derived);
            w.field("passed", report.summary_level.passed);
        });
        w.field("overall", validation_status_name(report.overall));
        // A report with a zero count has neither unreadable key.
        if (report.unreadable.count > 0) write_unreadable(w, report.unreadable);
    });
}

}  // namespace kavlo::render
