#include "base/date_pattern.h"

#include <array>
#include <cstdint>

#include "base/text.h"

namespace kavlo::date_pattern {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"january", "february", "march",     "april",
                                                          "may",     "june",     "july",      "august",
                                                          "september", "october", "november", "december"};
constexpr size_t kLongestMonthName = 9;

// The classic locale's white space, which is what a space in a pattern skips.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// One bit per field, so that a pattern naming a field twice is left to the library (which then
// checks that both readings agree).
enum FieldBit : uint8_t { kDay = 1, kMonth = 2, kYear = 4, kHour = 8, kMinute = 16, kSecond = 32 };

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ == text_.size(); }

    // A literal pattern character must come next.
    bool take(char c) {
        if (at_end() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    void skip_space() {
        while (!at_end() && is_space(text_[pos_])) ++pos_;
    }

    // As the library reads a number: as many digits as there are, up to `max`, at least one.
    // Some fields take a sign there; those spellings are left to the library.
    Outcome number(size_t max, int& value) {
        if (!at_end() && (text_[pos_] == '+' || text_[pos_] == '-')) return Outcome::Unsure;
        value = 0;
        size_t count = 0;
        while (count < max && !at_end() && is_digit(text_[pos_])) {
            value = value * 10 + (text_[pos_++] - '0');
            ++count;
        }
        return count > 0 ? Outcome::Read : Outcome::Refused;
    }

    // Two characters of seconds; the library also takes a decimal point among them.
    Outcome seconds(int& value) {
        for (size_t i = pos_; i < text_.size() && i < pos_ + 2; ++i)
            if (text_[i] == '.') return Outcome::Unsure;
        return number(2, value);
    }

    // A whole English month name or its first three letters, in any letter case. Other runs
    // of letters (prefixes, misspellings) are left to the library, which reads names its own way.
    Outcome month_name(int& month) {
        size_t end = pos_;
        while (end < text_.size() && end - pos_ <= kLongestMonthName && is_letter(text_[end])) ++end;
        const std::string_view run = text_.substr(pos_, end - pos_);
        for (size_t i = 0; i < kMonthNames.size(); ++i) {
            if (equals_ignore_ascii_case(run, kMonthNames[i]) || equals_ignore_ascii_case(run, kMonthNames[i].substr(0, 3))) {
                month = static_cast<int>(i) + 1;
                pos_ = end;
                return Outcome::Read;
            }
        }
        return Outcome::Unsure;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// A two-digit year falls in 1969-2068, as the library places it.
int full_year(int two_digit_year) { return two_digit_year + (two_digit_year >= 69 ? 1900 : 2000); }

}  // namespace

Outcome read(std::string_view text, std::string_view pattern, Fields& fields) {
    Reader in(text);
    unsigned seen = 0;
    bool two_digit_year = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char p = pattern[i];
        if (p != '%') {
            if (is_space(p)) in.skip_space();
            else if (!in.take(p)) return Outcome::Refused;
            continue;
        }
        if (++i == pattern.size()) return Outcome::Unsure;
        Outcome step = Outcome::Unsure;
        unsigned bit = 0;
        switch (pattern[i]) {
            case 'd': bit = kDay; step = in.number(2, fields.day); break;
            case 'm': bit = kMonth; step = in.number(2, fields.month); break;
            case 'b':
            case 'B': bit = kMonth; step = in.month_name(fields.month); break;
            case 'y': bit = kYear; two_digit_year = true; step = in.number(2, fields.year); break;
            case 'Y': bit = kYear; step = in.number(4, fields.year); break;
            case 'H': bit = kHour; step = in.number(2, fields.hour); break;
            case 'M': bit = kMinute; step = in.number(2, fields.minute); break;
            case 'S': bit = kSecond; step = in.seconds(fields.second); break;
            default: return Outcome::Unsure;
        }
        if (seen & bit) return Outcome::Unsure;
        if (step != Outcome::Read) return step;
        seen |= bit;
    }
    if (!in.at_end()) return Outcome::Refused;
    if ((seen & (kDay | kMonth | kYear)) != (kDay | kMonth | kYear)) return Outcome::Unsure;
    if (two_digit_year) fields.year = full_year(fields.year);
    return Outcome::Read;
}

}  // namespace kavlo::date_pattern
