/*
 * Table-driven checks of the date, name and text helpers. parse_indian_date reads day-first dates,
 * and the name helpers mask account numbers and drop honorifics. The text helpers trim, split and
 * change case using Unicode white space and the full case mapping.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "base/dates.h"
#include "base/names.h"
#include "base/text.h"

namespace kavlo {
namespace {

TEST(TextHelpers, ParseIndianDate) {
    // Refused rejects a time after the date, while Ignored reads the date and drops the time.
    constexpr auto refused = TimeAfterDate::Refused;
    constexpr auto ignored = TimeAfterDate::Ignored;
    // Two-digit years pivot: 50 and below land in the 2000s, 51 and above in the 1900s.
    const std::tuple<const char*, TimeAfterDate, std::optional<Date>> cases[] = {
        {"05/01/2024", refused, date::year{2024} / 1 / 5},
        {"5-Jan-24", refused, date::year{2024} / 1 / 5},
        {"31-DEC-99", refused, date::year{1999} / 12 / 31},
        {"1-1-50", refused, date::year{2050} / 1 / 1},
        {"1-1-51", refused, date::year{1951} / 1 / 1},
        {"1-1-+7", refused, date::year{2007} / 1 / 1},
        {"1-1-x7", refused, date::year{2000} / 1 / 1},
        {"01/02/2024 10:15:00", refused, std::nullopt},
        {"01/02/2024 10:15:00", ignored, date::year{2024} / 2 / 1},
        {"01/02/2024 10:15 AM", ignored, date::year{2024} / 2 / 1},
        {"  05/01/2024\xC2\xA0", refused, date::year{2024} / 1 / 5},
        {"5 January 2024", ignored, std::nullopt},
        {"05-January-2024", refused, std::nullopt},
        {"2024-01-05", refused, std::nullopt},
        {"x/+3/2024", refused, std::nullopt},
        {"//2024", refused, std::nullopt},
        {"05/01", refused, std::nullopt},
        {"99999999999-1-2024", refused, std::nullopt},
        {"31/02/2024", refused, std::nullopt},
        {"   ", ignored, std::nullopt},
    };
    // The input text is streamed into each failure message, so a broken case is named.
    for (const auto& [text, time, expected] : cases) EXPECT_EQ(parse_indian_date(text, time), expected) << text;
}

TEST(TextHelpers, MaskAccountNumber) {
    // All but the first two and last four characters become X; a six-character number has nothing
    // between them and stays whole.
    EXPECT_EQ(mask_account_number("12345678901234"), "12XXXXXXXX1234");
    EXPECT_EQ(mask_account_number(" 123456 "), "123456");
    EXPECT_EQ(mask_account_number("ABCDEFG"), "ABXDEFG");
    // Characters are counted, not bytes: of these eight characters, the two in the middle become
    // X.
    EXPECT_EQ(mask_account_number("\xC3\xA9\xC3\xA9" "34567\xC3\xA9"), "\xC3\xA9\xC3\xA9XX567\xC3\xA9");
}

TEST(TextHelpers, CollapseWhitespace) {
    EXPECT_EQ(collapse_whitespace("  Anita\t\n Rao\xC2\xA0\xE2\x80\x83Kumar  "), "Anita Rao Kumar");
    EXPECT_EQ(collapse_whitespace(""), "");
}

TEST(TextHelpers, StripHonorific) {
    // nullopt means no honorific was found, unlike an empty string, which means the whole text was
    // one. The honorific must stand alone, so Mrinal, Drishti and Mr.Sharma are left as they are.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"  Mrs.  Anita   Rao ", "Anita Rao"},
        {"MR", ""},
        {"Mr.", ""},
        {"mr ravi", "ravi"},
        {"MRS Anita", "Anita"},
        {"M/S Acme Traders", "Acme Traders"},
        {"Dr.\xC2\xA0Rao", "Rao"},
        {"Mrinal Pai", std::nullopt},
        {"Drishti", std::nullopt},
        {"Mr.Sharma", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(strip_honorific(text), expected) << text;
    EXPECT_EQ(normalize_person_name("Mrinal  Pai"), "Mrinal Pai");
    // normalize_person_name also collapses runs of spaces and drops SHRI.
    EXPECT_EQ(normalize_person_name("SHRI  Ram  Lal"), "Ram Lal");
}

TEST(Text, TrimAndSplit) {
    EXPECT_EQ(trim("\xC2\xA0 a b\xE2\x80\xAF\t"), "a b");
    EXPECT_EQ(trim("\xC2"), "\xC2");  // a cut-off sequence is not white space
    // trim_ascii strips only ASCII white space, so the non-breaking space that trim removes
    // survives here.
    EXPECT_EQ(trim_ascii("\xC2\xA0 a "), "\xC2\xA0 a");
    EXPECT_EQ(split("a--b", '-'), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(split_whitespace(" a \xE3\x80\x80 b "), (std::vector<std::string_view>{"a", "b"}));
    // Upper-casing uses the full mapping, so one lower-case sharp s becomes two letters.
    EXPECT_EQ(to_upper("stra\xC3\x9F" "e \xC3\xA9"), "STRASSE \xC3\x89");
    // ASCII maps letter by letter, its neighbours in the table untouched; one other byte and
    // the whole text maps as Unicode.
    EXPECT_EQ(to_lower("@AZ[`az{ 09\x7F"), "@az[`az{ 09\x7F");
    EXPECT_EQ(to_upper("@AZ[`az{ 09\x7F"), "@AZ[`AZ{ 09\x7F");
    EXPECT_EQ(to_lower("FOLIO \xC3\x89"), "folio \xC3\xA9");
    EXPECT_TRUE(equals_ignore_ascii_case("ReBiT", "rebit"));
    EXPECT_TRUE(contains_ignore_ascii_case("Opening Balance", "BALANCE"));
    EXPECT_FALSE(contains_ignore_ascii_case("Opening", "BALANCE"));
}

}  // namespace
}  // namespace kavlo
