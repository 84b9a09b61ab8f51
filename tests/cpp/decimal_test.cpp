/*
 * Tests Decimal, a signed value stored as an integer mantissa of at most 96 bits (kMax is the
 * largest) with up to 28 decimal places. Covered are parsing, with half-to-even rounding of excess
 * digits, and checked arithmetic that gives nothing on overflow or division by zero. Also covered
 * are operators that clamp instead, comparison and hashing by value across scales, conversion to
 * text and double, and rounding. Results keep their scale while they fit and lose places only when
 * the mantissa would overflow.
 */
#include "base/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>

namespace kavlo {
namespace {

constexpr const char* kMax = "79228162514264337593543950335";  // 2^96 - 1
// Marks an expected empty result in the case tables.
constexpr const char* kNone = "none";

// Fails the current test on text that does not parse and returns zero, so one bad literal cannot
// stop the remaining cases.
Decimal D(const char* text) {
    const auto d = Decimal::parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

// Writes a missing result as "none", so expected values can be plain strings.
std::string show(const std::optional<Decimal>& d) { return d ? d->to_string() : kNone; }

struct TextCase {
    const char* input;
    const char* expected;  // to_string of the result, or kNone
};

TEST(DecimalParse, ReadsPlainNumbersKeepingTheirScale) {
    // Trailing zeros are kept, leading zeros dropped, and the sign of a zero dropped: "-0.00"
    // reads as "0.00".
    const TextCase cases[] = {
        {"12", "12"},          {"-0.01", "-0.01"},    {"+3.", "3"},      {".5", "0.5"},
        {"-.5", "-0.5"},       {"007.50", "7.50"},    {"1250.50", "1250.50"}, {"0.00", "0.00"},
        {"-0.00", "0.00"},     {"-0", "0"},           {kMax, kMax},      {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"7.9228162514264337593543950335", "7.9228162514264337593543950335"},
        {"000000000000000000000000000000000000000001", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(Decimal::parse(c.input)), c.expected) << c.input;
}

TEST(DecimalParse, RejectsMalformedText) {
    // Plain parse takes no exponent, no thousands separator, no surrounding whitespace, and only
    // ASCII digits.
    for (const char* text : {"", "-", "+", ".", "-.", "1,000", " 1", "1 ", "1e3", "1.2.3", "--1", "+-1", "0x10",
                             "1_000", "١٢", "nan", "inf", "1.5e", "\t2"}) {
        EXPECT_FALSE(Decimal::parse(text).has_value()) << '"' << text << '"';
    }
}

TEST(DecimalParse, RoundsExcessDigitsHalfToEvenAndRejectsHugeIntegers) {
    // In the .55 case, at one place the value would round to ...33.6. That mantissa is 2^96 and
    // does not fit, so the scale drops to zero and the value rounds to ...34. The .45 case fits at
    // one place and keeps the even 4.
    const TextCase cases[] = {
        // An exact half at the 28th place, kept digit even, then odd, then just above half.
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
        {"0.123456789012345678901234567851", "0.1234567890123456789012345679"},
        {"0.123456789012345678901234567849999", "0.1234567890123456789012345678"},
        {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.0000000000000000000000000000000", "0.0000000000000000000000000000"},
        // Beyond 96 bits the scale drops until the rounded mantissa fits.
        {"7922816251426433759354395033.45", "7922816251426433759354395033.4"},
        {"7922816251426433759354395033.55", "7922816251426433759354395034"},
        {"79228162514264337593543950335.4", kMax},
        {"79228162514264337593543950335.5", kNone},  // rounds to 2^96
        {"79228162514264337593543950336", kNone},
        {"100000000000000000000000000000", kNone},
        {"-79228162514264337593543950336", kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(show(Decimal::parse(c.input)), c.expected) << c.input;
}

TEST(DecimalParse, ScientificNotation) {
    // parse_scientific folds the exponent into the scale: "1.50E1" keeps one place as "15.0", and
    // "2E-4" gains four places. Places past 28 round half to even, so 2.5e-28 ends in 2. An
    // exponent too large to hold gives zero for a zero mantissa or a negative exponent, and
    // nothing for a positive one.
    const TextCase cases[] = {
        {"1.5e3", "1500"},   {"1.50E1", "15.0"},  {"2E-4", "0.0002"}, {"-7.5e-1", "-0.75"}, {"123", "123"},
        {"1e+2", "100"},     {"1e0028", "10000000000000000000000000000"}, {"1e29", kNone},
        {"0e99999", "0"},    {"0.00e-40", "0.0000000000000000000000000000"},
        {"5e-29", "0.0000000000000000000000000000"}, {"1.5e-28", "0.0000000000000000000000000002"},
        {"2.5e-28", "0.0000000000000000000000000002"},
        {"1e-99999999999999999999999", "0.0000000000000000000000000000"},
        {"1e99999999999999999999999", kNone},
        {"1e", kNone},       {"e5", kNone},       {"1e+", kNone},     {"1e5.0", kNone},     {"1 e5", kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(show(Decimal::parse_scientific(c.input)), c.expected) << c.input;
}

struct ArithCase {
    char op;
    const char* a;
    const char* b;
    const char* expected;
};

// Any op other than '+', '-' or '*' divides.
std::optional<Decimal> apply(const ArithCase& c) {
    const Decimal a = D(c.a), b = D(c.b);
    switch (c.op) {
        case '+': return a.checked_add(b);
        case '-': return a.checked_sub(b);
        case '*': return a.checked_mul(b);
        default: return a.checked_div(b);
    }
}

TEST(DecimalArithmetic, CheckedFormsRoundOrGiveNothing) {
    // Sums and differences take the larger scale, and products add the scales up to 28 places.
    // Quotients keep at least the dividend's scale, add places only as needed, and stop at 28,
    // rounding half to even: 10/4 gives 2.5 and 1.00/1 gives 1.00. A result too wide first loses
    // places by rounding, as with kMax plus 0.4. It is refused only if it still overflows, as kMax
    // plus 0.5 rounding to 2^96 does.
    const ArithCase cases[] = {
        {'+', "1.10", "2.205", "3.305"},
        {'+', "1.50", "1.50", "3.00"},
        {'+', "-1.50", "1.5", "0.00"},
        {'-', "1.10", "2.205", "-1.105"},
        {'-', "-5", "-7.25", "2.25"},
        {'+', kMax, "1", kNone},
        {'-', "-79228162514264337593543950335", "1", kNone},
        {'+', kMax, "-1", "79228162514264337593543950334"},
        {'+', kMax, "0.4", kMax},
        {'+', "79228162514264337593543950334", "0.5", "79228162514264337593543950334"},
        {'+', kMax, "0.5", kNone},
        {'+', "7922816251426433759354395033.5", "0.05", "7922816251426433759354395034"},
        {'*', "1.5", "2.00", "3.000"},
        {'*', "-1.5", "2", "-3.0"},
        {'*', "0.0000000000000000000000000001", "0.5", "0.0000000000000000000000000000"},
        {'*', "0.0000000000000000000000000001", "1.5", "0.0000000000000000000000000002"},
        {'*', "0.0000000000000000000000000003", "0.5", "0.0000000000000000000000000002"},
        {'*', "0.1000000000000000000000000001", "0.1000000000000000000000000001", "0.0100000000000000000000000000"},
        {'*', "281474976710656", "281474976710656", kNone},  // exactly 2^96
        {'*', kMax, kMax, kNone},
        {'*', kMax, "0.5", "39614081257132168796771975168"},  // ...167.5, half to even
        {'/', "1", "3", "0.3333333333333333333333333333"},
        {'/', "2", "3", "0.6666666666666666666666666667"},
        {'/', "1", "7", "0.1428571428571428571428571429"},
        {'/', "10", "4", "2.5"},
        {'/', "1.00", "1", "1.00"},
        {'/', "3.3333", "3", "1.1111"},
        {'/', "100", "0.5", "200"},
        {'/', "-7", "2", "-3.5"},
        {'/', "0.00", "3", "0.00"},
        {'/', "1", "1024", "0.0009765625"},
        {'/', kMax, "3", "26409387504754779197847983445"},
        {'/', kMax, "0.5", kNone},
        {'/', "1", kMax, "0.0000000000000000000000000000"},
        {'/', "5", "0", kNone},
        {'/', "5", "0.000", kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(show(apply(c)), c.expected) << c.a << ' ' << c.op << ' ' << c.b;
    }
}

TEST(DecimalArithmetic, OperatorsSaturateAndDivideByZeroToZero) {
    const Decimal max = D(kMax);
    const Decimal min = -max;
    EXPECT_EQ((max + D("1")).to_string(), kMax);
    EXPECT_EQ((min - D("0.9")).to_string(), "-79228162514264337593543950335");
    EXPECT_EQ((max * D("-2")).to_string(), "-79228162514264337593543950335");
    // The product of the two most negative values clamps to kMax.
    EXPECT_EQ((min * min).to_string(), kMax);
    EXPECT_EQ((max / D("0.1")).to_string(), kMax);
    // Dividing by zero gives 0 at scale 0, not at the dividend's scale.
    EXPECT_EQ((D("5") / D("0.00")).to_string(), "0");
    EXPECT_EQ((D("1.25") / D("0.5")).to_string(), "2.5");
    Decimal sum;
    for (const char* amount : {"100.50", "-20.25", "0.75"}) sum += D(amount);
    // The sum keeps two places, the largest scale among its terms.
    EXPECT_EQ(sum.to_string(), "81.00");
    sum -= D("81");
    EXPECT_TRUE(sum.is_zero());
    // A zero reached by subtraction is not negative.
    EXPECT_FALSE(sum.is_negative());
}

TEST(DecimalCompare, ByValueAcrossScalesAndSigns) {
    EXPECT_EQ(D("100.0"), D("100.00"));
    EXPECT_EQ(D("-0"), D("0.000"));
    // Equal across scales, including a 29th decimal zero that parse drops.
    EXPECT_EQ(D("7.9228162514264337593543950335"), D("7.92281625142643375935439503350"));
    EXPECT_LT(D("-1"), D("0"));
    EXPECT_LT(D("-2.5"), D("-2.49"));
    EXPECT_LT(D("0.0000000000000000000000000001"), D("0.001"));
    // Mantissas near 2^96 at different scales still compare by value.
    EXPECT_GT(D(kMax), D("7922816251426433759354395033.5"));
    EXPECT_LT(D("-79228162514264337593543950335"), D("-7.9228162514264337593543950335"));
    EXPECT_NE(D("1.01"), D("1.1"));
}

TEST(DecimalCompare, HashAgreesWithEquality) {
    std::unordered_set<Decimal, DecimalHash> set;
    for (const char* text : {"100", "100.0", "100.000", "-0", "0.00", "2.50", "2.5", "-2.5"}) set.insert(D(text));
    EXPECT_EQ(set.size(), 4u);  // 100, 0, 2.5, -2.5
    // Equal values at different scales, and zeros of either sign, must hash alike.
    EXPECT_EQ(D("0.10").hash(), D("0.1").hash());
    EXPECT_EQ(D("-0.00").hash(), Decimal().hash());
}

TEST(DecimalConvert, ToStringFromIntAndToDouble) {
    EXPECT_EQ(Decimal().to_string(), "0");
    // Negating a zero keeps its scale and prints no minus sign.
    EXPECT_EQ((-D("0.00")).to_string(), "0.00");
    EXPECT_EQ(Decimal::from_int(-42).to_string(), "-42");
    // The full int64_t range converts, including its minimum.
    EXPECT_EQ(Decimal::from_int(std::numeric_limits<int64_t>::min()).to_string(), "-9223372036854775808");
    EXPECT_EQ(Decimal::from_int(std::numeric_limits<int64_t>::max()).to_string(), "9223372036854775807");
    EXPECT_EQ(D("0.1").to_double(), 0.1);
    EXPECT_EQ(D("-1250.50").to_double(), -1250.5);
    // kMax and the double literal both round to 2^96.
    EXPECT_EQ(D(kMax).to_double(), 79228162514264337593543950335.0);
    // Dividing the mantissa by a power of ten in doubles would round twice here.
    EXPECT_EQ(D("0.0000000000000000000000000062").to_double(), 6.2e-27);
    EXPECT_EQ(D("4.66304711993058568").to_double(), 4.66304711993058568);
    // 2^53 + 1 has no double; it rounds to the even neighbour 2^53.
    EXPECT_EQ(D("9007199254740993").to_double(), 9007199254740992.0);
}

TEST(DecimalRound, RoundDpNormalizedAbs) {
    const struct {
        const char* input;
        int scale;
        const char* expected;
    } cases[] = {
        {"2.345", 2, "2.34"}, {"2.355", 2, "2.36"}, {"-2.355", 2, "-2.36"}, {"2.3451", 2, "2.35"},
        {"0.5", 0, "0"},      {"1.5", 0, "2"},      {"2.5", 0, "2"},        {"-0.5", 0, "0"},
        {"1.5", 3, "1.5"},    {"1.55", -1, "2"},    {kMax, 0, kMax},        {"7.9228162514264337593543950335", 27, "7.922816251426433759354395034"},
    };
    // round_dp rounds half to even and leaves values with fewer places unchanged. It treats a
    // negative scale as zero and drops the sign of a rounded zero, so -0.5 at 0 places gives 0.
    for (const auto& c : cases) EXPECT_EQ(D(c.input).round_dp(c.scale).to_string(), c.expected) << c.input << ' ' << c.scale;

    // normalized removes trailing zeros, down to no places.
    EXPECT_EQ(D("100.50").normalized().to_string(), "100.5");
    EXPECT_EQ(D("100.00").normalized().to_string(), "100");
    EXPECT_EQ(D("-0.000").normalized().to_string(), "0");
    EXPECT_EQ(D("-3.20").abs().to_string(), "3.20");
    EXPECT_EQ((-D("3.20")).to_string(), "-3.20");
    EXPECT_EQ(D("-3.20").scale(), 2);
}

}  // namespace
}  // namespace kavlo
