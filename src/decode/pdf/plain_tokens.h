// The plain tokens of a content stream, read straight from its bytes. Nearly every token a
// page's content holds is one of a few forms whose reading the PDF syntax fixes outright: a
// plain number, an operator, a name without escapes, a string without escapes or carriage
// returns, an even run of hex digits, and the brackets of arrays and dictionaries. Anything
// else (comments, escapes, odd bytes, inline images) is left to qpdf's tokenizer, which stays
// the authority on content syntax; the fast path only saves building its token objects.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kavlo::pdf {

struct PlainToken {
    enum class Kind { Integer, Real, Name, String, HexString, Word, True, False, Null, ArrayOpen, ArrayClose, DictOpen, DictClose };
    Kind kind;
    // Integer, Real, Word: the token; Name: with its slash; String: the bytes between the
    // parentheses; HexString: the hex digits between the angle brackets.
    std::string_view text;
    size_t end = 0;  // the offset after the token
};

// The offset of the first byte at or after `pos` that is not plain white space (space, tab,
// line feed, carriage return, form feed).
size_t skip_plain_space(std::string_view data, size_t pos);

// The token that starts at `pos`, when it is one of the plain forms and ends where any reader
// of PDF syntax ends it; nothing otherwise.
std::optional<PlainToken> plain_token(std::string_view data, size_t pos);

}  // namespace kavlo::pdf
