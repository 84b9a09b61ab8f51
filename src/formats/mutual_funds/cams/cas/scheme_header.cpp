#include "formats/mutual_funds/cams/cas/scheme_header.h"

#include <array>
#include <optional>

#include <re2/re2.h>
#include <unicode/uchar.h>

#include "base/text.h"

namespace kavlo::mutual_funds::cas {

namespace {

constexpr size_t kIsinLength = 12;

constexpr std::array<std::string_view, 32> kAcronyms = {
    "ELSS", "SIP", "NAV", "NFO",   "ETF", "FOF", "IDCW", "STP",    "SWP", "ULIP", "SEBI",
    "RBI",  "NRI", "NIFTY", "BSE", "NSE", "NASDAQ", "US", "HDFC",  "ICICI", "SBI", "IDBI",
    "IDFC", "UTI", "DSP", "JM",    "LIC", "ITI", "NJ",   "PGIM",   "BOI", "HSBC",
};

constexpr std::array<std::string_view, 4> kRegistrars = {"KFINTECH", "KARVY", "CAMS", "FRANKLIN"};

bool is_alphanumeric(char32_t cp) { return u_isalnum(static_cast<UChar32>(cp)); }

// The longest run of letters and digits at the start of the text.
std::string_view leading_alphanumerics(std::string_view text) {
    size_t end = 0;
    while (end < text.size()) {
        const CodePoint cp = next_code_point(text.substr(end));
        if (!is_alphanumeric(cp.value)) break;
        end += cp.length;
    }
    return text.substr(0, end);
}

std::string join(const std::vector<std::string>& texts) {
    std::string out;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ' ';
        out += texts[i];
    }
    return out;
}

struct Isin {
    std::string code;
    std::string continuation;  // the part found after a line break, empty when it was whole
};

// An ISIN that the layout broke over a line end: the part after "ISIN:" on one line and the
// rest at the start of the next (or, failing that, right after it in the joined text).
std::optional<Isin> repaired_isin(const std::vector<std::string>& texts, const std::string& joined,
                                  std::string_view partial, size_t partial_end) {
    static const RE2 isin_partial("(?i)ISIN\\s*:\\s*([A-Z0-9]+)");
    std::string_view continuation;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!RE2::PartialMatch(texts[i], isin_partial)) continue;
        if (i + 1 < texts.size()) continuation = leading_alphanumerics(trim(texts[i + 1]));
        break;
    }
    if (continuation.empty()) {
        const auto pieces = split_whitespace(std::string_view(joined).substr(partial_end));
        if (!pieces.empty()) continuation = leading_alphanumerics(pieces.front());
    }
    std::string candidate = std::string(partial) + std::string(continuation);
    if (code_point_count(candidate) != kIsinLength) return std::nullopt;
    return Isin{std::move(candidate), std::string(continuation)};
}

// An ISIN is a country code, nine characters and a check digit; older statements print
// "ISIN: UNCLAIMDISIN" where a scheme has none.
bool isin_shaped(std::string_view code) {
    static const RE2 shape("[A-Za-z]{2}[A-Za-z0-9]{9}[0-9]");
    return RE2::FullMatch(code, shape);
}

std::optional<Isin> read_isin(const std::vector<std::string>& texts, const std::string& joined) {
    static const RE2 isin_full("(?i)ISIN\\s*:\\s*([A-Z0-9]{12})");
    static const RE2 isin_partial("(?i)ISIN\\s*:\\s*([A-Z0-9]+)");
    std::string isin;
    if (RE2::PartialMatch(joined, isin_full, &isin))
        return isin_shaped(isin) ? std::optional<Isin>(Isin{std::move(isin), {}}) : std::nullopt;
    re2::StringPiece partial;
    if (!RE2::PartialMatch(joined, isin_partial, &partial) || partial.size() >= kIsinLength) return std::nullopt;
    const size_t partial_end = static_cast<size_t>(partial.data() - joined.data()) + partial.size();
    std::optional<Isin> repaired =
        repaired_isin(texts, joined, std::string_view(partial.data(), partial.size()), partial_end);
    if (repaired && !isin_shaped(repaired->code)) return std::nullopt;
    return repaired;
}

void remove_first(std::string& text, const RE2& pattern) { RE2::Replace(&text, pattern, ""); }

std::optional<std::string> take_advisor(std::string& name) {
    static const RE2 advisor_pattern("(?i)(?:\\()?Advisor\\s*:\\s*(?:Registrar\\s*:\\s*)?(.*?)(?:\\)|Registrar|$)");
    std::string advisor;
    if (!RE2::PartialMatch(name, advisor_pattern, &advisor)) return std::nullopt;
    advisor = std::string(trim(advisor));
    // Remove the advisor note as written, parenthesis included, but nothing that follows it.
    const RE2 note("(?i)(?:\\()?Advisor\\s*:\\s*(?:Registrar\\s*:\\s*)?" + RE2::QuoteMeta(advisor) + "\\s*(?:\\))?");
    if (note.ok()) remove_first(name, note);
    return advisor;
}

std::optional<std::string> find_registrar(const std::string& name) {
    const std::string upper = to_upper(name);
    for (std::string_view registrar : kRegistrars)
        if (contains(upper, registrar)) return std::string(registrar);
    return std::nullopt;
}

bool has_ascii_letter(std::string_view text) {
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// The first header text that starts with a code and a hyphen gives the code; a purely numeric
// run is not a code.
std::optional<std::string> read_scheme_code(const std::vector<std::string>& texts) {
    static const RE2 code_pattern("^\\s*([A-Za-z0-9]+)\\s*-");
    for (const std::string& text : texts) {
        std::string code;
        if (!RE2::PartialMatch(text, code_pattern, &code)) continue;
        code = std::string(trim(code));
        if (has_ascii_letter(code)) return code;
    }
    return std::nullopt;
}

std::string title_case_word(std::string_view word) {
    const CodePoint first = next_code_point(word);
    return to_upper(word.substr(0, first.length)) + to_lower(word.substr(first.length));
}

std::string rewrite_word(std::string_view word) {
    // The core is the word without its trailing punctuation, which is kept as written.
    size_t core_end = word.size();
    while (core_end > 0) {
        size_t start = core_end - 1;
        while (start > 0 && (static_cast<unsigned char>(word[start]) & 0xC0) == 0x80) --start;
        if (is_alphanumeric(next_code_point(word.substr(start)).value)) break;
        core_end = start;
    }
    const std::string core = to_upper(word.substr(0, core_end));
    for (std::string_view acronym : kAcronyms)
        if (core == acronym) return core + std::string(word.substr(core_end));
    return title_case_word(word);
}

// Words title-cased, except known acronyms, which are written in capitals.
std::string title_case_scheme_words(std::string_view name) {
    std::string out;
    for (std::string_view word : split_whitespace(name)) {
        if (!out.empty()) out += ' ';
        out += rewrite_word(word);
    }
    return out;
}

// A repaired ISIN goes from the name with both its parts, so that the part after the line
// break does not stay behind as a word of the name.
void remove_isin_note(std::string& name, const std::optional<Isin>& isin, const RE2& isin_note) {
    if (isin && !isin->continuation.empty()) {
        const std::string partial = isin->code.substr(0, isin->code.size() - isin->continuation.size());
        const RE2 broken("(?i)ISIN\\s*:\\s*" + RE2::QuoteMeta(partial) + "\\s*" + RE2::QuoteMeta(isin->continuation));
        if (broken.ok() && RE2::Replace(&name, broken, "")) return;
    }
    remove_first(name, isin_note);
}

bool has_alphanumeric(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const CodePoint cp = next_code_point(text.substr(at));
        if (is_alphanumeric(cp.value)) return true;
        at += cp.length;
    }
    return false;
}

// The name ends before the first nominee label or registrar note that follows some of it: what
// comes after is about the folio, whichever line of the header it was printed on.
void cut_at_folio_notes(std::string& name) {
    static const RE2 folio_note("(?i)(Nominee\\s*\\d*\\s*:|Registrar\\b)");
    re2::StringPiece rest(name);
    re2::StringPiece label;
    while (RE2::FindAndConsume(&rest, folio_note, &label)) {
        const size_t at = static_cast<size_t>(label.data() - name.data());
        if (has_alphanumeric(std::string_view(name).substr(0, at))) {
            name.resize(at);
            return;
        }
    }
}

// The name left once the code, registrar, ISIN and notes that share its lines are removed.
std::string clean_scheme_name(std::string name, const std::optional<std::string>& code,
                              const std::optional<Isin>& isin) {
    static const RE2 registrar_note("(?i)Registrar\\s*:\\s*[A-Za-z]+");
    static const RE2 isin_note("(?i)ISIN\\s*:\\s*[A-Z0-9]+");
    static const RE2 former_name("(?i)\\((formerly|erstwhile).+?\\)");
    static const RE2 demat_note("(?i)\\((Demat|Non-Demat|Non Demat).*");
    static const RE2 white_space_run("\\s+");
    static const RE2 trailing_punctuation("[^a-zA-Z0-9_)]+$");
    remove_isin_note(name, isin, isin_note);
    if (code) {
        const RE2 code_prefix("^.*?" + RE2::QuoteMeta(*code) + "\\s*-");
        if (code_prefix.ok()) remove_first(name, code_prefix);
    }
    // Cut before the registrar note goes, so that the whole note goes with it ("Registrar :
    // KFINTECH TECHNOLOGIES"); a note standing before the name is removed on its own.
    cut_at_folio_notes(name);
    remove_first(name, registrar_note);
    RE2::GlobalReplace(&name, former_name, "");
    RE2::GlobalReplace(&name, demat_note, "");
    RE2::GlobalReplace(&name, white_space_run, " ");
    remove_first(name, trailing_punctuation);
    return title_case_scheme_words(name);
}

// A nominee's name: letters, digits and spaces, with the initials, apostrophes and hyphens that
// names carry ("S. K. MEHTA", "D'SOUZA").
constexpr std::string_view kNomineeName = R"([\pL\pN\s.'\x{2019}\-])";

}  // namespace

std::optional<std::string> read_first_nominee(std::string_view header_text) {
    static const RE2 first_nominee(R"((?i)Nominee\s+1\s*:\s*()" + std::string(kNomineeName) +
                                   R"(+?)(?:\s+Nominee\s+\d|\s+Registrar\b|\s*$))");
    std::string nominee;
    if (!RE2::PartialMatch(header_text, first_nominee, &nominee)) return std::nullopt;
    const std::string_view name = trim(nominee);
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

std::vector<std::string> read_nominees(std::string_view header_text) {
    static const RE2 label(R"(((?i)Nominee\s*\d+\s*:))");
    static const RE2 registrar_note(R"(((?i)\bRegistrar\b))");
    static const RE2 leading_name(R"(^\s*()" + std::string(kNomineeName) + "+)");
    // Each label's value runs to the next label.
    std::vector<std::pair<size_t, size_t>> labels;  // start and end of every label
    re2::StringPiece rest(header_text);
    re2::StringPiece found;
    while (RE2::FindAndConsume(&rest, label, &found)) {
        const size_t start = static_cast<size_t>(found.data() - header_text.data());
        labels.emplace_back(start, start + found.size());
    }
    std::vector<std::string> nominees;
    for (size_t k = 0; k < labels.size(); ++k) {
        const size_t end = k + 1 < labels.size() ? labels[k + 1].first : header_text.size();
        re2::StringPiece value(header_text.substr(labels[k].second, end - labels[k].second));
        re2::StringPiece note;
        if (RE2::PartialMatch(value, registrar_note, &note))
            value = value.substr(0, static_cast<size_t>(note.data() - value.data()));
        std::string name;
        if (!RE2::PartialMatch(value, leading_name, &name)) continue;
        if (const std::string_view trimmed = trim(name); !trimmed.empty()) nominees.emplace_back(trimmed);
    }
    return nominees;
}

MfHolding parse_scheme_header(std::string_view folio, std::string_view amc, const std::vector<std::string>& texts) {
    static const RE2 first_nominee_note(R"((?i)Nominee\s+1\s*:\s*)" + std::string(kNomineeName) + "+");
    // "(Advisor:   Registrar : CAMS" with "ARN-12345)" alone on the next line: the registrar note
    // was printed inside the advisor's parentheses.
    static const RE2 registrar_inside_advisor(R"((?i)\(\s*Advisor\s*:\s*(Registrar\s*:\s*[A-Za-z]+)\s+([^)\s]+)\s*\))");

    std::string joined = join(texts);
    RE2::Replace(&joined, registrar_inside_advisor, "(Advisor: \\2) \\1");
    MfHolding holding;
    KavloMutualFundsHolding& kavlo = holding.kavlo.emplace();
    const std::optional<Isin> isin = read_isin(texts, joined);
    if (isin) holding.isin = isin->code;

    std::string name = joined;
    if (std::vector<std::string> nominees = read_nominees(joined); !nominees.empty())
        kavlo.nominees = std::move(nominees);
    if (read_first_nominee(joined)) remove_first(name, first_nominee_note);
    kavlo.advisor = take_advisor(name);
    holding.registrar = find_registrar(name);
    holding.scheme_code = read_scheme_code(texts);
    kavlo.scheme_name = clean_scheme_name(std::move(name), holding.scheme_code, isin);

    if (!amc.empty()) holding.amc = std::string(amc);
    holding.folio_no = std::string(folio);
    return holding;
}

}  // namespace kavlo::mutual_funds::cas
