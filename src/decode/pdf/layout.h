// Positioned characters of a PDF, in top-down page coordinates.
#pragma once

#include <string>
#include <vector>

namespace kavlo {

struct CharItem {
    std::string text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool upright = true;
};

struct Layout {
    std::vector<std::vector<CharItem>> pages;
    std::vector<std::vector<bool>> line_starts;  // parallel to pages
};

}  // namespace kavlo
