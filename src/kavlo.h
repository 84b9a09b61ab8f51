// The public API behind the Python module: the only header the binding sees. Parsing runs
// without touching Python; its result is then rendered into a Sink the caller provides.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/sink.h"

namespace kavlo {

inline constexpr std::string_view kVersion = "0.8.1";

// One call's input. It borrows the caller's bytes.
struct Request {
    std::span<const uint8_t> bytes;
    std::optional<std::string> password;
    std::optional<std::string> filename;
    std::optional<int64_t> modified_timestamp;
    std::optional<std::string> format;  // a caller-stated format identifier (parse only)
};

// Why a call failed: the kind and message of the error, and the format the file name suggests.
struct Failure {
    std::string kind;
    std::string message;
    std::optional<std::string> filename_format;
};

struct Statement;
struct Detection;
struct StatementDeleter {
    void operator()(Statement* statement) const;
};
struct DetectionDeleter {
    void operator()(Detection* detection) const;
};
using ParsedStatement = std::unique_ptr<Statement, StatementDeleter>;
using DetectedFormat = std::unique_ptr<Detection, DetectionDeleter>;

// Whether the text is one of the format identifiers (exact, case-sensitive).
bool is_format_id(std::string_view id);

// Reads a statement, working out what it is unless the request states it. None of these throws.
std::variant<ParsedStatement, Failure> parse(const Request& request);
// Works out what a file is without reading the statement. Never throws.
std::variant<DetectedFormat, Failure> detect(const Request& request);

// Writes the statement's envelope in the named schema ("rebit" in any letter case, or kavlo
// for anything else); a schema that cannot represent it is a failure and writes nothing.
std::optional<Failure> render_statement(const Statement& statement, std::optional<std::string_view> schema, Sink& sink,
                                        const std::optional<std::string>& filename);
std::optional<Failure> render_detection(const Detection& detection, Sink& sink);
// The registry rows in published order.
std::optional<Failure> render_formats(Sink& sink);
// Every function above reports what is thrown inside it (memory running out, above all) as a
// failure; so does the binding for what its own code throws, through this, called from a catch
// block: the failure names memory running out and what the call was `doing`.
Failure failure_of_exception(std::string_view doing, const std::optional<std::string>& filename);

}  // namespace kavlo
