#include "decode/pdf/reading_order.h"

#include <algorithm>
#include <cmath>

namespace kavlo::pdf {

namespace {

// Stable merge sort over the runs the input already has in order: the runs are found in one
// pass and merged pairwise, each merge stable, until one run is left. Only for a strict weak
// ordering, for which every stable sort gives the same result.
template <typename Less>
void merge_runs(std::vector<uint32_t>& order, Less less) {
    std::vector<size_t> bounds = {0};
    for (size_t i = 1; i < order.size(); ++i)
        if (less(order[i], order[i - 1])) bounds.push_back(i);
    if (bounds.size() == 1) return;
    bounds.push_back(order.size());

    std::vector<uint32_t> merged(order.size());
    std::vector<size_t> next_bounds;
    while (bounds.size() > 2) {
        next_bounds = {0};
        size_t k = 0;
        for (; k + 2 < bounds.size(); k += 2) {
            std::merge(order.begin() + bounds[k], order.begin() + bounds[k + 1], order.begin() + bounds[k + 1],
                       order.begin() + bounds[k + 2], merged.begin() + bounds[k], less);
            next_bounds.push_back(bounds[k + 2]);
        }
        if (k + 1 < bounds.size()) {  // an odd run out keeps its place
            std::copy(order.begin() + bounds[k], order.begin() + bounds[k + 1], merged.begin() + bounds[k]);
            next_bounds.push_back(bounds[k + 1]);
        }
        order.swap(merged);
        bounds.swap(next_bounds);
    }
}

bool has_nan(const Chars& chars, std::span<const uint32_t> order, bool with_y) {
    for (uint32_t i : order)
        if (std::isnan(chars[i].x0) || (with_y && std::isnan(chars[i].y0))) return true;
    return false;
}

}  // namespace

void sort_top_down(const Chars& chars, std::vector<uint32_t>& order) {
    const auto less = [&chars](uint32_t p, uint32_t q) {
        const CharItem& a = chars[p];
        const CharItem& b = chars[q];
        if (a.y0 < b.y0) return true;
        if (b.y0 < a.y0) return false;
        return a.x0 < b.x0;
    };
    if (has_nan(chars, order, true)) {
        std::stable_sort(order.begin(), order.end(), less);
    } else {
        merge_runs(order, less);
    }
}

void sort_left_right(const Chars& chars, std::span<uint32_t> order) {
    const auto less = [&chars](uint32_t p, uint32_t q) { return chars[p].x0 < chars[q].x0; };
    if (has_nan(chars, order, false) || !std::is_sorted(order.begin(), order.end(), less))
        std::stable_sort(order.begin(), order.end(), less);
}

}  // namespace kavlo::pdf
