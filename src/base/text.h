// Small string helpers every reader shares. Texts are UTF-8.
//
// "White space" means Unicode white space (ICU's u_isUWhiteSpace): statements, PDFs above all,
// use U+00A0 and its relatives between words, and those must trim and split like a space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavlo {

// One code point read from the front of UTF-8 text; an invalid byte reads as U+FFFD, length 1.
struct CodePoint {
    char32_t value = 0;
    size_t length = 0;
};
CodePoint next_code_point(std::string_view text);
// Number of code points (an invalid byte counts as one).
size_t code_point_count(std::string_view text);

bool is_white_space(char32_t cp);

// Without leading and trailing white space.
std::string_view trim(std::string_view text);
// Without leading and trailing ASCII white space (space, tab, CR, LF, VT, FF) only.
std::string_view trim_ascii(std::string_view text);
// The non-empty runs between white space.
std::vector<std::string_view> split_whitespace(std::string_view text);
// The pieces between separators, empty pieces kept ("a--b" at '-' gives "a", "", "b").
std::vector<std::string_view> split(std::string_view text, char separator);

std::string to_upper_ascii(std::string_view text);
std::string to_lower_ascii(std::string_view text);
// Full Unicode upper-casing in the root locale ("straße" becomes "STRASSE").
std::string to_upper(std::string_view text);
// Full Unicode lower-casing in the root locale.
std::string to_lower(std::string_view text);

// The words of the text joined by single spaces (Unicode white space).
std::string collapse_whitespace(std::string_view text);

bool starts_with(std::string_view text, std::string_view prefix);
bool contains(std::string_view text, std::string_view part);
bool equals_ignore_ascii_case(std::string_view a, std::string_view b);
bool contains_ignore_ascii_case(std::string_view text, std::string_view part);

}  // namespace kavlo
