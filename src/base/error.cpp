/*
 * Builds the two KavloError variants that carry more than one text, and turns any error into the
 * kind name and display message that leave the core. unrecognized_format keeps the container, file
 * name and optional reason in their own fields, and message names the container and adds the
 * reason only when there is one. schema_unsupported keeps the schema name as the main text and the
 * description as the extra text, which message joins into one sentence.
 */
#include "base/error.h"

namespace kavlo {

KavloError KavloError::unrecognized_format(Container container, std::optional<std::string> file_name,
                                           std::string reason) {
    // The main text stays empty: this variant's message is built from the container and the
    // reason, never from the text.
    KavloError e(ErrorKind::UnrecognizedFormat, {});
    e.container_ = container;
    e.file_name_ = std::move(file_name);
    e.extra_ = std::move(reason);
    return e;
}

KavloError KavloError::schema_unsupported(std::string schema, std::string description) {
    KavloError e(ErrorKind::SchemaUnsupported, std::move(schema));
    e.extra_ = std::move(description);
    return e;
}

std::string_view KavloError::kind_name() const {
    switch (kind_) {
        case ErrorKind::InvalidFormat: return "invalid_format";
        case ErrorKind::Parse: return "parse_error";
        case ErrorKind::PasswordRequired: return "password_required";
        case ErrorKind::IncorrectPassword: return "incorrect_password";
        case ErrorKind::Unsupported: return "unsupported";
        case ErrorKind::UnrecognizedFormat: return "unrecognized_format";
        case ErrorKind::FormatNotEnabled: return "format_not_enabled";
        case ErrorKind::SchemaUnsupported: return "schema_unsupported";
    }
    // A value outside the listed kinds gets the parse error name here, while message falls back to
    // the bare text.
    return "parse_error";
}

std::string KavloError::message() const {
    switch (kind_) {
        case ErrorKind::InvalidFormat: return "Invalid Format: " + text_;
        case ErrorKind::Parse: return "Parse Error: " + text_;
        case ErrorKind::PasswordRequired: return "Password required to parse this document";
        case ErrorKind::IncorrectPassword: return "Incorrect password provided";
        case ErrorKind::Unsupported: return "Feature not supported: " + text_;
        case ErrorKind::UnrecognizedFormat: {
            std::string text = "Unrecognized statement format (" + std::string(container_name(container_)) + " file)";
            // An empty reason gives, for example, "Unrecognized statement format (X file)" with no
            // colon or trailing text.
            return extra_.empty() ? text : text + ": " + extra_;
        }
        case ErrorKind::FormatNotEnabled: return "Format '" + text_ + "' is not enabled in this build";
        case ErrorKind::SchemaUnsupported: return "The " + text_ + " schema cannot represent a " + extra_;
    }
    return text_;
}

}  // namespace kavlo
