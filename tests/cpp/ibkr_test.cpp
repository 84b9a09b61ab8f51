#include <gtest/gtest.h>

#include <string>

#include "decode/decoded.h"
#include "intl_stocks/ibkr.h"
#include "intl_stocks/ibkr_assembly.h"
#include "intl_stocks/ibkr_dates.h"

namespace kavlo::intl_stocks::ibkr {
namespace {

using namespace date::literals;

TEST(IbkrDates, FormatDateIso) {
    const std::pair<const char*, const char*> cases[] = {
        // New York wall-clock times become UTC, in and out of daylight saving.
        {"2024-03-15, 10:30:00 EDT", "2024-03-15T14:30:00+00:00"},
        {"2024-03-15, 10:30:00", "2024-03-15T14:30:00+00:00"},
        {"2024-01-15, 10:30:00", "2024-01-15T15:30:00+00:00"},
        {"2024-01-15, 10:30:00 EST", "2024-01-15T15:30:00+00:00"},
        {"2024-03-15, 21:00:00", "2024-03-16T01:00:00+00:00"},
        // The minutes around the spring and autumn changes.
        {"2024-03-10, 01:59:59", "2024-03-10T06:59:59+00:00"},
        {"2024-03-10, 03:00:00", "2024-03-10T07:00:00+00:00"},
        {"2024-11-03, 00:59:59", "2024-11-03T04:59:59+00:00"},
        {"2024-11-03, 02:00:00", "2024-11-03T07:00:00+00:00"},
        // Skipped and repeated wall-clock times come back unchanged, suffix and all.
        {"2024-03-10, 02:30:00", "2024-03-10, 02:30:00"},
        {"2024-11-03, 01:30:00", "2024-11-03, 01:30:00"},
        {"2024-11-03, 01:30:00 EDT", "2024-11-03, 01:30:00 EDT"},
        // Dates.
        {"March 15, 2024", "2024-03-15"},
        {"January 1, 2024", "2024-01-01"},
        {"2024-03-15", "2024-03-15"},
        {"2024-03-15 EST", "2024-03-15"},
        {"2024-03-15 EDT EST", "2024-03-15"},
        // Anything else is kept as printed.
        {"2024-02-30", "2024-02-30"},
        {"2024-03-15, 25:00:00", "2024-03-15, 25:00:00"},
        {"15/03/2024", "15/03/2024"},
        {"Январь 1, 2021", "Январь 1, 2021"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(format_date_iso(text), expected) << text;
}

TEST(IbkrDates, ParseDatetimeNeedsATime) {
    EXPECT_EQ(parse_datetime("2025-12-02, 10:20:00 EST"), date::sys_days{2025_y / 12 / 2} + std::chrono::hours{15} +
                                                              std::chrono::minutes{20});
    EXPECT_EQ(parse_datetime("2024-03-15T10:00:00Z"), date::sys_days{2024_y / 3 / 15} + std::chrono::hours{10});
    EXPECT_EQ(parse_datetime("2024-03-15"), std::nullopt);
    EXPECT_EQ(parse_datetime("March 15, 2024"), std::nullopt);
    EXPECT_EQ(parse_datetime("2024-03-10, 02:30:00"), std::nullopt);
    EXPECT_EQ(parse_datetime("WhenGenerated"), std::nullopt);
}

TEST(IbkrDates, ParseDateTakesTheUtcDate) {
    EXPECT_EQ(parse_date("March 31, 2024"), 2024_y / 3 / 31);
    EXPECT_EQ(parse_date("2024-03-31"), 2024_y / 3 / 31);
    EXPECT_EQ(parse_date("2024-03-15, 21:00:00"), 2024_y / 3 / 16);
    EXPECT_EQ(parse_date("2024-01"), std::nullopt);
    EXPECT_EQ(parse_date("2024-03-10, 02:30:00"), 2024_y / 3 / 10);  // kept as printed, still starts with a date
    EXPECT_EQ(parse_date("Sometime in 2024"), std::nullopt);
}

TEST(IbkrChecks, SymbolKey) {
    EXPECT_EQ(symbol_key("BRK B"), "brk_b");
    EXPECT_EQ(symbol_key("AAPL"), "aapl");
    EXPECT_EQ(symbol_key("RDS A.L"), "rds_a.l");
}

ProbeAnswer probe_text(const std::string& text) {
    Decoded decoded({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, std::nullopt);
    return probe(decoded);
}

std::string filler_lines(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "Codes,Data,A,Assignment\n";
    return text;
}

TEST(IbkrProbe, CountsLinesWithAKnownSectionAndKind) {
    const std::string header = "Statement,Header,Field Name,Field Value\n";
    const std::string period = "Statement,Data,Period,\"January 1, 2024 - March 31, 2024\"\r\n";

    EXPECT_EQ(probe_text(header).strength, Strength::Weak);
    EXPECT_EQ(probe_text(header).reason, "ibkr-single-section");
    EXPECT_EQ(probe_text(header + period).strength, Strength::Strong);
    EXPECT_EQ(probe_text(header + period).reason, "ibkr-section-grid");
    EXPECT_EQ(probe_text("\xEF\xBB\xBF" + header + "Trades,Total").strength, Strength::Strong);

    // Line 200 is looked at, line 201 never.
    EXPECT_EQ(probe_text(header + filler_lines(198) + period).strength, Strength::Strong);
    EXPECT_EQ(probe_text(header + filler_lines(199) + period).strength, Strength::Weak);

    EXPECT_EQ(probe_text("Date,Description,Amount\n1,2,3\n").strength, Strength::No);
    EXPECT_EQ(probe_text("\"Statement\",Header,x\n\"Trades\",Data,x\n").strength, Strength::No);
    EXPECT_EQ(probe_text("Statement ,Header\nTrades,data\nTrades\n").strength, Strength::No);
    EXPECT_EQ(probe_text("").strength, Strength::No);
}

}  // namespace
}  // namespace kavlo::intl_stocks::ibkr
