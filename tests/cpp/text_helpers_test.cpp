#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "models/text_helpers.h"
#include "text.h"

namespace kavlo {
namespace {

TEST(TextHelpers, ParseIndianDate) {
    const std::pair<const char*, const char*> cases[] = {
        {"05/01/2024", "2024-01-05"},
        {"5-Jan-24", "2024-01-05"},
        {"31-DEC-99", "1999-12-31"},
        {"1-1-50", "2050-01-01"},
        {"1-1-51", "1951-01-01"},
        {"1-1-+7", "2007-01-01"},
        {"1-1-x7", "2000-01-01"},
        {"01/02/2024 10:15:00", "2024-02-01T10:15:00"},
        {"01/02/2024 10:15 AM", "2024-02-01T10:15"},
        {"  05/01/2024\xC2\xA0", "2024-01-05"},
        {"5 January 2024", "5 January 2024"},
        {"05-January-2024", "2024-January-05"},
        {"2024-01-05", "2005-01-2024"},
        {"x/+3/2024", "2024-+3-00"},  // a "+" month is not digits only, so it stays as written
        {"//2024", "2024-00-00"},
        {"05/01", "05/01"},
        {"99999999999-1-2024", "2024-01-00"},
        {"   ", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_indian_date(text), expected) << text;
}

TEST(TextHelpers, MaskAccountNumber) {
    EXPECT_EQ(mask_account_number("12345678901234"), "12XXXXXXXX1234");
    EXPECT_EQ(mask_account_number(" 123456 "), "123456");
    EXPECT_EQ(mask_account_number("ABCDEFG"), "ABXDEFG");
    EXPECT_EQ(mask_account_number("\xC3\xA9\xC3\xA9" "34567\xC3\xA9"), "\xC3\xA9\xC3\xA9XX567\xC3\xA9");
}

TEST(TextHelpers, CollapseWhitespace) {
    EXPECT_EQ(collapse_whitespace("  Anita\t\n Rao\xC2\xA0\xE2\x80\x83Kumar  "), "Anita Rao Kumar");
    EXPECT_EQ(collapse_whitespace(""), "");
}

TEST(TextHelpers, StripHonorific) {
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
    EXPECT_EQ(normalize_person_name("SHRI  Ram  Lal"), "Ram Lal");
}

TEST(Text, TrimAndSplit) {
    EXPECT_EQ(trim("\xC2\xA0 a b\xE2\x80\xAF\t"), "a b");
    EXPECT_EQ(trim("\xC2"), "\xC2");  // a cut-off sequence is not white space
    EXPECT_EQ(trim_ascii("\xC2\xA0 a "), "\xC2\xA0 a");
    EXPECT_EQ(split("a--b", '-'), (std::vector<std::string_view>{"a", "", "b"}));
    EXPECT_EQ(split_whitespace(" a \xE3\x80\x80 b "), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(to_upper("stra\xC3\x9F" "e \xC3\xA9"), "STRASSE \xC3\x89");
    EXPECT_TRUE(equals_ignore_ascii_case("ReBiT", "rebit"));
    EXPECT_TRUE(contains_ignore_ascii_case("Opening Balance", "BALANCE"));
    EXPECT_FALSE(contains_ignore_ascii_case("Opening", "BALANCE"));
}

}  // namespace
}  // namespace kavlo
