// Printed text pieces ("cells") rebuilt from a page's positioned characters. The rate sheet is
// drawn as a spreadsheet printout, one text run per spreadsheet cell, so runs are the unit.
#pragma once

#include <string>
#include <vector>

#include "decode/pdf/chars.h"

namespace kavlo::reference_rates::sbi_forex_card {

// One run of characters printed as one piece of text. Positions are page units, y downward.
struct Cell {
    std::string text;
    double x0 = 0;    // the first character's left edge
    double x1 = 0;    // the rightmost right edge of the run
    double y0 = 0;    // the first character's baseline
    double ymid = 0;  // the vertical middle of the first character
};

// The page's cells in the order their first characters are shown.
std::vector<Cell> read_cells(const Chars& characters);

}  // namespace kavlo::reference_rates::sbi_forex_card
