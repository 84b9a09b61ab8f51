/*
 * Writes the format registry as one array, with one object per row that formats() returns, in that
 * order. The keys are snake_case, and the Writer is fixed to the kavlo schema.
 */
#include "registry/registry.h"
#include "render/report.h"
#include "render/writer.h"

namespace kavlo::render {

namespace {

void write_row(Writer& w, const FormatInfo& row) {
    w.object([&] {
        w.field("id", row.id());
        w.field("category", category_name(row.category()));
        w.field("institution", row.institution());
        w.field("extension", row.extension);
        w.field("password_protected", row.password_protected);
        w.field("download_url", row.download_url);
        w.field("download_path", row.download_path);
        w.sink().key("containers");
        // The array is opened by hand because each container is first turned into text through
        // container_name.
        w.sink().begin_array(row.containers.size());
        for (Container container : row.containers) w.value(container_name(container));
        w.sink().end_array();
        w.field("enabled", row.enabled());
    });
}

}  // namespace

void write_formats(Sink& sink) {
    Writer w(sink, Schema::Kavlo);
    const std::vector<const FormatInfo*> rows = formats();
    sink.begin_array(rows.size());
    for (const FormatInfo* row : rows) write_row(w, *row);
    sink.end_array();
}

}  // namespace kavlo::render
