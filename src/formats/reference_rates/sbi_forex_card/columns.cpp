/*
 * Finds the rate columns of the table from the heading cells around the first cell that reads
 * exactly "TT BUY", and gives each column a key such as "tt_buy". The band's cells are first
 * grouped by horizontal overlap, and each column is given a page range that meets its neighbour
 * halfway between the two headings. When every grouped key names a distinct rate, those positioned
 * columns are the result. Otherwise the same band is read again in the page's cell order, closing
 * one key each time the collected words end in a rate word. Those columns carry only their order,
 * not ranges.
 */
#include "formats/reference_rates/sbi_forex_card/columns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "formats/reference_rates/sbi_forex_card/page_text.h"

namespace kavlo::reference_rates::sbi_forex_card {

namespace {

constexpr double kBandHeight = 12.0;  // heading lines above and below the TT BUY line
// A cell may start up to 2 units left of the anchor and still be a heading; anything further left
// is kept out of the band.
constexpr double kBandLeftSlack = 2.0;
// Used as starting values for the min and max scans, and as open ends so that the first column
// reaches the far left and the last column reaches the far right.
constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kHighest = std::numeric_limits<double>::max();

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool ends_with_rate_word(std::string_view key) { return ends_with(key, "_buy") || ends_with(key, "_sell"); }

// Keeps the cells in the page's cell order, which columns_in_written_order relies on. The anchor
// itself always passes both tests.
std::vector<const Cell*> heading_band(const std::vector<Cell>& cells, const Cell& anchor) {
    std::vector<const Cell*> band;
    for (const Cell& c : cells) {
        if (std::abs(c.ymid - anchor.ymid) > kBandHeight || c.x0 < anchor.x0 - kBandLeftSlack) continue;
        if (normalize(c.text).empty()) continue;
        band.push_back(&c);
    }
    return band;
}

// Headings that overlap or touch horizontally (the two printed lines of one heading) form one
// group; each group is one column, its key read top to bottom.
std::vector<Column> group_by_position(std::vector<const Cell*> band) {
    // Sorting by left edge lets one left-to-right sweep merge overlapping headings; the stable
    // sort keeps cell order on ties.
    std::stable_sort(band.begin(), band.end(), [](const Cell* a, const Cell* b) { return a->x0 < b->x0; });
    std::vector<std::vector<Cell>> groups;
    double group_right = kLowest;
    for (const Cell* c : band) {
        // A new group starts only when the cell's left edge lies strictly right of everything in
        // the group. If the group ends at 150, a cell starting at 150 joins it, and one starting
        // at 150.1 opens the next group.
        if (groups.empty() || group_right < c->x0) {
            groups.emplace_back();
            group_right = c->x1;
        }
        groups.back().push_back(*c);
        group_right = std::max(group_right, c->x1);
    }
    std::vector<Column> out;
    for (const auto& group : groups) {
        std::string text;
        // The fields are key, x0, x1, left, right. x0 starts high and x1 starts low so that the
        // min and max below set them, and left and right start fully open.
        Column column{{}, kHighest, kLowest, kLowest, kHighest};
        // Read top to bottom, a two-line heading "Forex Travel Card" over "Sell" becomes
        // "forex_travel_card_sell".
        for (const Cell* c : reading_order(group)) {
            if (!text.empty()) text += ' ';
            text += c->text;
            column.x0 = std::min(column.x0, c->x0);
            column.x1 = std::max(column.x1, c->x1);
        }
        column.key = key_of(normalize(text));
        out.push_back(std::move(column));
    }
    std::stable_sort(out.begin(), out.end(), [](const Column& a, const Column& b) { return a.x0 < b.x0; });
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        // With x1 = 200 and the next x0 = 240, the boundary is 220: the first column holds
        // everything below 220, and the next one holds 220 and above.
        double boundary = (out[i].x1 + out[i + 1].x0) / 2;
        out[i].right = boundary;
        out[i + 1].left = boundary;
    }
    return out;
}

// Returns the second column holding the first repeated key. The set views the columns' own
// strings, so it is valid only while `columns` lives.
const Column* first_repeat(const std::vector<Column>& columns) {
    std::set<std::string_view> seen;
    for (const Column& c : columns)
        if (!seen.insert(c.key).second) return &c;
    return nullptr;
}

}  // namespace

std::string key_of(std::string_view text) {
    std::string key;
    for (char c : text) {
        if (is_ascii_letter(c)) {
            // OR-ing 0x20 turns an ASCII capital into its lower-case letter and leaves lower-case
            // letters as they are.
            key += static_cast<char>(c | 0x20);
        } else if (is_ascii_digit(c)) {
            key += c;
        } else if (key.empty() || key.back() != '_') {
            // Every byte of a non-ASCII character lands here and adds at most one underscore.
            key += '_';
        }
    }
    // Trace: "  Forex-Card (Sell) " builds "_forex_card_sell_", which trims to "forex_card_sell".
    // Text with no letters or digits builds only underscores and yields an empty key.
    size_t start = key.find_first_not_of('_');
    if (start == std::string::npos) return {};
    size_t end = key.find_last_not_of('_');
    return key.substr(start, end - start + 1);
}

bool names_a_rate(std::string_view key) {
    // At most three underscores means at most four words. A bare "buy" fails because the suffix
    // needs its underscore: "tt_buy" passes, and so does "forex_travel_card_sell".
    return ends_with_rate_word(key) && std::count(key.begin(), key.end(), '_') <= 3;
}

std::optional<std::vector<std::string>> columns_in_written_order(const std::vector<const Cell*>& band) {
    // The key of joined texts is the keys of the texts joined with underscores, so the pending
    // key grows piece by piece instead of being re-read from all pending texts each time.
    std::vector<std::string> keys;
    std::string pending_key;
    // Counts the cells taken since the last closed key, including cells whose key is empty, so
    // leftover text after the last rate word is noticed.
    size_t pending = 0;
    for (const Cell* c : band) {
        std::string key = key_of(normalize(c->text));
        ++pending;
        if (!key.empty()) pending_key += (pending_key.empty() ? "" : "_") + key;
        // Trace: the cells "TT", "BUY", "Forex Travel Card", "Sell" give "tt", then "tt_buy"
        // (closed), then "forex_travel_card", then "forex_travel_card_sell" (closed).
        if (!ends_with_rate_word(pending_key)) continue;
        keys.push_back(std::move(pending_key));
        pending_key.clear();
        pending = 0;
    }
    // Leftover cells that never reached a rate word, or a band that yields no key at all, mean the
    // order cannot be read.
    if (pending != 0 || keys.empty()) return std::nullopt;
    std::set<std::string_view> seen;
    for (const std::string& key : keys)
        if (!names_a_rate(key) || !seen.insert(key).second) return std::nullopt;
    return keys;
}

Result<Columns> columns(const std::vector<Cell>& cells) {
    // The anchor must be one cell; a "TT" and a "BUY" printed as separate cells do not anchor.
    auto anchor = std::find_if(cells.begin(), cells.end(), [](const Cell& c) { return normalize(c.text) == "TT BUY"; });
    if (anchor == cells.end()) return KavloError::parse("SBI forex card rate sheet has no TT BUY column heading");
    std::vector<const Cell*> band = heading_band(cells, *anchor);

    std::vector<Column> placed = group_by_position(band);
    // A repeated key is an error here even when the written-order reading might have worked.
    if (const Column* repeat = first_repeat(placed))
        return KavloError::parse("SBI forex card rate sheet prints the column '" + repeat->key + "' twice");
    auto not_a_rate = std::find_if(placed.begin(), placed.end(), [](const Column& c) { return !names_a_rate(c.key); });
    // positioned = true: the ranges split at the halfway boundaries are meaningful.
    if (not_a_rate == placed.end()) return Columns{std::move(placed), true};

    std::optional<std::vector<std::string>> written = columns_in_written_order(band);
    if (!written)
        return KavloError::parse("Could not place the column headings on this SBI forex card rate sheet; read '" +
                                 not_a_rate->key + "' as one heading");
    double left_edge = kHighest;
    for (const Cell* c : band) left_edge = std::min(left_edge, c->x0);
    Columns out;
    // Every written-order column spans the whole page and starts at the band's left edge, so
    // figures can only be matched by order. Columns' default leaves positioned false.
    for (std::string& key : *written) out.columns.push_back({std::move(key), left_edge, left_edge, kLowest, kHighest});
    return out;
}

}  // namespace kavlo::reference_rates::sbi_forex_card
