// to_double divides small mantissas by a power of ten instead of reading the decimal text; both
// ways must give the very same double.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>

#include "base/decimal.h"

namespace kavlo {
namespace {

double read_text(const Decimal& d) {
    const std::string text = d.to_string();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Bit for bit, so that -0.0 and 0.0 count as different.
void expect_same_double(const std::string& text) {
    const std::optional<Decimal> d = Decimal::parse(text);
    ASSERT_TRUE(d) << text;
    const double fast = d->to_double(), reference = read_text(*d);
    EXPECT_EQ(std::memcmp(&fast, &reference, sizeof fast), 0) << text << ": " << fast << " vs " << reference;
}

TEST(DecimalToDouble, MatchesTheTextReading) {
    for (const char* text : {"0", "-0.00", "0.1", "1234.25", "-85000.00", "9007199254740992", "9007199254740993",
                             "0.9007199254740993", "0.0000000000000000000001", "0.0000000000000000000000000001", "79228162514264337593543950335",
                             "-7.9228162514264337593543950335", "123456789.123456789"})
        expect_same_double(text);
}

TEST(DecimalToDouble, MatchesTheTextReadingOnRandomValues) {
    std::mt19937_64 random(20240401);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t mantissa = random() >> (random() % 64);
        const size_t scale = random() % 29;
        std::string text = std::to_string(mantissa);
        if (text.size() <= scale) text.insert(0, scale - text.size() + 1, '0');
        if (scale > 0) text.insert(text.size() - scale, ".");
        if (random() & 1) text.insert(0, "-");
        expect_same_double(text);
    }
}

}  // namespace
}  // namespace kavlo
