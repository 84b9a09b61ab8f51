// Statement lines built by hand for the consolidated account statement tests: every glyph is
// 4 units wide and 8 high, so positions are easy to reason about.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "decode/pdf/line_grouping.h"
#include "placed_chars.h"

namespace kavlo::cas_test {

constexpr double kGlyph = 4;

struct Piece {
    double x;
    std::string text;
};

inline void place(std::vector<Placed>& chars, double x, const std::string& text, double y) {
    for (char c : text) {
        chars.push_back({std::string(1, c), x, y, x + kGlyph, y + 8});
        x += kGlyph;
    }
}

// A piece whose text ends at x, as figures stand under their headings.
inline Piece right(double x, const std::string& text) { return {x - kGlyph * static_cast<double>(text.size()), text}; }

inline pdf::Line line(std::vector<Piece> pieces, double y = 100) {
    std::vector<Placed> chars;
    for (const Piece& p : pieces) place(chars, p.x, p.text, y);
    auto lines = pdf::group_into_lines(chars_of(chars), 2.0);
    return lines.empty() ? pdf::Line{} : lines.front();
}

inline pdf::Line text_line(const std::string& text, double x = 40) { return line({{x, text}}); }

// The table heading: Date at 40, Transaction at 95, then Amount, Units, Price and Unit Balance
// right-aligned at 330, 400, 460 and 540.
inline pdf::Line heading(bool with_price = true) {
    std::vector<Piece> pieces = {{40, "Date"}, {95, "Transaction"}, right(330, "Amount"), right(400, "Units")};
    if (with_price) pieces.push_back(right(460, "Price"));
    pieces.push_back(right(540, "Unit Balance"));
    return line(pieces);
}

inline pdf::Line row(const std::string& date, const std::string& description,
                                      const std::string& amount, const std::string& units, const std::string& price,
                                      const std::string& balance) {
    std::vector<Piece> pieces;
    if (!date.empty()) pieces.push_back({40, date});
    if (!description.empty()) pieces.push_back({95, description});
    if (!amount.empty()) pieces.push_back(right(330, amount));
    if (!units.empty()) pieces.push_back(right(400, units));
    if (!price.empty()) pieces.push_back(right(460, price));
    if (!balance.empty()) pieces.push_back(right(540, balance));
    return line(pieces);
}

}  // namespace kavlo::cas_test
