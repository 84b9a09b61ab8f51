// The one error type of the core.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/container.h"
#include "base/expected.h"

namespace kavlo {

enum class ErrorKind {
    InvalidFormat,
    Parse,
    PasswordRequired,
    IncorrectPassword,
    Unsupported,
    UnrecognizedFormat,
    FormatNotEnabled,
    SchemaUnsupported,
};

class KavloError {
public:
    static KavloError invalid_format(std::string text) { return {ErrorKind::InvalidFormat, std::move(text)}; }
    static KavloError parse(std::string text) { return {ErrorKind::Parse, std::move(text)}; }
    static KavloError password_required() { return {ErrorKind::PasswordRequired, {}}; }
    static KavloError incorrect_password() { return {ErrorKind::IncorrectPassword, {}}; }
    static KavloError unsupported(std::string text) { return {ErrorKind::Unsupported, std::move(text)}; }
    // `reason`, when given, says why nothing recognised the file and follows the message.
    static KavloError unrecognized_format(Container container, std::optional<std::string> file_name,
                                          std::string reason = {});
    static KavloError format_not_enabled(std::string format_id) {
        return {ErrorKind::FormatNotEnabled, std::move(format_id)};
    }
    static KavloError schema_unsupported(std::string schema, std::string description);

    ErrorKind kind() const { return kind_; }
    // The machine-readable kind that reaches Python ("parse_error", ...).
    std::string_view kind_name() const;
    // The display text, which becomes the Python exception's message.
    std::string message() const;

    // Payload accessors for the variants that carry something beyond text.
    Container container() const { return container_; }
    const std::optional<std::string>& file_name() const { return file_name_; }

private:
    KavloError(ErrorKind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    ErrorKind kind_;
    std::string text_;       // variant text, format id, or schema name
    std::string extra_;      // schema description, or why a file was not recognised
    Container container_ = Container::Unknown;
    std::optional<std::string> file_name_;
};

// A value or the core's error: every fallible core operation returns one.
template <typename T>
using Result = Expected<T, KavloError>;

}  // namespace kavlo
