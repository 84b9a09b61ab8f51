/*
 * Scans raw PDF syntax with a small lexer and stops as soon as an open array grows past the token
 * bound. A stack holds each open array's token count, or a marker for a dictionary. Each token,
 * including the opening of a nested array, dictionary, string or hex string, adds one to the
 * innermost entry only if that entry is an array. String, hex string, comment and stream contents
 * are skipped unread, and stream or endobj empties the stack.
 */
#include "decode/pdf/array_check.h"

#include <cstdint>
#include <vector>

namespace kavlo::pdf {

namespace {

bool is_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool is_delimiter(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}

// The position after a literal string that starts at `pos` (its opening parenthesis).
size_t skip_string(std::string_view s, size_t pos) {
    // Depth counts nested parentheses, so (a(b)c) ends at the last one. A backslash skips the next
    // byte, so \) does not close the string.
    int depth = 0;
    for (; pos < s.size(); ++pos) {
        if (s[pos] == '\\') {
            ++pos;
        } else if (s[pos] == '(') {
            ++depth;
        } else if (s[pos] == ')' && --depth == 0) {
            return pos + 1;
        }
    }
    // An unterminated string runs to the end of the input.
    return pos;
}

size_t skip_until(std::string_view s, size_t pos, std::string_view end) {
    size_t at = s.find(end, pos);
    // A missing terminator consumes the rest of the input.
    return at == std::string_view::npos ? s.size() : at + end.size();
}

}  // namespace

bool has_array_over(std::string_view s, size_t max_tokens) {
    // Open arrays and dictionaries, innermost last: an array's count of tokens so far, or
    // kDictionary. An object's end closes whatever a damaged object left open.
    constexpr size_t kDictionary = SIZE_MAX;
    std::vector<size_t> open;
    // Adds one to the innermost array's count and says whether it passed the bound. Tokens
    // directly in a dictionary or outside any container are not counted. With max_tokens 2, the
    // third element returns true.
    const auto count = [&] { return !open.empty() && open.back() != kDictionary && ++open.back() > max_tokens; };
    const auto close = [&](bool array) {
        // Pops only when the closer matches the innermost kind, so a stray ] inside a dictionary
        // leaves the stack unchanged.
        if (!open.empty() && (open.back() != kDictionary) == array) open.pop_back();
    };
    size_t pos = 0;
    while (pos < s.size()) {
        char c = s[pos];
        if (is_space(c)) {
            ++pos;
        } else if (c == '%') {
            pos = s.find_first_of("\r\n", pos);
            // A comment with no line end finishes the scan.
            if (pos == std::string_view::npos) break;
        } else if (c == '(') {
            if (count()) return true;
            pos = skip_string(s, pos);
        } else if (c == '<' && pos + 1 < s.size() && s[pos + 1] == '<') {
            if (count()) return true;
            open.push_back(kDictionary);
            pos += 2;
        } else if (c == '>' && pos + 1 < s.size() && s[pos + 1] == '>') {
            close(false);
            pos += 2;
        } else if (c == '<') {
            if (count()) return true;
            // A single < starts a hex string, which counts as one token and runs to the next >.
            pos = skip_until(s, pos, ">");
        } else if (c == '[') {
            if (count()) return true;
            open.push_back(0);
            ++pos;
        } else if (c == ']') {
            close(true);
            ++pos;
        } else {
            size_t end = pos + 1;
            while (end < s.size() && !is_space(s[end]) && !is_delimiter(s[end])) ++end;
            std::string_view word = s.substr(pos, end - pos);
            // Stream data is skipped up to endstream so that its binary bytes are not lexed as
            // syntax.
            pos = word == "stream" ? skip_until(s, end, "endstream") : end;
            if (word == "stream" || word == "endobj") {
                // Emptying the stack here keeps arrays left open by a damaged object from counting
                // the tokens of the next one.
                open.clear();
            } else if (count()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace kavlo::pdf
