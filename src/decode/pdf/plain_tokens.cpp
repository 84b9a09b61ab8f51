/*
 * Reads one token at an offset, choosing a reader by its first byte, and gives its kind, its text
 * as a view into the data, and the offset after it. Each reader gives nothing for a form it does
 * not fully handle, such as an escape, a bad ending or an unclosed bracket, so the caller can hand
 * that spot to the full tokenizer instead.
 */
#include "decode/pdf/plain_tokens.h"

namespace kavlo::pdf {

namespace {

using Kind = PlainToken::Kind;

bool is_plain_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_delimiter(char c) {
    switch (c) {
        case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
            return true;
        default:
            return false;
    }
}

// Whether a token that stops before `pos` surely ends there: at plain white space, a
// delimiter or the end of the data. Other bytes (NUL, vertical tab, ...) are left to qpdf.
bool ends_at(std::string_view data, size_t pos) {
    // Literal and hex strings close on their own bracket and skip this check.
    return pos == data.size() || is_plain_space(data[pos]) || is_delimiter(data[pos]);
}

std::optional<PlainToken> ending(Kind kind, std::string_view data, size_t start, size_t end) {
    if (!ends_at(data, end)) return std::nullopt;
    return PlainToken{kind, data.substr(start, end - start), end};
}

size_t digits_from(std::string_view data, size_t pos) {
    while (pos < data.size() && is_digit(data[pos])) ++pos;
    return pos;
}

// [+-]digits, [+-]digits.digits or [+-].digits.
std::optional<PlainToken> number(std::string_view data, size_t start) {
    size_t pos = start;
    if (data[pos] == '+' || data[pos] == '-') ++pos;
    const size_t whole_end = digits_from(data, pos);
    // With no dot after the digits the token is an integer, which needs at least one digit, so a
    // lone sign gives nothing. The size check comes first so the end of the data is never indexed.
    if (whole_end == data.size() || data[whole_end] != '.') {
        if (whole_end == pos) return std::nullopt;
        return ending(Kind::Integer, data, start, whole_end);
    }
    const size_t fraction_end = digits_from(data, whole_end + 1);
    // A dot must be followed by digits: '-.5' is a real, but '5.' and a lone '.' give nothing, and
    // '1.2.3' fails the ending check at its second dot.
    if (fraction_end == whole_end + 1) return std::nullopt;
    return ending(Kind::Real, data, start, fraction_end);
}

// A letter, quote or asterisk, then letters, digits, quotes and asterisks.
std::optional<PlainToken> word(std::string_view data, size_t start) {
    const auto word_byte = [](char c) { return is_letter(c) || c == '*' || c == '\'' || c == '"'; };
    // plain_token has already checked the first byte, so the scan starts after it; digits are
    // accepted only from the second byte on, as in d0.
    size_t pos = start + 1;
    while (pos < data.size() && (word_byte(data[pos]) || is_digit(data[pos]))) ++pos;
    std::optional<PlainToken> token = ending(Kind::Word, data, start, pos);
    if (!token) return token;
    // Only an exact match changes the kind, so 'nulls' stays a word.
    if (token->text == "true") token->kind = Kind::True;
    if (token->text == "false") token->kind = Kind::False;
    if (token->text == "null") token->kind = Kind::Null;
    return token;
}

// A slash and at least one letter, digit or one of . _ + -.
std::optional<PlainToken> name(std::string_view data, size_t start) {
    const auto name_byte = [](char c) { return is_letter(c) || is_digit(c) || c == '.' || c == '_' || c == '+' || c == '-'; };
    size_t pos = start + 1;
    while (pos < data.size() && name_byte(data[pos])) ++pos;
    // A bare slash gives nothing. So does a name with an escape, since '#' stops the scan and then
    // fails the ending check.
    if (pos == start + 1) return std::nullopt;
    return ending(Kind::Name, data, start, pos);
}

// Balanced parentheses with no backslash and no carriage return inside.
std::optional<PlainToken> literal_string(std::string_view data, size_t start) {
    // Nested parentheses are counted so that '(a(b)c)' yields 'a(b)c'. Running out of data before
    // the depth returns to 0 gives nothing.
    int depth = 1;
    for (size_t pos = start + 1; pos < data.size(); ++pos) {
        switch (data[pos]) {
            case '(': ++depth; break;
            case ')':
                if (--depth == 0) return PlainToken{Kind::String, data.substr(start + 1, pos - start - 1), pos + 1};
                break;
            case '\\':
            case '\r':
                return std::nullopt;
            default:
                break;
        }
    }
    return std::nullopt;
}

// An even number of hex digits and nothing else between the angle brackets.
std::optional<PlainToken> hex_string(std::string_view data, size_t start) {
    size_t pos = start + 1;
    while (pos < data.size() && is_hex_digit(data[pos])) ++pos;
    // The digits must run straight to the '>', so '<ab cd>' and an odd count like '<abc>' give
    // nothing, while '<>' gives an empty hex string.
    if (pos == data.size() || data[pos] != '>' || (pos - start - 1) % 2 != 0) return std::nullopt;
    return PlainToken{Kind::HexString, data.substr(start + 1, pos - start - 1), pos + 1};
}

}  // namespace

size_t skip_plain_space(std::string_view data, size_t pos) {
    while (pos < data.size() && is_plain_space(data[pos])) ++pos;
    return pos;
}

std::optional<PlainToken> plain_token(std::string_view data, size_t pos) {
    if (pos >= data.size()) return std::nullopt;
    const char c = data[pos];
    if (is_digit(c) || c == '+' || c == '-' || c == '.') return number(data, pos);
    if (is_letter(c) || c == '*' || c == '\'' || c == '"') return word(data, pos);
    switch (c) {
        case '/': return name(data, pos);
        case '(': return literal_string(data, pos);
        case '[': return PlainToken{Kind::ArrayOpen, data.substr(pos, 1), pos + 1};
        case ']': return PlainToken{Kind::ArrayClose, data.substr(pos, 1), pos + 1};
        case '<':
            // The second byte is checked before it is indexed. '<<' wins over a hex string, while
            // a '>' not followed by another is no token at all.
            if (pos + 1 < data.size() && data[pos + 1] == '<') return PlainToken{Kind::DictOpen, data.substr(pos, 2), pos + 2};
            return hex_string(data, pos);
        case '>':
            if (pos + 1 < data.size() && data[pos + 1] == '>') return PlainToken{Kind::DictClose, data.substr(pos, 2), pos + 2};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace kavlo::pdf
