/*
 * Orders cells for reading and derives text from that order. The whole page's upper-cased text is
 * used for searching, normalized words for comparing headings, and the value after a label is read
 * from the same order. reading_order sorts by vertical middle, then by left edge, and page_text
 * and labelled both depend on that order.
 */
#include "formats/reference_rates/sbi_forex_card/page_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/text.h"

namespace kavlo::reference_rates::sbi_forex_card {

std::vector<const Cell*> reading_order(const std::vector<Cell>& cells) {
    std::vector<const Cell*> order;
    order.reserve(cells.size());
    for (const Cell& c : cells) order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const Cell* a, const Cell* b) {
        // Middles are compared exactly. On one printed line, a cell 0.5 units higher sorts first
        // even when it stands further right.
        if (a->ymid != b->ymid) return a->ymid < b->ymid;
        return a->x0 < b->x0;
    });
    return order;
}

std::string page_text(const std::vector<Cell>& cells) {
    std::string text;
    double previous = std::numeric_limits<double>::max();
    for (const Cell* c : reading_order(cells)) {
        // Each cell is compared with the one before it, not with the first of its line.
        if (!text.empty()) text += std::abs(c->ymid - previous) > kSameLine ? '\n' : ' ';
        text += to_upper(c->text);
        previous = c->ymid;
    }
    return text;
}

std::string normalize(std::string_view text) {
    std::string joined;
    for (std::string_view word : split_whitespace(text)) {
        if (!joined.empty()) joined += ' ';
        joined += word;
    }
    return to_upper(joined);
}

namespace {

// The text after the first `count` code points.
std::string_view after_code_points(std::string_view text, size_t count) {
    size_t offset = 0;
    for (size_t i = 0; i < count && offset < text.size(); ++i) offset += next_code_point(text.substr(offset)).length;
    return text.substr(std::min(offset, text.size()));
}

std::string_view without_leading_colons(std::string_view text) {
    size_t start = text.find_first_not_of(':');
    return start == std::string_view::npos ? std::string_view{} : text.substr(start);
}

}  // namespace

std::optional<std::string> labelled(const std::vector<Cell>& cells, std::string_view label) {
    std::vector<const Cell*> order = reading_order(cells);
    for (size_t i = 0; i < order.size(); ++i) {
        std::string_view trimmed = trim(order[i]->text);
        // Compares the first four bytes of the upper-cased cell with `label`, so `label` must be
        // given in upper case.
        if (to_upper(trimmed).substr(0, 4) != label) continue;
        // Trace: "Time : 10" drops four code points to " : 10", which trims to ": 10". Stripping
        // the colons leaves " 10", and a final trim gives "10".
        std::string_view value = trim(without_leading_colons(trim(after_code_points(trimmed, 4))));
        if (!value.empty()) return std::string(value);
        // A label alone in its cell takes the next cell in reading order, but only when it lies on
        // the same line. Otherwise the search goes on to later cells.
        if (i + 1 < order.size() && std::abs(order[i + 1]->ymid - order[i]->ymid) <= kSameLine)
            return std::string(trim(order[i + 1]->text));
    }
    return std::nullopt;
}

}  // namespace kavlo::reference_rates::sbi_forex_card
