#include "base/names.h"

#include <array>

#include "base/text.h"

namespace kavlo {

namespace {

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
