/*
 * Repackages each line from the PDF decoder's grouping as this module's Line, moving its
 * characters and text across.
 */
#include "bank_accounts/layout.h"

#include "decode/pdf/line_grouping.h"

namespace kavlo::bank_accounts::layout {

std::vector<Line> group_into_lines(std::span<const CharItem> chars, double tolerance) {
    std::vector<Line> lines;
    for (auto& grouped : pdf::group_into_lines(chars, tolerance)) {
        lines.push_back({std::move(grouped.chars), std::move(grouped.text)});
    }
    return lines;
}

}  // namespace kavlo::bank_accounts::layout
