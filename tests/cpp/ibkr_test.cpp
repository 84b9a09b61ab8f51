/*
 * Tests the ibkr statement helpers: turning printed New York dates and times into UTC and ISO
 * text, a rule-based zone conversion checked against the tz database, symbol keys, the probe that
 * scores CSV text by lines with a known section and kind, and read_record, which places trade
 * fields by the latest section header. The trade tests feed records in order into one
 * StatementTables, because a header record changes how later data records are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <date/tz.h>

#include "decode/decoded.h"
#include "formats/intl_stocks/ibkr/assembly.h"
#include "formats/intl_stocks/ibkr/dates.h"
#include "formats/intl_stocks/ibkr/reader.h"
#include "formats/intl_stocks/ibkr/records.h"

namespace kavlo::intl_stocks::ibkr {
namespace {

using namespace date::literals;

TEST(IbkrDates, FormatDateIso) {
    // With or without an EDT or EST suffix the offset comes from the date: 15 March is -4, so
    // 10:30 gives 14:30, and 15 January is -5, giving 15:30. On 10 March 01:59:59 is still -5 and
    // 03:00 already -4; on 3 November 00:59:59 is -4 and 02:00 is -5. A suffix does not settle a
    // repeated time.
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

// Walks every half hour from 2007 up to, not including, 2038, which is 543504 local times, and
// requires new_york_rules_to_utc to agree with the America/New_York zone; skipped and repeated
// local times must give nullopt.
TEST(IbkrDates, RulesWithoutAZoneDatabaseAgreeWithItSince2007) {
    const date::time_zone* zone = date::locate_zone("America/New_York");
    for (date::local_seconds local = date::local_days{2007_y / 1 / 1}; local < date::local_days{2038_y / 1 / 1};
         local += std::chrono::minutes{30}) {
        // info.first.offset is negative for New York, so subtracting it moves local time forward:
        // 10:30 less -5 hours gives 15:30 UTC.
        const date::local_info info = zone->get_info(local);
        const std::optional<DateTime> expected =
            info.result == date::local_info::unique
                ? std::optional<DateTime>{DateTime{local.time_since_epoch()} - info.first.offset}
                : std::nullopt;
        ASSERT_EQ(new_york_rules_to_utc(local), expected) << local.time_since_epoch().count();
    }
}

// A time is required: ISO or written-out dates alone, non-date text and a skipped local time all
// give nullopt. 10:20 EST on 2 December becomes 15:20 UTC, and text ending in Z is read as already
// UTC.
TEST(IbkrDates, ParseDatetimeNeedsATime) {
    EXPECT_EQ(parse_datetime("2025-12-02, 10:20:00 EST"), date::sys_days{2025_y / 12 / 2} + std::chrono::hours{15} +
                                                              std::chrono::minutes{20});
    EXPECT_EQ(parse_datetime("2024-03-15T10:00:00Z"), date::sys_days{2024_y / 3 / 15} + std::chrono::hours{10});
    EXPECT_EQ(parse_datetime("2024-03-15"), std::nullopt);
    EXPECT_EQ(parse_datetime("March 15, 2024"), std::nullopt);
    EXPECT_EQ(parse_datetime("2024-03-10, 02:30:00"), std::nullopt);
    EXPECT_EQ(parse_datetime("WhenGenerated"), std::nullopt);
}

// The date is taken after conversion to UTC, so 21:00 on 15 March at offset -4 lands on 16 March;
// a year and month alone are rejected.
TEST(IbkrDates, ParseDateTakesTheUtcDate) {
    EXPECT_EQ(parse_date("March 31, 2024"), 2024_y / 3 / 31);
    EXPECT_EQ(parse_date("2024-03-31"), 2024_y / 3 / 31);
    EXPECT_EQ(parse_date("2024-03-15, 21:00:00"), 2024_y / 3 / 16);
    EXPECT_EQ(parse_date("2024-01"), std::nullopt);
    EXPECT_EQ(parse_date("2024-03-10, 02:30:00"), 2024_y / 3 / 10);  // kept as printed, still starts with a date
    EXPECT_EQ(parse_date("Sometime in 2024"), std::nullopt);
}

// Lowercases the symbol and turns spaces into underscores, keeping dots.
TEST(IbkrChecks, SymbolKey) {
    EXPECT_EQ(symbol_key("BRK B"), "brk_b");
    EXPECT_EQ(symbol_key("AAPL"), "aapl");
    EXPECT_EQ(symbol_key("RDS A.L"), "rds_a.l");
}

// Wraps the text bytes with no filename and runs the format's probe on them.
ProbeAnswer probe_text(const std::string& text) {
    Decoded decoded({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, std::nullopt);
    return probe(decoded);
}

// Each line is a Codes,Data line which, as the 199-filler case shows, adds nothing to the score;
// it only pushes a later line past the line limit.
std::string filler_lines(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += "Codes,Data,A,Assignment\n";
    return text;
}

// One matching line is weak and two are strong. A leading three-byte prefix does not stop the
// first line from matching, and a line holding only a section and a kind, Trades,Total, still
// counts.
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
    // Records are read as CSV: quoted fields are the same fields.
    EXPECT_EQ(probe_text("\"Statement\",\"Header\",\"x\"\n\"Trades\",\"Data\",\"x\"\n").strength, Strength::Strong);
    // A comma inside quotes stays in the field, so the first field is Statement,Header and names
    // no section.
    EXPECT_EQ(probe_text("\"Statement,Header\",x\n\"Trades,Data\",x\n").strength, Strength::No);
    // Fields are compared exactly: a trailing space or a lowercase kind fails, and a one-field
    // line has no kind.
    EXPECT_EQ(probe_text("Statement ,Header\nTrades,data\nTrades\n").strength, Strength::No);
    EXPECT_EQ(probe_text("").strength, Strength::No);
}

using csv::Record;

// One sale of 4 ACME at 10.50 for 42.00 less 1.00 commission, in the standard layout (with a
// C. Price column) and in the layout of a statement for several accounts.
const Record kStandardOrder = {"Trades", "Data", "Order", "Stocks", "USD", "ACME", "2024-04-02", "-4",
                               "10.50", "10.40", "42.00", "-1.00", "0", "0", "0", "C"};
// The same sale with Account U1 before the symbol and an Exchange of -; as this layout has no C.
// Price column, quantity and price move two places and proceeds and commission one.
const Record kAccountOrder = {"Trades", "Data", "Order", "Stocks", "USD", "U1", "ACME", "2024-04-02",
                              "-", "-4", "10.50", "42.00", "-1.00", "0", "0", "C"};
// Names each column of kAccountOrder; read_record uses positions from a header like this only when
// it carries every name it needs.
const Record kAccountHeader = {"Trades", "Header", "DataDiscriminator", "Asset Category", "Currency", "Account",
                               "Symbol", "Date/Time", "Exchange", "Quantity", "T. Price", "Proceeds",
                               "Comm/Fee", "Basis", "Realized P/L", "Code"};

// The header with that column named "Price" instead.
Record without_column(Record header, const std::string& name) {
    // Replaces every element equal to name, so the header keeps its width but loses that name.
    std::replace(header.begin(), header.end(), name, std::string("Price"));
    return header;
}

// Records pass through read_record in order into one StatementTables, so a header affects the
// records after it; operator[] gives an empty list when no ACME trade was stored, which the size
// check then reports.
std::vector<InterimTrade> acme_trades(const std::vector<Record>& records) {
    StatementTables tables;
    for (const Record& record : records) read_record(record, tables);
    return tables.trades["ACME"];
}

TEST(IbkrTrades, FieldsSitWhereTheSectionHeaderNamesThem) {
    // This header has T. Price and Proceeds but names its commission column Comm in USD, so it has
    // no Comm/Fee.
    const Record forex_header = {"Trades", "Header", "DataDiscriminator", "Asset Category", "Currency", "Symbol",
                                 "Date/Time", "Quantity", "T. Price", "", "Proceeds", "Comm in USD"};
    const std::pair<const char*, std::vector<Record>> cases[] = {
        {"no header", {kStandardOrder}},
        {"an Account column", {kAccountHeader, kAccountOrder}},
        // Without every name the header is not consulted, not even for the names it has.
        {"a header lacking T. Price", {without_column(kAccountHeader, "T. Price"), kStandardOrder}},
        {"a header lacking Comm/Fee", {without_column(kAccountHeader, "Comm/Fee"), kStandardOrder}},
        // A header holds until the next one.
        {"a later header without the names", {kAccountHeader, forex_header, kStandardOrder}},
        {"a later header with them", {forex_header, kAccountHeader, kAccountOrder}},
    };
    // Every case must give the same trade: value 41.00 is proceeds 42.00 plus commission -1.00,
    // and the printed -4 is stored as quantity 4 with kind Sell.
    for (const auto& [name, records] : cases) {
        const std::vector<InterimTrade> trades = acme_trades(records);
        ASSERT_EQ(trades.size(), 1u) << name;
        const InterimTrade& t = trades[0];
        EXPECT_EQ(t.date_text, "2024-04-02") << name;
        EXPECT_EQ(t.value, Decimal::parse("41.00").value()) << name;
        EXPECT_EQ(t.quantity, Decimal::parse("4").value()) << name;
        EXPECT_EQ(t.price, Decimal::parse("10.50").value()) << name;
        EXPECT_EQ(t.commission, Decimal::parse("-1.00").value()) << name;
        EXPECT_EQ(t.kind, TradeKind::Sell) << name;
    }
}

}  // namespace
}  // namespace kavlo::intl_stocks::ibkr
