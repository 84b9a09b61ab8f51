#include "models/text_helpers.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "text.h"

namespace kavlo {

namespace {

// An unsigned decimal number with an optional leading "+", as a 32-bit value.
std::optional<uint32_t> read_unsigned(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

std::string two_digits(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02u", value);
    return buffer;
}

// At least two digits; a piece that is not a number becomes "00".
std::string two_digit_number(std::string_view text) { return two_digits(read_unsigned(text).value_or(0)); }

bool all_digits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string month_text(std::string_view month) {
    if (all_digits(month)) return two_digit_number(month);
    static constexpr std::array<std::string_view, 12> kAbbreviations = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string lower = to_lower_ascii(month);
    for (size_t i = 0; i < kAbbreviations.size(); ++i)
        if (lower == kAbbreviations[i]) return two_digits(static_cast<uint32_t>(i + 1));
    return std::string(month);  // a full month name stays for the caller's date reading to refuse
}

// Two-digit years pivot at 50 (50 is 2050, 51 is 1951); other two-character years fall into
// the 2000s; longer or shorter years are kept as written.
std::string year_text(std::string_view year) {
    if (year.size() != 2) return std::string(year);
    const uint32_t yy = read_unsigned(year).value_or(0);
    return (yy > 50 ? "19" : "20") + two_digits(yy);
}

// Byte length of the honorific (with its dot) at the front of the upper-cased name, or
// nothing when the name does not start with one followed by its end or white space.
std::optional<size_t> honorific_length(std::string_view upper) {
    static constexpr std::array<std::string_view, 9> kHonorifics = {"MR", "MRS", "MS", "MISS", "M/S",
                                                                     "DR", "SHRI", "SMT", "PROF"};
    for (std::string_view honorific : kHonorifics) {
        if (!upper.starts_with(honorific)) continue;
        size_t length = honorific.size();
        if (upper.size() > length && upper[length] == '.') ++length;
        std::string_view rest = upper.substr(length);
        if (rest.empty() || is_white_space(next_code_point(rest).value)) return length;
    }
    return std::nullopt;
}

}  // namespace

std::string parse_indian_date(std::string_view text) {
    const std::string_view trimmed = trim(text);
    const std::vector<std::string_view> words = split_whitespace(trimmed);
    if (words.empty()) return std::string(trimmed);
    const std::string_view date_part = words[0];
    const char separator = date_part.find('/') != std::string_view::npos ? '/' : '-';
    const std::vector<std::string_view> pieces = split(date_part, separator);
    if (pieces.size() != 3) return std::string(trimmed);

    // The pieces hold no white space: the date part is a single word.
    std::string out = year_text(pieces[2]) + "-" + month_text(pieces[1]) + "-" + two_digit_number(pieces[0]);
    if (words.size() > 1) {
        out += 'T';
        out.append(words[1]);
    }
    return out;
}

std::string mask_account_number(std::string_view text) {
    // Counted in code points, so a cut never falls inside a multi-byte character.
    const std::string_view trimmed = trim(text);
    const size_t length = code_point_count(trimmed);
    if (length <= 6) return std::string(trimmed);
    std::string out;
    std::string_view rest = trimmed;
    for (size_t i = 0; i < length; ++i) {
        const CodePoint cp = next_code_point(rest);
        if (i < 2 || i >= length - 4) out.append(rest.substr(0, cp.length));
        else out += 'X';
        rest.remove_prefix(cp.length);
    }
    return out;
}

std::string collapse_whitespace(std::string_view text) {
    std::string out;
    for (std::string_view word : split_whitespace(text)) {
        if (!out.empty()) out += ' ';
        out.append(word);
    }
    return out;
}

std::optional<std::string> strip_honorific(std::string_view text) {
    const std::string_view trimmed = trim(text);
    // ASCII upper-casing keeps byte offsets, so the length found applies to the original text.
    const std::optional<size_t> length = honorific_length(to_upper_ascii(trimmed));
    if (!length) return std::nullopt;
    return collapse_whitespace(trimmed.substr(*length));
}

std::string normalize_person_name(std::string_view text) {
    if (std::optional<std::string> name = strip_honorific(text)) return *std::move(name);
    return collapse_whitespace(text);
}

}  // namespace kavlo
