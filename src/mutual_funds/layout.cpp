/*
 * Adapts the PDF decoder's line grouping to this module's Line type, moving each grouped line's
 * characters and text and copying its baseline.
 */
#include "mutual_funds/layout.h"

#include "decode/pdf/line_grouping.h"

namespace kavlo::mutual_funds::layout {

std::vector<Line> group_into_lines(std::span<const CharItem> chars, double tolerance) {
    std::vector<Line> lines;
    for (auto& grouped : pdf::group_into_lines(chars, tolerance)) {
        lines.push_back({std::move(grouped.chars), std::move(grouped.text), grouped.y});
    }
    return lines;
}

}  // namespace kavlo::mutual_funds::layout
