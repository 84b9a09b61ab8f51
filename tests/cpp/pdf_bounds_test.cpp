#include <gtest/gtest.h>

#include "decode/pdf/array_check.h"
#include "decode/pdf/predictor.h"

namespace kavlo::pdf {
namespace {

// With a bound of 4: which arrays count as longer, with the syntax that must not be counted as elements.
TEST(ArrayCheck, CountsTheElementsOfEachArrayAlone) {
    struct Case {
        const char* syntax;
        bool over;
    };
    const Case cases[] = {
        {"1 0 obj [1 2 3 4] endobj", false},
        {"1 0 obj [1 2 3 4 5] endobj", true},
        {"<< /Kids [3 0 R 4 0 R] >>", true},                        // a reference is three tokens
        {"[1 [2 3 4 5] 6 7]", false},                               // a nested array is one element
        {"[1 << /W [1 2 3 4] /X 5 >> 2]", false},                   // and so is a dictionary
        {"<< /D [<< /W [1 2 3 4 5] >>] >>", true},                  // arrays inside them count alone
        {"[(a]b[c d e f) (\\) g h i) 1 2]", false},                 // strings hide brackets and spaces
        {"[<00 11 22 33 44> 1] % [1 2 3 4 5 6]\n", false},          // hex strings, comments
        {"<< >> stream\n[1 2 3 4 5 6]\nendstream [1 2]", false},    // stream data is skipped
        {"[1 2 endobj 3 0 obj [1 2 3 4] endobj", false},            // a broken object ends at endobj
        {"[/a/b/c/d/e]", true},                                     // names need no space between
    };
    for (const auto& c : cases) EXPECT_EQ(has_array_over(c.syntax, 4), c.over) << c.syntax;
}

TEST(PredictorRow, SaturatesInsteadOfOverflowing) {
    EXPECT_EQ(predictor_row_bytes({1, 1'000'000'000, 4, 16}), 0u);  // no predictor, no row
    EXPECT_EQ(predictor_row_bytes({12, 5, 1, 8}), 5u);
    EXPECT_EQ(predictor_row_bytes({2, 3, 1, 1}), 1u);  // bits round up to a byte
    EXPECT_EQ(predictor_row_bytes({15, INT64_MAX, INT64_MAX, INT64_MAX}), UINT64_MAX);
    EXPECT_EQ(predictor_row_bytes({12, -5, 1, 8}), 0u);
}

}  // namespace
}  // namespace kavlo::pdf
