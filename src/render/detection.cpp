/*
 * Writes a detection result as one object. It holds the file's name, size and modification time,
 * then every candidate with its reason, format identifier and strength, then the chosen format,
 * its container, the confidence and any filename hint. It builds its own Writer over the given
 * sink using the Kavlo schema.
 */
#include "render/report.h"
#include "render/writer.h"

namespace kavlo::render {

namespace {

void write_candidate(Writer& w, const Candidate& candidate) {
    w.object([&] {
        w.field("reason", candidate.reason);
        w.field("format", format_id(candidate.format));
        w.field("strength", strength_name(candidate.strength));
    });
}

}  // namespace

void write_detection(Sink& sink, const Detection& detection) {
    Writer w(sink, Schema::Kavlo);
    w.object([&] {
        sink.key("file");
        w.object([&] {
            // The name and the modification time may be absent; field_or_null is used for both.
            w.field_or_null("name", detection.file.name);
            w.field("size", detection.file.size);
            w.field_or_null("modified_timestamp", detection.file.modified_timestamp);
        });
        sink.key("candidates");
        sink.begin_array(detection.candidates.size());
        // Candidates are written in the order the detection holds them.
        for (const Candidate& candidate : detection.candidates) write_candidate(w, candidate);
        sink.end_array();
        w.field("reason", detection.reason);
        w.field("confidence", confidence_name(detection.confidence));
        w.field("container", container_name(detection.container));
        w.field("format", format_id(detection.format));
        // The hint is stored as a Format but is written as its identifier, or through
        // field_or_null when there is no hint.
        std::optional<std::string_view> hint;
        if (detection.filename_hint) hint = format_id(*detection.filename_hint);
        w.field_or_null("filename_hint", hint);
    });
}

}  // namespace kavlo::render
