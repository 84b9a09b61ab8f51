/*
 * Guesses a format from a file name. The name is lowercased and first tested against one broker's
 * download pattern, U followed by digits, then two eight-digit fields, separated by underscores.
 * Otherwise the longest of the known patterns found anywhere in the name decides, and with no
 * pattern found there is no hint.
 */
#include "detect/hint.h"

#include <string>
#include <vector>

#include "base/text.h"

namespace kavlo::hint {

namespace {

struct Pattern {
    std::string_view text;
    Format format;
};

// Among the patterns found the longest wins; between equal lengths, the later one.
constexpr Pattern kPatterns[] = {
    {"acct_statement", Format::BaHdfc},
    {"optransactionhistoryux", Format::BaBob},
    {"optransactionhistory", Format::BaIcici},
    {"accountstatement", Format::BaSbi},
    {"billedstatements", Format::CcHdfc},
    {"ccstatement", Format::CcIcici},
    {"cc_statement", Format::CcAxis},
    {"cas_", Format::MfCams},
    {"cams", Format::MfCams},
    {"axis bank statement", Format::BaAxis},
    {"forex_card_rates", Format::RtSbiForexCard},
};

// Empty text fails, so a field made only of the prefix letter is not taken as digits.
bool all_ascii_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The broker names its downloads U<account>_<from>_<to>.csv.
bool is_broker_name(std::string_view lower) {
    // Only the part after the last '/' is tested, so folder names cannot match.
    if (auto slash = lower.rfind('/'); slash != std::string_view::npos) lower.remove_prefix(slash + 1);
    while (lower.ends_with(".csv")) lower.remove_suffix(4);
    std::vector<std::string_view> pieces = split(lower, '_');
    // For example, "u1234567_20240101_20241231.csv" splits into "u1234567", "20240101" and
    // "20241231", and so matches.
    return pieces.size() == 3 && pieces[0].size() >= 2 && pieces[0][0] == 'u' && all_ascii_digits(pieces[0].substr(1)) &&
           pieces[1].size() == 8 && all_ascii_digits(pieces[1]) && pieces[2].size() == 8 && all_ascii_digits(pieces[2]);
}

}  // namespace

std::optional<Format> from_filename(std::optional<std::string_view> file_name) {
    if (!file_name) return std::nullopt;
    std::string lower = to_lower(*file_name);
    // The broker test runs first, so a name of that shape never reaches the patterns.
    if (is_broker_name(lower)) return Format::IsIbkr;
    const Pattern* best = nullptr;
    for (const Pattern& p : kPatterns)
        if (lower.find(p.text) != std::string::npos && (!best || p.text.size() >= best->text.size())) best = &p;
    if (!best) return std::nullopt;
    return best->format;
}

}  // namespace kavlo::hint
