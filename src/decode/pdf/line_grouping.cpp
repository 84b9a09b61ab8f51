#include "decode/pdf/line_grouping.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kavlo::pdf {

namespace {

// A code point that Unicode counts as white space, and how many bytes it takes, at the start
// (or, with `from_end`, the end) of a UTF-8 text; 0 when there is none.
size_t whitespace_bytes(std::string_view text, bool from_end) {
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

std::string trimmed(std::string_view text) {
    while (size_t n = whitespace_bytes(text, false)) text.remove_prefix(n);
    while (size_t n = whitespace_bytes(text, true)) text.remove_suffix(n);
    return std::string(text);
}

// `<` that treats not-a-number as equal to everything, so such characters keep their order.
bool less(double x, double y) { return x < y; }

Line close_line(std::vector<CharItem> chars, double mean) {
    std::stable_sort(chars.begin(), chars.end(), [](const CharItem& p, const CharItem& q) { return less(p.x0, q.x0); });
    std::string text;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && chars[i].x0 - chars[i - 1].x1 > std::fabs(chars[i].y1 - chars[i].y0) / 4) text += ' ';
        text += chars[i].text;
    }
    return {std::move(chars), trimmed(text), mean};
}

}  // namespace

std::vector<Line> group_into_lines(std::span<const CharItem> chars, double tolerance) {
    std::vector<CharItem> sorted(chars.begin(), chars.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const CharItem& p, const CharItem& q) {
        if (less(p.y0, q.y0)) return true;
        if (less(q.y0, p.y0)) return false;
        return less(p.x0, q.x0);
    });
    std::vector<Line> lines;
    std::vector<CharItem> current;
    double mean = 0;
    for (auto& item : sorted) {
        if (!current.empty() && std::fabs(item.y0 - mean) <= tolerance) {
            double n = static_cast<double>(current.size() + 1);
            mean = mean * (n - 1) / n + item.y0 / n;
            current.push_back(std::move(item));
            continue;
        }
        if (!current.empty()) lines.push_back(close_line(std::move(current), mean));
        current.clear();
        mean = item.y0;
        current.push_back(std::move(item));
    }
    if (!current.empty()) lines.push_back(close_line(std::move(current), mean));
    return lines;
}

}  // namespace kavlo::pdf
