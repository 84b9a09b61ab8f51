/*
 * Text helpers shared by the statement readers. Figures are read by stripping commas, and in table
 * cells by turning parentheses into a minus sign, before Decimal::parse. Folio numbers, leading
 * dates and run-together words are found with RE2 patterns, and the " to " separator with a
 * lower-cased search.
 */
#include "formats/mutual_funds/cams/cas/cas_text.h"

#include <re2/re2.h>

#include "base/text.h"

namespace kavlo::mutual_funds::cas {

namespace {

std::string without(std::string_view text, char removed) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != removed) out.push_back(c);
    return out;
}

}  // namespace

std::optional<std::string> read_folio_number(std::string_view line) {
    // The sub-account after the slash may stand apart from it: "10235030 / 81", "1234567/ 89".
    static const RE2 folio(
        "(?i)Folio\\s+No\\s*:\\s*([a-zA-Z0-9\\-]+(?:/\\s*\\d+|/[a-zA-Z0-9\\-]*|\\s+/\\s*\\d+)*)");
    std::string number;
    if (!RE2::PartialMatch(line, folio, &number)) return std::nullopt;
    // Runs of spaces inside the suffix collapse, but the space around the slash is kept as
    // printed.
    return collapse_whitespace(number);
}

std::optional<Decimal> read_grouped_decimal(std::string_view text) { return Decimal::parse(without(text, ',')); }

Decimal grouped_decimal_or_zero(std::string_view text) { return read_grouped_decimal(text).value_or(Decimal()); }

std::optional<Decimal> read_cell_number(std::string_view cell) {
    const auto pieces = split_whitespace(cell);
    std::string figure;
    if (!pieces.empty()) {
        // Only the first piece is read, so "(1,234.50) Cr" gives "-1234.50".
        for (char c : pieces.front()) {
            if (c == ',' || c == ')') continue;
            figure.push_back(c == '(' ? '-' : c);
        }
    }
    return Decimal::parse(figure);
}

std::string split_run_together_words(std::string_view text) {
    static const RE2 lower_upper("([a-z])([A-Z])");
    static const RE2 letter_parenthesis("([a-zA-Z])(\\()");
    static const RE2 lower_digit("([a-z])([0-9])");
    std::string out(text);
    // Only a lower-case letter before an upper-case one splits, so acronyms such as "SIP" stay
    // whole.
    RE2::GlobalReplace(&out, lower_upper, "\\1 \\2");
    RE2::GlobalReplace(&out, letter_parenthesis, "\\1 \\2");
    RE2::GlobalReplace(&out, lower_digit, "\\1 \\2");
    return out;
}

bool starts_with_statement_date(std::string_view text) {
    // The month is any three non-space characters; it is not checked against month names.
    static const RE2 date_at_start("^\\d{2}-\\S{3}-\\d{4}");
    return RE2::PartialMatch(text, date_at_start);
}

// ASCII lower-casing keeps the byte length, so the position found also indexes the original text.
size_t find_to_separator(std::string_view text) { return to_lower_ascii(text).find(" to "); }

}  // namespace kavlo::mutual_funds::cas
