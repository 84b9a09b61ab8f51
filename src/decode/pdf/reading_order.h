// Characters put in reading order: the stable sorts line grouping needs, done as cheaply as the
// content allows. A content stream mostly shows a page's text line by line and each line left
// to right, so the sorts look for the runs already in order and merge them, which costs next
// to nothing on a page that is in order already.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "decode/pdf/chars.h"

namespace kavlo::pdf {

// `order` holds indices into `chars`. Both sort it as std::stable_sort does with the comparison
// named: by y0 then x0, or by x0 alone, with `<` on each, so that a position that is not a
// number compares equal to every other. Where such a position is among the characters that
// comparison is no ordering at all, and std::stable_sort itself then decides.
void sort_top_down(const Chars& chars, std::vector<uint32_t>& order);
void sort_left_right(const Chars& chars, std::span<uint32_t> order);

}  // namespace kavlo::pdf
