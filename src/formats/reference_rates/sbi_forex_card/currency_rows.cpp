/*
 * Builds one rate entry per currency from the table's cells. Rows are anchored at cells reading as
 * a three-letter code, optionally followed by "/INR", and sorted by vertical middle. Every other
 * cell is given to the row whose code's middle is nearest, within reach. It becomes part of the
 * row's name when it lies wholly left of the code, and a figure when it lies near or right of the
 * headings and reads as a decimal. The figures are matched to the columns by position when every
 * row allows it, and otherwise by order for all rows. Zero rates are then dropped, and the unit is
 * set from the per-hundred codes.
 */
#include "formats/reference_rates/sbi_forex_card/currency_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <re2/re2.h>

#include "base/text.h"
#include "formats/reference_rates/sbi_forex_card/page_text.h"

namespace kavlo::reference_rates::sbi_forex_card {

namespace {

constexpr double kRowReach = 9.0;        // how far from a code's middle a cell still joins its row
// A figure cell may start up to 12 units left of the leftmost heading. Cells lying between a row's
// code and that point are ignored.
constexpr double kFigureLeftSlack = 12.0;

// The label, the names and the figures all point into the caller's cell vector, which must outlive
// the rows.
struct Row {
    std::string code;
    const Cell* label = nullptr;
    std::vector<const Cell*> names;
    std::vector<Figure> figures;
};

double leftmost_heading(const std::vector<Column>& columns) {
    double m = std::numeric_limits<double>::max();
    for (const Column& c : columns) m = std::min(m, c.x0);
    return m;
}

// Code cells, top to bottom. A bare code counts only left of every heading, so a three-letter
// heading word inside the table is no code.
std::vector<Row> label_rows(const std::vector<Cell>& cells, double leftmost) {
    // Matched against normalized (upper-cased) text, so "usd/inr" still yields the code "USD". The
    // optional suffix is captured to tell a bare code from a quoted one.
    static const RE2 kLabel(R"(^([A-Z]{3})(/INR)?$)");
    std::vector<Row> rows;
    for (const Cell& c : cells) {
        std::string code, suffix;
        if (!RE2::FullMatch(normalize(c.text), kLabel, &code, &suffix)) continue;
        // A bare code must end at or left of the leftmost heading's left edge. A code with "/INR"
        // counts wherever it stands.
        if (suffix.empty() && c.x1 > leftmost) continue;
        rows.push_back({std::move(code), &c, {}, {}});
    }
    // nearest_row needs this order. The stable sort keeps cell order among equal middles, and that
    // earlier row wins ties.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.label->ymid < b.label->ymid; });
    return rows;
}

// The row whose code's middle is nearest to `ymid` (the earlier row on a tie), found by binary
// search over the rows, which are sorted by their codes' middles.
size_t nearest_row(const std::vector<Row>& rows, double ymid) {
    // Finds the first row whose middle is at or below `ymid`. When it begins a run of equal
    // middles, it is already the first of that run.
    auto below_or_at = std::partition_point(rows.begin(), rows.end(), [&](const Row& r) { return r.label->ymid < ymid; });
    size_t after = static_cast<size_t>(below_or_at - rows.begin());
    if (after == rows.size()) {
        // Every code lies above: the last run of equal middles, first of them.
        size_t i = rows.size() - 1;
        while (i > 0 && rows[i - 1].label->ymid == rows[i].label->ymid) --i;
        return i;
    }
    if (after == 0) return 0;
    size_t before = after - 1;
    while (before > 0 && rows[before - 1].label->ymid == rows[before].label->ymid) --before;
    double up = std::abs(ymid - rows[before].label->ymid);
    double down = std::abs(rows[after].label->ymid - ymid);
    return down < up ? after : before;
}

std::optional<Decimal> read_figure(std::string_view text) {
    // Thousands separators and white space go; anything else but digits and a full stop (a
    // dash, a letter, a minus sign) makes the cell no figure.
    std::string digits;
    // Trace: "1,234.50" leaves "1234.50", and " - " stops at the dash with no figure.
    while (!text.empty()) {
        CodePoint cp = next_code_point(text);
        text.remove_prefix(cp.length);
        if (cp.value == ',' || is_white_space(cp.value)) continue;
        if (!((cp.value >= '0' && cp.value <= '9') || cp.value == '.')) return std::nullopt;
        digits += static_cast<char>(cp.value);
    }
    // A cell holding only commas or white space is no figure.
    if (digits.empty()) return std::nullopt;
    return Decimal::parse(digits);
}

void gather(const std::vector<Cell>& cells, std::vector<Row>& rows, double leftmost) {
    for (const Cell& c : cells) {
        // Every cell is tested, including headings and other codes; only cells within kRowReach of
        // their nearest code's middle are kept.
        Row& row = rows[nearest_row(rows, c.ymid)];
        if (&c == row.label || !(std::abs(c.ymid - row.label->ymid) <= kRowReach)) continue;
        // A name cell must end at or left of the code's left edge; a cell that overlaps the code
        // is neither a name nor a figure unless it reaches the figure area.
        if (c.x1 <= row.label->x0) {
            row.names.push_back(&c);
        } else if (c.x0 >= leftmost - kFigureLeftSlack) {
            if (std::optional<Decimal> value = read_figure(c.text)) row.figures.push_back({&c, *value});
        }
    }
}

std::string row_name(const Row& row) {
    std::vector<const Cell*> names = row.names;
    // Name pieces join left to right and are normalized; a row with no name cells is named by its
    // code.
    std::stable_sort(names.begin(), names.end(), [](const Cell* a, const Cell* b) { return a->x0 < b->x0; });
    std::string joined;
    for (const Cell* c : names) {
        if (!joined.empty()) joined += ' ';
        joined += c->text;
    }
    std::string name = normalize(joined);
    return name.empty() ? row.code : name;
}

using RateMap = std::map<std::string, Decimal>;

// All or nothing: one row that cannot be matched makes the whole sheet fail this way of matching.
std::optional<std::vector<RateMap>> match_all(const std::vector<Row>& rows, const std::vector<Column>& columns,
                                              bool positioned) {
    std::vector<RateMap> maps;
    for (const Row& row : rows) {
        auto map = positioned ? by_position(row.figures, columns) : by_printed_order(row.figures, columns);
        if (!map) return std::nullopt;
        maps.push_back(std::move(*map));
    }
    return maps;
}

}  // namespace

Result<std::set<std::string>> per_hundred_currencies(const std::vector<Cell>& cells) {
    std::string text = page_text(cells);
    // \s+ also matches newlines, so the phrase may wrap across printed lines; only its first
    // occurrence is used.
    static const RE2 kNote(R"(QUOTED\s+IN\s+TERMS\s+OF\s+(\d+)\s+FC\s+UNITS)");
    re2::StringPiece input(text), match[2];
    if (!kNote.Match(input, 0, input.size(), RE2::UNANCHORED, match, 2))
        return KavloError::parse("SBI forex card rate sheet does not say which currencies are quoted per hundred units");
    std::string size(match[1].data(), match[1].size());
    // Any size other than exactly "100" is an error, so a sheet quoting in other units is refused,
    // not misread.
    if (size != "100")
        return KavloError::parse("SBI forex card rate sheet quotes some currencies per " + size +
                                 " units, which is not a size this reads");
    // The sentence that leads into the phrase: from the last full stop before it.
    std::string_view before(text.data(), static_cast<size_t>(match[0].data() - text.data()));
    // With no full stop before the phrase, the sentence is all the text before it.
    size_t stop = before.rfind('.');
    re2::StringPiece sentence(stop == std::string_view::npos ? before : before.substr(stop + 1));
    static const RE2 kCode(R"(\(([A-Z]{3})\))");
    std::set<std::string> codes;
    std::string code;
    while (RE2::FindAndConsume(&sentence, kCode, &code)) codes.insert(code);
    return codes;
}

std::optional<RateMap> by_position(const std::vector<Figure>& figures, const std::vector<Column>& columns) {
    RateMap map;
    for (const Figure& f : figures) {
        // A cell spanning 210 to 230 has its centre at 220. On a boundary of 220, it goes to the
        // right-hand column, since ranges exclude their right end.
        double centre = (f.cell->x0 + f.cell->x1) * 0.5;
        auto column = std::find_if(columns.begin(), columns.end(),
                                   [&](const Column& c) { return c.left <= centre && centre < c.right; });
        // Two figures under one column, or a centre outside every range, reject the row.
        if (column == columns.end() || !map.emplace(column->key, f.value).second) return std::nullopt;
    }
    // Fewer entries than columns means some column got no figure.
    if (map.size() != columns.size()) return std::nullopt;
    return map;
}

std::optional<RateMap> by_printed_order(const std::vector<Figure>& figures, const std::vector<Column>& columns) {
    if (figures.size() != columns.size()) return std::nullopt;
    RateMap map;
    // Column keys are distinct on both ways of building columns, so every emplace inserts.
    for (size_t i = 0; i < figures.size(); ++i) map.emplace(columns[i].key, figures[i].value);
    return map;
}

Result<CurrencyRowsResult> currency_rows(const std::vector<Cell>& cells, const Columns& columns,
                                         const std::set<std::string>& per_hundred) {
    const double leftmost = leftmost_heading(columns.columns);
    std::vector<Row> rows = label_rows(cells, leftmost);
    // No code cells gives an empty result; the caller treats that as a sheet quoting no
    // currencies.
    if (rows.empty()) return CurrencyRowsResult{};
    gather(cells, rows, leftmost);
    // Sorting by left edge makes a later fall-back to order pair figures left to right;
    // unpositioned sheets keep their figures in cell order.
    if (columns.positioned)
        for (Row& row : rows)
            std::stable_sort(row.figures.begin(), row.figures.end(),
                             [](const Figure& a, const Figure& b) { return a.cell->x0 < b.cell->x0; });

    // The choice between position and order is made for the whole sheet at once.
    bool by_order = false;
    std::optional<std::vector<RateMap>> maps;
    if (columns.positioned) maps = match_all(rows, columns.columns, true);
    if (!maps) {
        by_order = true;
        maps = match_all(rows, columns.columns, false);
    }
    if (!maps) {
        // by_printed_order fails only on a count mismatch, so some row always differs here and
        // `bad` is never the end.
        auto bad = std::find_if(rows.begin(), rows.end(),
                                [&](const Row& r) { return r.figures.size() != columns.columns.size(); });
        return KavloError::parse("SBI forex card rate sheet prints " + std::to_string(bad->figures.size()) + " " +
                                 bad->code + " figures across " + std::to_string(columns.columns.size()) + " columns");
    }

    CurrencyRowsResult out;
    out.matched_by_order = by_order;
    for (size_t i = 0; i < rows.size(); ++i) {
        RateMap& rates = (*maps)[i];
        // Zero figures are removed, so a currency's map may hold fewer keys than the sheet has
        // columns.
        std::erase_if(rates, [](const auto& entry) { return entry.second.is_zero(); });
        // Only codes named in the per-hundred sentence get the unit 100; all others are quoted per
        // 1 unit.
        uint32_t unit = per_hundred.count(rows[i].code) ? 100 : 1;
        out.rows.push_back({rows[i].code, row_name(rows[i]), unit, std::move(rates)});
    }
    return out;
}

}  // namespace kavlo::reference_rates::sbi_forex_card
