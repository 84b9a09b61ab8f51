// is_white_space answers ASCII from its own table; it must agree with ICU's White_Space.
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include "base/text.h"

namespace kavlo {
namespace {

TEST(Text, AsciiWhiteSpaceAgreesWithIcu) {
    for (char32_t cp = 0; cp < 0x100; ++cp)
        EXPECT_EQ(is_white_space(cp), static_cast<bool>(u_isUWhiteSpace(static_cast<UChar32>(cp)))) << static_cast<unsigned>(cp);
}

}  // namespace
}  // namespace kavlo
