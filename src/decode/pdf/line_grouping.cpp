/*
 * Groups the chosen characters into lines by sweeping them in top-down order while keeping a
 * running mean of the current line's y0. A character within the tolerance of that mean joins the
 * line, and any other closes the line and starts the next. Each closed line is sorted left to
 * right, spelt with a space at each wide gap, and trimmed of Unicode white space at both ends.
 */
#include "decode/pdf/line_grouping.h"

#include <cmath>
#include <span>
#include <string_view>

#include "decode/pdf/reading_order.h"

namespace kavlo::pdf {

namespace {

// A code point that Unicode counts as white space, and how many bytes it takes, at the start
// (or, with `from_end`, the end) of a UTF-8 text; 0 when there is none.
size_t whitespace_bytes(std::string_view text, bool from_end) {
    if (text.empty()) return 0;
    // Every white space is either ASCII up to the space or a sequence of bytes from 0x80 on.
    const auto edge = static_cast<unsigned char>(from_end ? text.back() : text.front());
    // Printable ASCII other than the space is the common case, and it cannot begin or end any
    // listed space, so the list is skipped.
    if (edge > ' ' && edge < 0x80) return 0;
    static constexpr std::string_view kSpaces[] = {
        "\t", "\n", "\v", "\f", "\r", " ",
        "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
        "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
        "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
        "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
    };
    for (auto space : kSpaces) {
        if (from_end ? text.ends_with(space) : text.starts_with(space)) return space.size();
    }
    return 0;
}

void trim_in_place(std::string& text) {
    std::string_view view = text;
    while (size_t n = whitespace_bytes(view, false)) view.remove_prefix(n);
    while (size_t n = whitespace_bytes(view, true)) view.remove_suffix(n);
    // The view only narrows, so its offset into the string is the number of bytes trimmed from the
    // front. The tail is cut first so that this offset still holds when the front is erased.
    const size_t front = static_cast<size_t>(view.data() - text.data());
    text.resize(front + view.size());
    text.erase(0, front);
}

Line close_line(const Chars& chars, std::span<uint32_t> members, double mean) {
    sort_left_right(chars, members);
    Line line;
    line.y = mean;
    size_t text_bytes = 0;
    for (uint32_t i : members) text_bytes += chars[i].text_size;
    line.chars.reserve(members.size(), text_bytes);
    // One extra byte per character leaves room for every gap space.
    line.text.reserve(text_bytes + members.size());
    const CharItem* previous = nullptr;
    for (uint32_t i : members) {
        const CharItem& c = chars[i];
        // A gap wider than a quarter of the character's height counts as a word break: for a glyph
        // 12 units tall, a gap over 3 inserts a space.
        if (previous && c.x0 - previous->x1 > std::fabs(c.y1 - c.y0) / 4) line.text += ' ';
        line.text += chars.text(c);
        line.chars.add(chars, c);
        previous = &c;
    }
    trim_in_place(line.text);
    return line;
}

std::vector<uint32_t> selected(const Chars& chars, Glyphs glyphs) {
    std::vector<uint32_t> order;
    order.reserve(chars.size());
    for (uint32_t i = 0; i < chars.size(); ++i)
        if (glyphs == Glyphs::All || chars[i].upright) order.push_back(i);
    return order;
}

}  // namespace

std::vector<Line> group_into_lines(const Chars& chars, double tolerance, Glyphs glyphs) {
    std::vector<uint32_t> order = selected(chars, glyphs);
    sort_top_down(chars, order);
    std::vector<Line> lines;
    size_t start = 0;  // the current line's first character in `order`
    double mean = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const double y = chars[order[k]].y0;
        // With tolerance 1.5, y0 values 100, 101 and 102 give means 100, 100.5 and then 101, since
        // each stays within 1.5 of the mean so far. The first character of a line only seeds the
        // mean.
        if (k > start && std::fabs(y - mean) <= tolerance) {
            double n = static_cast<double>(k - start + 1);
            mean = mean * (n - 1) / n + y / n;
            continue;
        }
        if (k > start) lines.push_back(close_line(chars, std::span(order).subspan(start, k - start), mean));
        start = k;
        mean = y;
    }
    if (order.size() > start) lines.push_back(close_line(chars, std::span(order).subspan(start), mean));
    return lines;
}

}  // namespace kavlo::pdf
