/*
 * Turns each decode error kind into the public error; NotRecognised gets a fixed message, as it
 * carries no text.
 */
#include "decode/decode_error.h"

namespace kavlo {

KavloError DecodeError::to_kavlo_error() const {
    switch (kind) {
        case Kind::Open: return KavloError::invalid_format(text);
        case Kind::Extract: return KavloError::parse(text);
        case Kind::PasswordRequired: return KavloError::password_required();
        case Kind::IncorrectPassword: return KavloError::incorrect_password();
        case Kind::NotRecognised: return KavloError::invalid_format("Failed to open workbook: Cannot detect file format");
    }
    // Reached only for a kind outside the enumerators, which then reads as a parse error.
    return KavloError::parse(text);
}

}  // namespace kavlo
