// Exact decimal numbers: a 96-bit unsigned mantissa, a sign and a decimal scale of 0 to 28.
// Every amount, balance, unit count, price and rate is one of these; binary floating point is
// used only when a model is rendered.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavlo {

class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;  // zero, scale 0
    static Decimal from_int(int64_t value);

    // Optional sign, digits, optional "." and fraction digits ("12", "-0.01", "+3.", ".5").
    // No white space, no separators, no exponent. Fraction digits beyond what fits are rounded
    // half to even; an integer part beyond 96 bits does not read.
    static std::optional<Decimal> parse(std::string_view text);
    // As parse, and additionally a mantissa with an "e"/"E" exponent ("1.5e3", "2E-4"),
    // rounded to the precision the type holds.
    static std::optional<Decimal> parse_scientific(std::string_view text);

    // Arithmetic. A result that needs more than 28 decimal places or more than 96 bits is
    // rounded half to even to the largest scale that fits; overflow of the integer part (and
    // division by zero) gives nothing. An exact quotient keeps the dividend's scale less the
    // divisor's (at least 0), or the fewest places above that which hold it (10/4 = 2.5,
    // 1.00/1 = 1.00); any other quotient gets as many digits as fit (2/3 = 0.666...667).
    std::optional<Decimal> checked_add(const Decimal& other) const;
    std::optional<Decimal> checked_sub(const Decimal& other) const;
    std::optional<Decimal> checked_mul(const Decimal& other) const;
    std::optional<Decimal> checked_div(const Decimal& other) const;

    // Operator forms for readers summing statement figures: an overflow saturates at the
    // largest magnitude of the right sign (no statement comes near 7.9e28), division by zero
    // gives zero.
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal operator-() const;

    Decimal abs() const;
    // Rounds half to even to at most `scale` decimal places (a smaller scale is kept).
    Decimal round_dp(int scale) const;
    // The same value with trailing fractional zeros removed (100.50 -> 100.5).
    Decimal normalized() const;

    bool is_zero() const { return lo_ == 0 && mid_ == 0 && hi_ == 0; }
    bool is_negative() const { return negative_ && !is_zero(); }
    int scale() const { return scale_; }

    // Comparison by value: 100.0 equals 100.00, and -0 equals 0.
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

    // Text keeping the scale: "1250.50", "-0.01", "7".
    std::string to_string() const;
    // The nearest double.
    double to_double() const;
    // Hash consistent with ==.
    size_t hash() const;

private:
    uint32_t lo_ = 0, mid_ = 0, hi_ = 0;
    uint8_t scale_ = 0;
    bool negative_ = false;

    friend class DecimalAccess;
};

struct DecimalHash {
    size_t operator()(const Decimal& d) const { return d.hash(); }
};

}  // namespace kavlo
