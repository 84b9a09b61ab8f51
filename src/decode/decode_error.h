// The error of opening or reading a document; it becomes a KavloError where a reader meets it.
#pragma once

#include <string>

#include "base/error.h"

namespace kavlo {

struct DecodeError {
    // NotRecognised: a reader of one kind of document does not recognise the bytes, and the
    // next reader may; it never leaves the opening of a document.
    enum class Kind { Open, Extract, PasswordRequired, IncorrectPassword, NotRecognised };
    Kind kind = Kind::Open;
    std::string text;  // Open and Extract only; carries its own prefix

    static DecodeError open(std::string text) { return {Kind::Open, std::move(text)}; }
    static DecodeError extract(std::string text) { return {Kind::Extract, std::move(text)}; }
    static DecodeError password_required() { return {Kind::PasswordRequired, {}}; }
    static DecodeError incorrect_password() { return {Kind::IncorrectPassword, {}}; }
    static DecodeError not_recognised() { return {Kind::NotRecognised, {}}; }

    bool recognised() const { return kind != Kind::NotRecognised; }

    // Open becomes invalid_format, Extract parse_error; the password errors keep their kind.
    KavloError to_kavlo_error() const;
};

}  // namespace kavlo
