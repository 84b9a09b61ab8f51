// The hand reader behind parse_date and parse_local_date_time must give the date library's
// answer on every text: both are compared here with the library read through a string stream.
#include <gtest/gtest.h>

#include <locale>
#include <random>
#include <sstream>
#include <string>

#include "base/time.h"

namespace kavlo {
namespace {

using date::operator""_y;

// Reads the text with date::from_stream in the classic locale, so month names are English whatever
// the global locale. It accepts the result only when the stream has not failed and no character is
// left over, the same whole-text rule the hand reader keeps.
template <typename T>
std::optional<T> library_reading(std::string_view text, const char* pattern) {
    if (!seconds_can_start(text, pattern)) return std::nullopt;  // the library misbehaves there
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    T value{};
    date::from_stream(in, pattern, value);
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return value;
}

// Checks the date-only reader and the date-and-time reader on the same text and pattern, and
// prints both on any mismatch.
void expect_library_answer(std::string_view text, const char* pattern) {
    EXPECT_EQ(parse_date(text, pattern), library_reading<Date>(text, pattern)) << '"' << text << "\" " << pattern;
    EXPECT_EQ(parse_local_date_time(text, pattern), library_reading<date::local_seconds>(text, pattern))
        << '"' << text << "\" " << pattern;
}

// Covers two- and four-digit years, numeric and named months, packed fields without separators,
// and literal text between fields.
constexpr const char* kPatterns[] = {
    "%d/%m/%y", "%d/%m/%Y", "%d-%m-%Y", "%Y-%m-%d", "%d-%b-%Y", "%d-%b-%y", "%d-%b-%Y %H:%M:%S",
    "%d/%m/%Y / %H:%M", "%d%m%Y%H%M%S", "%Y-%m-%d, %H:%M:%S", "%d %b, %Y", "%B %d, %Y",
};

TEST(DatePattern, ReadsWhatTheLibraryReads) {
    struct Case {
        const char* text;
        const char* pattern;
        std::optional<Date> expected;
    };
    // Each case also names the date parse_date should give, so a wrong answer both readers share
    // still fails. %y stops after two digits, leaving text unread, and the reading is then
    // refused. Month names match in any letter case, as three letters or in full. A date reading
    // passes over times that parse_local_date_time refuses.
    const Case cases[] = {
        {"01/04/24", "%d/%m/%y", 2024_y / 4 / 1},
        {"1/4/24", "%d/%m/%y", 2024_y / 4 / 1},
        {"01/04/69", "%d/%m/%y", 1969_y / 4 / 1},  // the two-digit pivot
        {"01/04/68", "%d/%m/%y", 2068_y / 4 / 1},
        {"01/04/2024", "%d/%m/%y", std::nullopt},
        {"01/04/7", "%d/%m/%Y", 7_y / 4 / 1},  // one to four year digits
        {"01/04/12345", "%d/%m/%Y", std::nullopt},
        {"+1/04/2024", "%d/%m/%Y", 2024_y / 4 / 1},  // the library takes a sign on the day
        {"01/04/-2024", "%d/%m/%Y", date::year{-2024} / 4 / 1},
        {"00/04/2024", "%d/%m/%Y", std::nullopt},
        {"31/04/2024", "%d/%m/%Y", std::nullopt},
        {"29-02-2023", "%d-%m-%Y", std::nullopt},
        {"29-02-2024", "%d-%m-%Y", 2024_y / 2 / 29},
        {"2024-1-5", "%Y-%m-%d", 2024_y / 1 / 5},
        {"2024-01-05x", "%Y-%m-%d", std::nullopt},
        {"", "%Y-%m-%d", std::nullopt},
        {"05-jAn-2024", "%d-%b-%Y", 2024_y / 1 / 5},
        {"05-SEPTEMBER-2024", "%d-%b-%Y", 2024_y / 9 / 5},
        {"05-Sept-2024", "%d-%b-%Y", std::nullopt},
        {"05-Marc-2024", "%d-%b-%Y", std::nullopt},
        {"05-Mayo-2024", "%d-%b-%Y", std::nullopt},
        {"05-Jun-24", "%d-%b-%y", 2024_y / 6 / 5},
        {"05-Jan-2024 23:59:59", "%d-%b-%Y %H:%M:%S", 2024_y / 1 / 5},
        {"05-Jan-2024 24:00:00", "%d-%b-%Y %H:%M:%S", 2024_y / 1 / 5},  // a date reading ignores the time
        {"05-Jan-2024 10:60:00", "%d-%b-%Y %H:%M:%S", 2024_y / 1 / 5},
        {"05-Jan-2024 10:00:60", "%d-%b-%Y %H:%M:%S", 2024_y / 1 / 5},
        {"05-Jan-2024 1:2:3", "%d-%b-%Y %H:%M:%S", 2024_y / 1 / 5},
        {"05-Jan-2024 1:2:3.", "%d-%b-%Y %H:%M:%S", 2024_y / 1 / 5},  // a decimal point in the seconds
        {"05-Jan-2024 1:2:.5", "%d-%b-%Y %H:%M:%S", 2024_y / 1 / 5},
        {"05-Jan-202410:11:12", "%d-%b-%Y %H:%M:%S", 2024_y / 1 / 5},  // a space takes zero or more
        {"05-Jan-2024 \t 10:11:12", "%d-%b-%Y %H:%M:%S", 2024_y / 1 / 5},
        {"05-Jan-2024", "%d-%b-%Y %H:%M:%S", std::nullopt},
        {"05-Jan-2024 10:11", "%d-%b-%Y %H:%M:%S", std::nullopt},
        {"16/03/2024 / 09:05", "%d/%m/%Y / %H:%M", 2024_y / 3 / 16},
        {"05012024101112", "%d%m%Y%H%M%S", 2024_y / 1 / 5},
        {"March 15, 2024", "%B %d, %Y", 2024_y / 3 / 15},
        {"05 mar, 2024", "%d %b, %Y", 2024_y / 3 / 5},
        {"05/03/2024", "%d/%m/%Y %Z", std::nullopt},  // a pattern element the hand reader leaves alone
        {"05/03", "%d/%m", std::nullopt},
        {"05/03/2024/2025", "%d/%m/%Y/%Y", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_date(c.text, c.pattern), c.expected) << c.text << " " << c.pattern;
        expect_library_answer(c.text, c.pattern);
    }
}

TEST(DatePattern, ReadsTimesOfDay) {
    EXPECT_EQ(parse_local_date_time("05-Jan-2024 23:59:59", "%d-%b-%Y %H:%M:%S"),
              date::local_days{2024_y / 1 / 5} + std::chrono::seconds{86399});
    EXPECT_EQ(parse_local_date_time("16/03/2024 / 09:05", "%d/%m/%Y / %H:%M"),
              date::local_days{2024_y / 3 / 16} + std::chrono::minutes{545});
    // Also 31 February, which the date-only reader refuses as well.
    for (const char* text : {"05-Jan-2024 24:00:00", "05-Jan-2024 10:60:00", "05-Jan-2024 10:00:60", "31-Feb-2024 10:00:00"})
        EXPECT_EQ(parse_local_date_time(text, "%d-%b-%Y %H:%M:%S"), std::nullopt) << text;
}

// Texts written from each pattern with random field values and widths, then damaged at random.
class TextMaker {
public:
    explicit TextMaker(uint32_t seed) : random_(seed) {}

    // Copies literal characters, including a trailing lone '%', and replaces each conversion with
    // a random value. The ranges run past the valid ones (days to 39, months to 14, hours to 25,
    // minutes and seconds to 61) so invalid fields get tried. Any other conversion letter, such as
    // b or B, becomes a month name.
    std::string make(std::string_view pattern) {
        std::string text;
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '%' || i + 1 == pattern.size()) {
                text += pattern[i];
                continue;
            }
            switch (pattern[++i]) {
                case 'd': text += number(below(40), 2); break;
                case 'm': text += number(below(15), 2); break;
                case 'y': text += number(below(100), 2); break;
                case 'Y': text += number(below(10000), 4); break;
                case 'H': text += number(below(26), 2); break;
                case 'M':
                case 'S': text += number(below(62), 2); break;
                default: text += month_name(); break;
            }
        }
        // Zero, one or two random edits follow.
        for (int damage = static_cast<int>(below(3)); damage > 0; --damage) damage_once(text);
        return text;
    }

private:
    // Uniform from 0 to bound minus one; bound must be at least 1.
    uint32_t below(uint32_t bound) { return std::uniform_int_distribution<uint32_t>(0, bound - 1)(random_); }

    // Sometimes zero-padded to the widest, sometimes as short as it goes.
    std::string number(uint32_t value, size_t widest) {
        std::string digits = std::to_string(value);
        if (below(2) && digits.size() < widest) digits.insert(0, widest - digits.size(), '0');
        return digits;
    }

    std::string month_name() {
        static constexpr const char* kNames[] = {"January", "February", "March",   "April",    "May",     "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
        std::string name = kNames[below(12)];
        // Half the names are shortened, either to three letters or to a random length from one up
        // to the full name.
        if (below(2)) name.resize(below(2) ? 3 : 1 + below(static_cast<uint32_t>(name.size())));
        for (char& c : name)
            if (below(3) == 0) c = static_cast<char>(c ^ 0x20);  // flip the letter case
        return name;
    }

    void damage_once(std::string& text) {
        static constexpr std::string_view kAlphabet = "0123456789/-:., +\tJjaNnuSsy";
        const char c = kAlphabet[below(static_cast<uint32_t>(kAlphabet.size()))];
        // The position may equal the size, so an insert can append there, while a replace or erase
        // at that position does nothing.
        const size_t at = below(static_cast<uint32_t>(text.size() + 1));
        switch (below(3)) {
            case 0: text.insert(at, 1, c); break;
            case 1:
                if (at < text.size()) text[at] = c;
                break;
            default:
                if (at < text.size()) text.erase(at, 1);
                break;
        }
    }

    std::mt19937 random_;
};

TEST(DatePattern, AgreesWithTheLibraryOnRandomTexts) {
    // The fixed seed gives the same 36000 texts, 3000 per pattern, on every run.
    TextMaker maker(20240401);
    for (const char* pattern : kPatterns)
        for (int i = 0; i < 3000; ++i) expect_library_answer(maker.make(pattern), pattern);
}
TEST(DatePattern, FormatsYearsOutsideFourDigits) {
    // A negative year keeps its sign within four characters, five-digit years print in full, and
    // year zero pads to four zeros.
    EXPECT_EQ(format_date(date::year{-1} / 1 / 2), "-001-01-02");
    EXPECT_EQ(format_date(10000_y / 1 / 2), "10000-01-02");
    EXPECT_EQ(format_date(0_y / 12 / 31), "0000-12-31");
}

}  // namespace
}  // namespace kavlo
