#include "base/decimal.h"

#include "base/unreadable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

namespace kavlo {

namespace {

using u128 = unsigned __int128;

constexpr u128 kLimit = u128{1} << 96;  // every mantissa is below this
// Digit accumulators stop growing here: still far from the top of 128 bits, and above kLimit,
// so a value that stops here always loses at least one digit when it is fitted.
constexpr u128 kGuard = u128{1} << 100;
// Exponents are saturated here: far beyond any that leaves a nonzero value representable, far
// below any that could overflow the 64-bit position arithmetic.
constexpr int64_t kExponentClamp = 1'000'000'000'000'000;

constexpr std::array<u128, 29> make_powers_of_ten() {
    std::array<u128, 29> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}
constexpr std::array<u128, 29> kPow10 = make_powers_of_ten();

// An unsigned 256-bit intermediate (little-endian 64-bit words): wide enough for the product of
// two mantissas and for a mantissa scaled up by 10^28.
struct Wide {
    std::array<uint64_t, 4> w{};

    static Wide of(u128 v) {
        Wide r;
        r.w[0] = static_cast<uint64_t>(v);
        r.w[1] = static_cast<uint64_t>(v >> 64);
        return r;
    }

    static Wide product(u128 a, u128 b) {
        const uint64_t a_words[2] = {static_cast<uint64_t>(a), static_cast<uint64_t>(a >> 64)};
        const uint64_t b_words[2] = {static_cast<uint64_t>(b), static_cast<uint64_t>(b >> 64)};
        Wide r;
        for (size_t i = 0; i < 2; ++i) {
            for (size_t j = 0; j < 2; ++j) r.add_at(i + j, u128{a_words[i]} * b_words[j]);
        }
        return r;
    }

    // Adds v at word `at`; the callers' operands are small enough that no carry leaves the top.
    void add_at(size_t at, u128 v) {
        for (size_t i = at; i < w.size() && v != 0; ++i) {
            const u128 sum = u128{w[i]} + static_cast<uint64_t>(v);
            w[i] = static_cast<uint64_t>(sum);
            v = (v >> 64) + (sum >> 64);
        }
    }

    void add(const Wide& o) {
        for (size_t i = 0; i < w.size(); ++i) add_at(i, o.w[i]);
    }

    // Requires *this >= o.
    void subtract(const Wide& o) {
        uint64_t borrow = 0;
        for (size_t i = 0; i < w.size(); ++i) {
            const uint64_t d = w[i] - o.w[i] - borrow;
            borrow = (w[i] < o.w[i] || (w[i] == o.w[i] && borrow)) ? 1 : 0;
            w[i] = d;
        }
    }

    // Divides in place and returns the remainder.
    uint32_t divide_small(uint32_t divisor) {
        u128 rem = 0;
        for (size_t i = w.size(); i-- > 0;) {
            const u128 cur = (rem << 64) | w[i];
            w[i] = static_cast<uint64_t>(cur / divisor);
            rem = cur % divisor;
        }
        return static_cast<uint32_t>(rem);
    }

    bool fits_mantissa() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    u128 low() const { return (u128{w[1]} << 64) | w[0]; }

    friend std::strong_ordering operator<=>(const Wide& a, const Wide& b) {
        for (size_t i = a.w.size(); i-- > 0;) {
            if (a.w[i] != b.w[i]) return a.w[i] <=> b.w[i];
        }
        return std::strong_ordering::equal;
    }
};

struct Fitted {
    u128 mantissa;
    int scale;
};

// Rounds value × 10^-scale half to even to the largest scale, at most max_scale, whose mantissa
// fits 96 bits. `sticky` says nonzero digits lie below the last digit of `value`; callers set it
// only when at least one digit will be removed, so it always meets a removed digit. Nothing when
// even the integer part does not fit.
std::optional<Fitted> fit(Wide value, int scale, bool sticky, int max_scale) {
    uint32_t last = 0;  // the most recently removed digit; sticky covers the ones below it
    while (scale > max_scale || !value.fits_mantissa()) {
        if (scale == 0) return std::nullopt;
        sticky = sticky || last != 0;
        last = value.divide_small(10);
        --scale;
    }
    u128 m = value.low();
    for (;;) {
        const bool up = last > 5 || (last == 5 && (sticky || (m & 1) != 0));
        if (!up) return Fitted{m, scale};
        if (m + 1 < kLimit) return Fitted{m + 1, scale};
        // Rounding up carried into bit 96: give up one more digit of the unrounded value.
        if (scale == 0) return std::nullopt;
        sticky = sticky || last != 0;
        last = static_cast<uint32_t>(m % 10);
        m /= 10;
        --scale;
    }
}

// Both mantissas brought to the larger of the two scales (exact: the shift is at most 10^28).
struct Aligned {
    Wide a, b;
    int scale;
};

}  // namespace

// The one place that reads and builds the private representation.
class DecimalAccess {
public:
    static u128 mantissa(const Decimal& d) {
        return (u128{d.hi_} << 64) | (u128{d.mid_} << 32) | d.lo_;
    }

    // mantissa < 2^96, 0 <= scale <= 28. Zero is never negative.
    static Decimal make(u128 mantissa, int scale, bool negative) {
        Decimal d;
        d.lo_ = static_cast<uint32_t>(mantissa);
        d.mid_ = static_cast<uint32_t>(mantissa >> 32);
        d.hi_ = static_cast<uint32_t>(mantissa >> 64);
        d.scale_ = static_cast<uint8_t>(scale);
        d.negative_ = negative && mantissa != 0;
        return d;
    }

    static std::optional<Decimal> make(const std::optional<Fitted>& f, bool negative) {
        if (!f) return std::nullopt;
        return make(f->mantissa, f->scale, negative);
    }

    static Aligned align(const Decimal& x, const Decimal& y) {
        const int scale = std::max(x.scale(), y.scale());
        return Aligned{Wide::product(mantissa(x), kPow10[scale - x.scale()]),
                       Wide::product(mantissa(y), kPow10[scale - y.scale()]), scale};
    }

    // Sum of x and y, with y's sign flipped when `negate_y`.
    static std::optional<Decimal> add(const Decimal& x, const Decimal& y, bool negate_y) {
        const bool x_neg = x.is_negative();
        const bool y_neg = y.is_negative() != negate_y;
        Aligned al = align(x, y);
        if (x_neg == y_neg) {
            al.a.add(al.b);
            return make(fit(al.a, al.scale, false, Decimal::kMaxScale), x_neg);
        }
        if (al.a >= al.b) {
            al.a.subtract(al.b);
            return make(fit(al.a, al.scale, false, Decimal::kMaxScale), x_neg);
        }
        al.b.subtract(al.a);
        return make(fit(al.b, al.scale, false, Decimal::kMaxScale), y_neg);
    }
};

namespace {

using DA = DecimalAccess;

// The largest magnitude, for the saturating operators.
Decimal saturated(bool negative) { return DA::make(kLimit - 1, 0, negative); }

// The digits of a number as written: integer digits, fraction digits and a power-of-ten exponent.
struct Written {
    std::string_view int_digits, frac_digits;
    int64_t exponent = 0;
    bool negative = false;

    size_t size() const { return int_digits.size() + frac_digits.size(); }
    // Digit k of the integer and fraction digits run together; zero outside them.
    unsigned digit(int64_t k) const {
        if (k < 0 || static_cast<uint64_t>(k) >= size()) return 0;
        const size_t i = static_cast<size_t>(k);
        const char c = i < int_digits.size() ? int_digits[i] : frac_digits[i - int_digits.size()];
        return static_cast<unsigned>(c - '0');
    }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view take_digits(std::string_view text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && is_digit(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

std::optional<Written> scan(std::string_view text, bool allow_exponent) {
    Written w;
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        w.negative = text[pos] == '-';
        ++pos;
    }
    w.int_digits = take_digits(text, pos);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        w.frac_digits = take_digits(text, pos);
    }
    if (w.int_digits.empty() && w.frac_digits.empty()) return std::nullopt;
    if (allow_exponent && pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool exp_negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            exp_negative = text[pos] == '-';
            ++pos;
        }
        const std::string_view exp_digits = take_digits(text, pos);
        if (exp_digits.empty()) return std::nullopt;
        for (char c : exp_digits) w.exponent = std::min(w.exponent * 10 + (c - '0'), kExponentClamp);
        if (exp_negative) w.exponent = -w.exponent;
    }
    if (pos != text.size()) return std::nullopt;
    return w;
}

// The written number, rounded half to even to the largest scale that fits.
std::optional<Decimal> build(const Written& w) {
    const int64_t n = static_cast<int64_t>(w.size());
    const int64_t natural_scale = std::max<int64_t>(static_cast<int64_t>(w.frac_digits.size()) - w.exponent, 0);
    int64_t first = 0;  // first nonzero digit
    while (first < n && w.digit(first) == 0) ++first;
    if (first == n) return DA::make(0, static_cast<int>(std::min<int64_t>(natural_scale, Decimal::kMaxScale)), false);

    // The value is 0.d[first]d[first+1]... × 10^point, with d[first] nonzero.
    const int64_t point = static_cast<int64_t>(w.int_digits.size()) + w.exponent - first;
    if (point > 29) return std::nullopt;  // at least 10^29, beyond 96 bits
    u128 acc = 0;
    for (int64_t k = 0; k < point; ++k) acc = acc * 10 + w.digit(first + k);
    if (acc >= kLimit) return std::nullopt;
    int64_t scale = 0;
    while (scale < natural_scale && scale <= Decimal::kMaxScale && acc < kGuard) {
        acc = acc * 10 + w.digit(first + point + scale);
        ++scale;
    }
    bool sticky = false;
    for (int64_t k = std::max(first + point + scale, first); k < n && !sticky; ++k) sticky = w.digit(k) != 0;
    return DA::make(fit(Wide::of(acc), static_cast<int>(scale), sticky, Decimal::kMaxScale), w.negative);
}

}  // namespace

namespace {

// A text written as a number that no decimal holds is noted as unreadable: the statement
// printed a figure its reader cannot use.
std::optional<Decimal> built_or_noted(const Written& w, std::string_view text) {
    std::optional<Decimal> value = build(w);
    if (!value) unreadable::note("number", text);
    return value;
}

}  // namespace

Decimal Decimal::from_int(int64_t value) {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return DA::make(magnitude, 0, value < 0);
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    const auto w = scan(text, false);
    if (!w) return std::nullopt;
    return built_or_noted(*w, text);
}

std::optional<Decimal> Decimal::parse_scientific(std::string_view text) {
    const auto w = scan(text, true);
    if (!w) return std::nullopt;
    return built_or_noted(*w, text);
}

std::optional<Decimal> Decimal::checked_add(const Decimal& other) const { return DA::add(*this, other, false); }

std::optional<Decimal> Decimal::checked_sub(const Decimal& other) const { return DA::add(*this, other, true); }

std::optional<Decimal> Decimal::checked_mul(const Decimal& other) const {
    const Wide product = Wide::product(DA::mantissa(*this), DA::mantissa(other));
    return DA::make(fit(product, scale() + other.scale(), false, kMaxScale), is_negative() != other.is_negative());
}

// An exact quotient keeps the dividend's scale less the divisor's (at least 0) or the smallest
// scale above that which holds it exactly (10/4 = 2.5, 1.00/1 = 1.00, 100/0.5 = 200); any other
// quotient gets as many digits as fit (1/3 = 0.3333333333333333333333333333).
std::optional<Decimal> Decimal::checked_div(const Decimal& other) const {
    const u128 b = DA::mantissa(other);
    if (b == 0) return std::nullopt;
    const bool negative = is_negative() != other.is_negative();
    const int preferred_scale = std::max(scale() - other.scale(), 0);
    // Long division, one decimal digit at a time, until the quotient is exact or has a digit
    // more than can be kept.
    u128 q = DA::mantissa(*this) / b;
    u128 r = DA::mantissa(*this) % b;
    int scale = this->scale() - other.scale();
    while (scale < 0 || (r != 0 && scale <= kMaxScale && q < kGuard)) {
        if (scale < 0 && q >= kLimit) return std::nullopt;  // the integer part alone is too big
        r *= 10;
        q = q * 10 + r / b;
        r %= b;
        ++scale;
    }
    if (r == 0) {
        while (scale > preferred_scale && q % 10 == 0) {
            q /= 10;
            --scale;
        }
    }
    return DA::make(fit(Wide::of(q), scale, r != 0, kMaxScale), negative);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return a.checked_add(b).value_or(saturated(a.is_negative()));
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    return a.checked_sub(b).value_or(saturated(a.is_negative()));
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    return a.checked_mul(b).value_or(saturated(a.is_negative() != b.is_negative()));
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.is_zero()) return Decimal();
    return a.checked_div(b).value_or(saturated(a.is_negative() != b.is_negative()));
}

Decimal Decimal::operator-() const { return DA::make(DA::mantissa(*this), scale(), !is_negative()); }

Decimal Decimal::abs() const { return DA::make(DA::mantissa(*this), scale(), false); }

Decimal Decimal::round_dp(int scale) const {
    const int target = std::clamp(scale, 0, kMaxScale);
    if (target >= this->scale()) return *this;
    // Fewer places never need more bits, so this always fits.
    const auto f = fit(Wide::of(DA::mantissa(*this)), this->scale(), false, target);
    return DA::make(f->mantissa, f->scale, is_negative());
}

Decimal Decimal::normalized() const {
    u128 m = DA::mantissa(*this);
    int s = scale();
    while (s > 0 && m % 10 == 0) {
        m /= 10;
        --s;
    }
    return DA::make(m, s, is_negative());
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const bool a_neg = a.is_negative();
    if (a_neg != b.is_negative()) return a_neg ? std::strong_ordering::less : std::strong_ordering::greater;
    const Aligned al = DA::align(a, b);
    return a_neg ? al.b <=> al.a : al.a <=> al.b;
}

std::string Decimal::to_string() const {
    u128 m = DA::mantissa(*this);
    std::string digits;
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    while (digits.size() <= static_cast<size_t>(scale())) digits.push_back('0');  // at least one integer digit
    std::string out;
    if (is_negative()) out.push_back('-');
    out.append(digits.rbegin(), digits.rend() - scale());
    if (scale() > 0) {
        out.push_back('.');
        out.append(digits.rend() - scale(), digits.rend());
    }
    return out;
}

double Decimal::to_double() const {
    // A mantissa below 2^53 and a power of ten up to 1e22 are both exact doubles, and IEEE
    // division rounds its result once, correctly: the same double the text reads as, without
    // writing the text (models turn every amount into a double).
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const u128 m = DA::mantissa(*this);
    if (m <= (u128{1} << 53) && static_cast<size_t>(scale()) < std::size(kPowersOfTen)) {
        const double magnitude = static_cast<double>(static_cast<uint64_t>(m)) / kPowersOfTen[scale()];
        return is_negative() ? -magnitude : magnitude;
    }
    // from_chars rounds correctly and ignores the locale.
    const std::string text = to_string();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

size_t Decimal::hash() const {
    // Equal values have the same normalized form; zero is never negative.
    const Decimal n = normalized();
    uint64_t h = (uint64_t{n.hi_} << 32 | n.mid_) * 0x9E3779B97F4A7C15ULL;
    h ^= (uint64_t{n.lo_} << 8 | n.scale_) + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= n.negative_ ? 0xD6E8FEB86659FD93ULL : 0;
    return static_cast<size_t>(h ^ (h >> 31));
}

}  // namespace kavlo
