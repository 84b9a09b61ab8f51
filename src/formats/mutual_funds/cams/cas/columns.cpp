/*
 * Finds the transaction table's column ranges from where its heading words sit, then cuts a line's
 * characters into per-column cell texts. Heading characters are grouped into words by their gaps
 * and collected by lowercased text, and columns_from turns the positions of "date", "transaction",
 * "amount", "units" and the optional price or nav and unit or balance words into x ranges.
 * detect_columns reads one line, while detect_heading_band merges the lines lying within
 * kBandReach of a line. assign_cells puts each non-blank character into the first column whose
 * range holds its centre, then rebuilds each cell's text from left to right.
 */
#include "formats/mutual_funds/cams/cas/columns.h"

#include <algorithm>
#include <unordered_map>

#include "base/text.h"

namespace kavlo::mutual_funds::cas {

namespace {

// Heading words are right-aligned over their figures: a column ends this far right of its
// heading's end, and the Amount column reaches this far left of the Amount heading's end.
constexpr double kHeadingSlack = 3.0;
// The Transaction column ends and the Amount column begins this far left of the Amount heading's
// end: a heading ending at 300 gives Amount [235, 303).
constexpr double kAmountReach = 65.0;
// The Balance column runs from its left edge to here, so it takes every glyph further right.
constexpr double kPageRight = 1000.0;
// Glyphs closer than this belong to one heading word.
constexpr double kWordGap = 3.0;
// Glyphs of one cell further apart than this are separate words.
constexpr double kCellSpaceGap = 0.5;

struct Word {
    std::string text;
    double start = 0;
    double end = 0;
};

bool is_blank(std::string_view text) { return trim(text).empty(); }

// A blank character always ends a word; a non-blank one starts a new word when it follows a blank
// or stands more than kWordGap right of the previous non-blank glyph.
std::vector<Word> heading_words(const Chars& chars) {
    std::vector<Word> words;
    bool in_word = false;
    const CharItem* previous = nullptr;  // the previous non-blank character
    for (const CharItem& c : chars) {
        const std::string_view text = chars.text(c);
        if (is_blank(text)) {
            in_word = false;
            continue;
        }
        // previous is set here whenever in_word is true, because in_word only becomes true after a
        // character has been stored.
        if (!in_word || c.x0 - previous->x1 > kWordGap) {
            words.push_back({std::string(text), c.x0, c.x1});
            in_word = true;
        } else {
            words.back().text += text;
            words.back().end = c.x1;
        }
        previous = &c;
    }
    return words;
}

}  // namespace

// A column with no entry reads as an empty view, the same as an empty cell.
std::string_view Cells::get(std::string_view column) const {
    const auto it = texts.find(column);
    return it == texts.end() ? std::string_view() : std::string_view(it->second);
}

namespace {

// Heading words of a band lie within this distance of its middle line's baseline.
constexpr double kBandReach = 7.0;

using HeadingWords = std::unordered_map<std::string, Word>;

// The two words may appear anywhere in the lowercased text, including inside longer words.
bool names_date_and_transaction(const pdf::Line& line) {
    const std::string lower = to_lower(line.text);
    return contains(lower, "date") && contains(lower, "transaction");
}

// A later word with the same text replaces an earlier one.
void add_heading_words(const pdf::Line& line, HeadingWords& by_text) {
    // Keys are lowercased, so "Date" and "DATE" share one entry.
    for (Word& word : heading_words(line.chars)) by_text[to_lower(word.text)] = std::move(word);
}

// Gives nothing unless all four required words are present. Date and Transaction start from their
// headings' left edges, while the right-aligned Amount, Units, Price and Balance columns are
// measured from their headings' right ends.
std::optional<std::vector<CasColumn>> columns_from(HeadingWords& by_text) {
    for (const char* needed : {"date", "transaction", "amount", "units"})
        if (!by_text.contains(needed)) return std::nullopt;

    // Takes the end of the first of the two words that is present; 0.0 means neither is present,
    // and callers read that as the column being absent.
    const auto end_of = [&](const char* first, const char* second) {
        if (auto it = by_text.find(first); it != by_text.end()) return it->second.end;
        if (auto it = by_text.find(second); it != by_text.end()) return it->second.end;
        return 0.0;
    };
    const double date = by_text["date"].start;
    const double transaction = by_text["transaction"].start;
    const double amount = by_text["amount"].end;
    const double units = by_text["units"].end;
    const double price = end_of("price", "nav");
    const double balance = end_of("unit", "balance");

    std::vector<CasColumn> columns = {
        {"Date", date - kHeadingSlack, transaction - kHeadingSlack},
        {"Transaction", transaction - kHeadingSlack, amount - kAmountReach},
        {"Amount", amount - kAmountReach, amount + kHeadingSlack},
        {"Units", amount + kHeadingSlack, units + kHeadingSlack},
    };
    // The columns are pushed in left-to-right order, each starting where the previous one ends:
    // with Units ending at 400 and Price at 460, Price is [403, 463).
    if (price > 0) columns.push_back({"Price", units + kHeadingSlack, price + kHeadingSlack});
    // Balance starts after Price when there is one, and after Units otherwise, so the ranges never
    // leave a gap.
    if (balance > 0) columns.push_back({"Balance", (price > 0 ? price : units) + kHeadingSlack, kPageRight});
    return columns;
}

}  // namespace

std::optional<std::vector<CasColumn>> detect_columns(const pdf::Line& line) {
    if (!names_date_and_transaction(line)) return std::nullopt;
    HeadingWords by_text;
    add_heading_words(line, by_text);
    return columns_from(by_text);
}

// Grows the band outward while each neighbouring line's y lies within kBandReach of line `at`'s
// own y, not of the neighbour's, so the band spans at most that distance on each side.
std::optional<HeadingBand> detect_heading_band(const std::vector<pdf::Line>& lines, size_t at) {
    if (!names_date_and_transaction(lines[at])) return std::nullopt;
    size_t first = at, last = at;
    while (first > 0 && lines[at].y - lines[first - 1].y <= kBandReach) --first;
    while (last + 1 < lines.size() && lines[last + 1].y - lines[at].y <= kBandReach) ++last;
    // A line with no close neighbours is left to detect_columns.
    if (first == at && last == at) return std::nullopt;
    HeadingWords by_text;
    // Lines are merged in list order, so a word repeated on a later line of the band replaces the
    // earlier one.
    for (size_t i = first; i <= last; ++i) add_heading_words(lines[i], by_text);
    auto columns = columns_from(by_text);
    if (!columns) return std::nullopt;
    return HeadingBand{std::move(*columns), first, last};
}

Cells assign_cells(const Chars& chars, const std::vector<CasColumn>& columns) {
    std::vector<std::vector<const CharItem*>> per_column(columns.size());
    for (const CharItem& c : chars) {
        if (is_blank(chars.text(c))) continue;
        // The glyph's centre decides its column, so a glyph straddling a boundary goes where its
        // middle lies; a glyph outside every range is dropped.
        const double centre = (c.x0 + c.x1) / 2;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].left <= centre && centre < columns[i].right) {
                per_column[i].push_back(&c);
                break;
            }
        }
    }
    Cells cells;
    for (size_t i = 0; i < columns.size(); ++i) {
        auto& members = per_column[i];
        if (members.empty()) continue;
        // A character inside a column has a finite centre and so finite edges: x0 orders strictly.
        std::stable_sort(members.begin(), members.end(),
                         [](const CharItem* a, const CharItem* b) { return a->x0 < b->x0; });
        std::string text(chars.text(*members.front()));
        for (size_t k = 1; k < members.size(); ++k) {
            // A gap of more than kCellSpaceGap between neighbouring glyphs becomes one space.
            if (members[k]->x0 - members[k - 1]->x1 > kCellSpaceGap) text += ' ';
            text += chars.text(*members[k]);
        }
        cells.texts[columns[i].name] = std::string(trim(text));
    }
    return cells;
}

}  // namespace kavlo::mutual_funds::cas
