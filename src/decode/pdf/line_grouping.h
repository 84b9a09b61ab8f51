// Visual lines from positioned characters: characters are ordered top to bottom, gathered into
// a line while their baseline stays within a tolerance of the line's running mean baseline,
// and each line is ordered left to right and spelt with a space at every wide gap.
#pragma once

#include <string>
#include <vector>

#include "decode/pdf/chars.h"

namespace kavlo::pdf {

// A line holds copies of its characters, so it outlives the page it was read from.
struct Line {
    Chars chars;       // ordered by x0
    std::string text;  // trimmed of white space at both ends
    double y = 0;      // the mean baseline of the line's characters
};

// Which characters a page's lines are made of.
enum class Glyphs { All, UprightOnly };

std::vector<Line> group_into_lines(const Chars& chars, double tolerance, Glyphs glyphs = Glyphs::All);

}  // namespace kavlo::pdf
