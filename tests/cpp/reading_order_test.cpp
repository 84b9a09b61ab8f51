// The reading-order sorts against std::stable_sort with the same comparison: they must give the
// very same order, ties and positions that are not numbers included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "decode/pdf/reading_order.h"
#include "placed_chars.h"

namespace kavlo::pdf {
namespace {

std::vector<uint32_t> identity(size_t n) {
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

std::vector<uint32_t> stable_top_down(const Chars& chars) {
    std::vector<uint32_t> order = identity(chars.size());
    std::stable_sort(order.begin(), order.end(), [&](uint32_t p, uint32_t q) {
        if (chars[p].y0 < chars[q].y0) return true;
        if (chars[q].y0 < chars[p].y0) return false;
        return chars[p].x0 < chars[q].x0;
    });
    return order;
}

std::vector<uint32_t> stable_left_right(const Chars& chars) {
    std::vector<uint32_t> order = identity(chars.size());
    std::stable_sort(order.begin(), order.end(), [&](uint32_t p, uint32_t q) { return chars[p].x0 < chars[q].x0; });
    return order;
}

// A page as content streams draw one: lines top to bottom, each left to right, with a share
// of pieces drawn out of order, coarse positions (so that ties are common) and, when asked,
// positions that are not numbers.
Chars page(std::mt19937& rng, size_t lines, bool with_nan) {
    std::vector<Placed> placed;
    for (size_t line = 0; line < lines; ++line) {
        double y = 100 + static_cast<double>(line) * 10 + (rng() % 3);
        for (size_t i = 0; i < 1 + rng() % 12; ++i) {
            double x = static_cast<double>(rng() % 2 == 0 ? i * 5 : rng() % 60);
            placed.push_back({"c", x, y + (rng() % 4 == 0 ? 0.5 : 0.0), x + 5, y + 10});
        }
        if (rng() % 5 == 0) std::swap(placed[rng() % placed.size()], placed.back());
    }
    if (with_nan) placed[rng() % placed.size()].y0 = std::nan(""), placed[rng() % placed.size()].x0 = std::nan("");
    return chars_of(placed);
}

TEST(ReadingOrder, SameOrderAsAStableSort) {
    std::mt19937 rng(3);
    for (int round = 0; round < 500; ++round) {
        const bool with_nan = round % 4 == 3;
        const Chars chars = page(rng, 1 + rng() % 40, with_nan);
        std::vector<uint32_t> order = identity(chars.size());
        sort_top_down(chars, order);
        ASSERT_EQ(order, stable_top_down(chars)) << "round " << round;
        std::vector<uint32_t> across = identity(chars.size());
        sort_left_right(chars, across);
        ASSERT_EQ(across, stable_left_right(chars)) << "round " << round;
    }
}

TEST(ReadingOrder, SubsetsKeepTheirOwnOrder) {
    const Chars chars = chars_of({{"a", 0, 20, 5, 30}, {"b", 0, 10, 5, 20}, {"c", 9, 10, 14, 20}, {"d", 3, 10, 8, 20}});
    std::vector<uint32_t> order = {0, 2, 3};
    sort_top_down(chars, order);
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 2, 0}));
    std::vector<uint32_t> empty;
    sort_top_down(chars, empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace kavlo::pdf
