#include "base/text.h"

#include <algorithm>
#include <climits>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "base/utf8.h"

namespace kavlo {

namespace {

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case mapping leaves every ASCII character but the 52 letters as it is, so ASCII text maps as
// it does in ASCII; only other text goes through ICU.
bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Length of the white space at the front of the text (0 when it starts with anything else).
size_t leading_space(std::string_view text) {
    CodePoint cp = next_code_point(text);
    return cp.length > 0 && is_white_space(cp.value) ? cp.length : 0;
}

// Length of the white space code point that ends the text (0 when it ends with anything else).
size_t trailing_space(std::string_view text) {
    if (text.empty()) return 0;
    size_t start = text.size() - 1;
    // Step back over at most three continuation bytes to the start of the last sequence.
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    CodePoint cp = next_code_point(text.substr(start));
    if (cp.length != text.size() - start) return 0;
    return is_white_space(cp.value) ? cp.length : 0;
}

}  // namespace

CodePoint next_code_point(std::string_view text) {
    if (text.empty()) return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    if (bytes[0] < 0x80) return {bytes[0], 1};
    size_t length = bytes[0] >= 0xF0 ? 4 : bytes[0] >= 0xE0 ? 3 : 2;
    length = std::min(length, text.size());
    if (!utf8::validate({bytes, length}).valid) return {0xFFFD, 1};
    char32_t value = bytes[0] & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) value = (value << 6) | (bytes[i] & 0x3F);
    return {value, length};
}

size_t code_point_count(std::string_view text) {
    size_t count = 0;
    while (!text.empty()) {
        text.remove_prefix(next_code_point(text).length);
        ++count;
    }
    return count;
}

// ASCII white space is tab to carriage return and the space; answering those without ICU
// matters because every cell of every row is trimmed.
bool is_white_space(char32_t cp) {
    if (cp < 0x80) return cp == ' ' || (cp >= '\t' && cp <= '\r');
    return u_isUWhiteSpace(static_cast<UChar32>(cp));
}

std::string_view trim(std::string_view text) {
    while (size_t n = leading_space(text)) text.remove_prefix(n);
    while (size_t n = trailing_space(text)) text.remove_suffix(n);
    return text;
}

std::string_view trim_ascii(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string_view> split_whitespace(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0, word_start = 0;
    bool in_word = false;
    while (i < text.size()) {
        CodePoint cp = next_code_point(text.substr(i));
        bool space = is_white_space(cp.value);
        if (space && in_word) words.push_back(text.substr(word_start, i - word_start));
        if (!space && !in_word) word_start = i;
        in_word = !space;
        i += cp.length;
    }
    if (in_word) words.push_back(text.substr(word_start));
    return words;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string to_upper_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), ascii_upper);
    return out;
}

std::string to_lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), ascii_lower);
    return out;
}

std::string to_upper(std::string_view text) {
    // ICU's UnicodeString indexes with int32_t; texts longer than that are not statement text.
    if (text.size() > INT32_MAX / 2 || is_ascii(text)) return to_upper_ascii(text);
    icu::UnicodeString wide = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    wide.toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string to_lower(std::string_view text) {
    if (text.size() > INT32_MAX / 2 || is_ascii(text)) return to_lower_ascii(text);
    icu::UnicodeString wide = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    wide.toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool equals_ignore_ascii_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

bool contains_ignore_ascii_case(std::string_view text, std::string_view part) {
    auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                             [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
    return part.empty() || found != text.end();
}

std::string collapse_whitespace(std::string_view text) {
    std::string out;
    for (std::string_view word : split_whitespace(text)) {
        if (!out.empty()) out += ' ';
        out.append(word);
    }
    return out;
}

}  // namespace kavlo
