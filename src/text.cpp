/*
 * Unicode case mapping through ICU, round-tripping UTF-8, plus a splitter that keeps empty pieces.
 */
#include "text.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kavlo::text {

namespace {

template <typename Change>
std::string change_case(std::string_view s, Change change) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    change(u);
    std::string out;
    u.toUTF8String(out);
    return out;
}

}  // namespace

std::string to_lower(std::string_view s) {
    // The root locale applies no language-specific rules, and full case mapping can change the
    // length of the text.
    return change_case(s, [](icu::UnicodeString& u) { u.toLower(icu::Locale::getRoot()); });
}

std::string to_upper(std::string_view s) {
    return change_case(s, [](icu::UnicodeString& u) { u.toUpper(icu::Locale::getRoot()); });
}

std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        // "a,,b" gives "a", "", "b"; an empty string gives one empty piece; a trailing separator
        // gives a trailing empty piece. The pieces view s, so s must outlive them.
        size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(s.substr(start));
            return pieces;
        }
        pieces.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace kavlo::text
