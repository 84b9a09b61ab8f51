/*
 * Writes the parse envelope: schema, format, category and institution, then the detection and
 * validation reports, then the model under "data".
 */
#include "render/statement.h"

#include "render/models.h"
#include "render/report.h"

namespace kavlo::render {

std::optional<KavloError> write_statement(Sink& sink, const Statement& statement, Schema schema) {
    const ParsedValue& value = statement.data.value;
    // The check runs before the Writer is built or the sink touched, so a refused rate sheet
    // leaves the sink empty.
    if (schema == Schema::Rebit && std::holds_alternative<RateSheet>(value))
        return KavloError::schema_unsupported("rebit", "reference rate sheet");
    Writer w(sink, schema);
    w.object([&] {
        w.field("schema", schema_name(schema));
        w.field("format", format_id(statement.format));
        w.field("category", category_name(format_category(statement.format)));
        w.field("institution", format_institution(statement.format));
        // The key is written here, so write_detection must write exactly one value for it.
        sink.key("detection");
        write_detection(sink, statement.detection);
        sink.key("validation");
        write_validation(sink, statement.data.validation);
        sink.key("data");
        // The visit picks the write overload that matches the model type held in the variant.
        std::visit([&](const auto& model) { write(w, model); }, value);
    });
    return std::nullopt;
}

}  // namespace kavlo::render
