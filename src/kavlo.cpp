/*
 * Implements the public API. `core::parse` decodes the bytes, resolves the format, runs that
 * format's reader, rejects a result with nothing read, then adds the unreadable notes and the
 * modified-timestamp fallback. The public `parse` and `detect` translate the Request, run the core
 * through `guarded`, and then return freed heap to the system. `guarded` turns both error results
 * and thrown exceptions into a Failure that also carries the format the file name hints at. The
 * render functions catch what they throw in the same way. The handles use deleters defined here,
 * so the header only needs forward declarations of Statement and Detection.
 */
#include "kavlo.h"

#include <new>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/unreadable.h"
#include "core.h"
#include "decode/decoded.h"
#include "detect/hint.h"
#include "detect/resolve.h"
#include "model/statement_yield.h"
#include "registry/readers.h"
#include "render/report.h"

namespace kavlo {

namespace core {

Result<Statement> parse(const ParseRequest& request) {
    Decoded decoded(request.bytes, request.password, request.limits);
    Result<Detection> detection = resolve(decoded, request);
    if (!detection) return detection.error();
    const Reader* reader = reader_of(detection->format);
    // A resolved format that has no reader registered is reported as not enabled rather than
    // attempted.
    if (!reader) return KavloError::format_not_enabled(std::string(format_id(detection->format)));
    // The collection exists before the reader runs; its contents are taken only once the read has
    // succeeded.
    unreadable::Collection unreadable(request.limits.report);
    Result<Parsed> parsed = reader->parse(decoded, request);
    if (!parsed) return parsed.error();
    // When the caller stated the format, the nothing-read error carries no detection reason;
    // otherwise it explains why that format was chosen.
    const bool stated = detection->confidence == Confidence::Stated;
    if (auto empty = nothing_read_error(*parsed, detection->format,
                                        stated ? std::nullopt : std::optional<std::string_view>(detection->reason)))
        return *empty;
    parsed->validation.add_unreadable(unreadable.take());
    apply_modified_timestamp_fallback(*parsed, request.modified_timestamp);
    return Statement{detection->format, std::move(*detection), std::move(*parsed)};
}

Result<Detection> detect(const ParseRequest& request) {
    Decoded decoded(request.bytes, request.password, request.limits);
    return resolve(decoded, request);
}

}  // namespace core

namespace {

ParseRequest core_request(const Request& request) {
    ParseRequest core;
    core.bytes = request.bytes;
    core.password = request.password;
    core.filename = request.filename;
    core.modified_timestamp = request.modified_timestamp;
    // An identifier that names no format leaves core.format empty, so the format is then worked
    // out as if none were stated.
    if (request.format) core.format = format_from_id(*request.format);
    return core;
}

Failure failure_of(const KavloError& error, const std::optional<std::string>& filename) {
    Failure failure{std::string(error.kind_name()), error.message(), std::nullopt};
    // filename_format is filled only when the file name suggests a format; otherwise it stays
    // empty.
    if (std::optional<Format> hinted = hint::from_filename(filename)) failure.filename_format = format_id(*hinted);
    return failure;
}

// The core reports failures as values; anything thrown past it (memory exhausted, above all)
// still ends the call with an error rather than reaching the interpreter.
template <typename Handle, typename Operation>
std::variant<Handle, Failure> guarded(const Request& request, std::string_view doing, Operation operation) {
    try {
        // Building the core request sits inside the try, so its copies of the password and file
        // name are covered too.
        auto result = operation(core_request(request));
        if (!result) return failure_of(result.error(), request.filename);
        // element_type is Statement or Detection; the core's result is moved into a new heap
        // object owned by the returned handle.
        return Handle(new typename Handle::element_type(std::move(*result)));
    } catch (...) {
        return failure_of_exception(doing, request.filename);
    }
}

}  // namespace

Failure failure_of_exception(std::string_view doing, const std::optional<std::string>& filename) {
    const std::string while_doing = " while " + std::string(doing);
    try {
        // Rethrowing the exception being handled sorts it by type; called with no active
        // exception, throw; ends the program through std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        return failure_of(KavloError::parse("out of memory" + while_doing +
                                            ": the statement needs more memory than this process can have"),
                          filename);
    } catch (const std::length_error&) {
        return failure_of(KavloError::parse("out of memory" + while_doing +
                                            ": the statement asks for a block larger than memory can hold"),
                          filename);
    } catch (const std::exception& e) {
        return failure_of(KavloError::parse("internal failure" + while_doing + ": " + e.what()), filename);
    } catch (...) {
        return failure_of(KavloError::parse("internal failure" + while_doing), filename);
    }
}

void StatementDeleter::operator()(Statement* statement) const { delete statement; }
void DetectionDeleter::operator()(Detection* detection) const { delete detection; }

bool is_format_id(std::string_view id) { return format_from_id(id).has_value(); }

// The document's views (a workbook's grid, a PDF's characters) are freed when the parse ends;
// their memory goes back to the system before the caller builds the result, rather than
// staying with the allocator beside it.
void release_freed_memory() {
#if defined(__GLIBC__)
    // malloc_trim(0) hands free heap pages back to the system; other C libraries skip this.
    malloc_trim(0);
#endif
}

std::variant<ParsedStatement, Failure> parse(const Request& request) {
    auto parsed = guarded<ParsedStatement>(request, "reading the statement",
                                           [](const ParseRequest& core) { return core::parse(core); });
    // Runs on success and failure alike, after `guarded` has already turned any throw into a
    // Failure.
    release_freed_memory();
    return parsed;
}

std::variant<DetectedFormat, Failure> detect(const Request& request) {
    auto detected = guarded<DetectedFormat>(request, "detecting the format",
                                            [](const ParseRequest& core) { return core::detect(core); });
    release_freed_memory();
    return detected;
}

std::optional<Failure> render_statement(const Statement& statement, std::optional<std::string_view> schema, Sink& sink,
                                        const std::optional<std::string>& filename) {
    try {
        if (auto error = render::write_statement(sink, statement, schema_from_name(schema)))
            return failure_of(*error, filename);
        return std::nullopt;
    } catch (...) {
        return failure_of_exception("building the result", filename);
    }
}

std::optional<Failure> render_detection(const Detection& detection, Sink& sink) {
    try {
        render::write_detection(sink, detection);
        return std::nullopt;
    } catch (...) {
        return failure_of_exception("building the result", std::nullopt);
    }
}

std::optional<Failure> render_formats(Sink& sink) {
    try {
        render::write_formats(sink);
        return std::nullopt;
    } catch (...) {
        return failure_of_exception("building the result", std::nullopt);
    }
}

}  // namespace kavlo
