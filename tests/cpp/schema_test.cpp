/*
 * Tests schema naming, RFC 3339 parsing, the JSON that model records render to under the Kavlo and
 * Rebit schemas, and the text sink that writes JSON. rendered() turns a model value into a Json
 * object, with a Schema argument where one is chosen, and the tests compare whole objects or
 * single fields.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/rfc3339.h"
#include "model/parsed.h"
#include "render/schema.h"
#include "rendered.h"

namespace kavlo {
namespace {

// Matching ignores case but not surrounding spaces; an unknown name, or none, gives Kavlo.
TEST(Schema, FromName) {
    EXPECT_EQ(schema_from_name("rebit"), Schema::Rebit);
    EXPECT_EQ(schema_from_name("ReBIT"), Schema::Rebit);
    EXPECT_EQ(schema_from_name("rebit "), Schema::Kavlo);
    EXPECT_EQ(schema_from_name("kavlo"), Schema::Kavlo);
    EXPECT_EQ(schema_from_name("nonsense"), Schema::Kavlo);
    EXPECT_EQ(schema_from_name(std::nullopt), Schema::Kavlo);
    EXPECT_EQ(schema_name(Schema::Rebit), "rebit");
    EXPECT_EQ(schema_name(Schema::Kavlo), "kavlo");
}

// 1705257000 is 2024-01-14T18:30:00Z, the same instant as midnight on the 15th at +05:30 and 13:00
// at -05:30. Fractions floor, so half a second before the epoch reads as -1. A bare date, hour 24,
// no offset, a dot without digits, 30 February, a two-digit year and empty text all fail.
TEST(Rfc3339, ReadsDateTimesToTheWholeSecond) {
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"2024-01-14T18:30:00Z", 1705257000},
        {"2024-01-14T18:30:00.750Z", 1705257000},
        {"2024-01-14t18:30:00z", 1705257000},
        {"2024-01-14 18:30:00Z", 1705257000},
        {"2024-1-14T18:30:00Z", 1705257000},  // one-digit month
        {"2024-01-15T00:00:00+05:30", 1705257000},
        {"2024-01-14T13:00:00-05:30", 1705257000},
        {"1969-12-31T23:59:59.5Z", -1},  // the fraction floors to the earlier second
        {"2024-01-14T18:29:60Z", 1705256999},  // a leap second reads as :59
        {"2024-01-15", std::nullopt},
        {"2024-01-14T24:00:00Z", std::nullopt},
        {"2024-01-14T18:30:00", std::nullopt},  // no offset
        {"2024-01-14T18:30:00.Z", std::nullopt},
        {"2024-02-30T00:00:00Z", std::nullopt},
        {"24-01-15T00:00:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<DateTime> read = parse_rfc3339(text);
        std::optional<int64_t> seconds;
        if (read) seconds = read->time_since_epoch().count();
        EXPECT_EQ(seconds, expected) << text;
    }
}

// Timestamp and value date both fall at midnight IST on 2024-01-15, so each schema's way of
// writing dates shows.
Transaction transaction_with(std::string narration, std::optional<std::string> reference) {
    Transaction t;
    t.amount = *Decimal::parse("12.50");
    t.current_balance = *Decimal::parse("100");
    t.transaction_timestamp = DateTime{std::chrono::seconds{1705257000}};
    t.value_date = date::year{2024} / 1 / 15;
    t.narration = std::move(narration);
    t.reference = std::move(reference);
    return t;
}

TEST(Schema, KavloWritesDatesAsSecondsAndLeavesTextAsText) {
    // A narration or reference that happens to read as a date stays the text it is.
    const Json out = rendered(transaction_with("2024-01-15", "2024-01-14T18:30:00Z"));
    EXPECT_EQ(out["narration"], "2024-01-15");
    EXPECT_EQ(out["reference"], "2024-01-14T18:30:00Z");
    EXPECT_EQ(out["transactionTimestamp"], 1705257000);
    EXPECT_EQ(out["valueDate"], 1705257000);  // midnight IST
    EXPECT_EQ(out["amount"], 12.5);

    KavloRecordCommon record;
    record.generated_date = DateTime{std::chrono::seconds{-1}};
    KavloDepositAccount kavlo{std::string("Bank"), record};
    EXPECT_EQ(rendered(kavlo), (Json{{"institutionName", "Bank"}, {"generatedDate", -1}}));
    EXPECT_EQ(rendered(Pending{std::nullopt, *Decimal::parse("1")})["amount"], 1.0);
    // Midnight IST on 1970-01-01 is 5 h 30 min, 19800 seconds, before the epoch, so the date
    // renders as -19800.
    RateSheet sheet;
    sheet.date = date::year{1970} / 1 / 1;
    EXPECT_EQ(rendered(sheet)["date"], -19800);
}

// Marks kept in the account's kavlo record turn a date-time into a day under Rebit, while kavlo
// records are left out. 1705257000 is IST midnight on the 15th and 1705256999 one second earlier,
// so the two render as different days.
TEST(Schema, RebitDropsExtensionRecordsAndWritesMarkedDateTimesAsDays) {
    DepositAccount account;
    account.summary.emplace().balance_date_time = DateTime{std::chrono::seconds{1705257000}};
    account.summary->kavlo = KavloSummary{*Decimal::parse("5"), std::nullopt};
    Transactions& block = account.transactions.emplace();
    block.start_date = date::year{2024} / 1 / 1;
    block.transaction = {transaction_with("a", std::nullopt), transaction_with("b", std::nullopt)};
    block.transaction[1].transaction_timestamp = DateTime{std::chrono::seconds{1705256999}};
    block.kavlo = KavloTransactions{true};
    ensure_kavlo_common(account).add_date_only(DateOnlyField::TransactionTimestamp);

    const Json out = rendered(account, Schema::Rebit);
    EXPECT_FALSE(out.contains("kavlo"));
    EXPECT_FALSE(out["summary"].contains("kavlo"));
    EXPECT_FALSE(out["transactions"].contains("kavlo"));
    EXPECT_EQ(out["summary"]["balanceDateTime"], "2024-01-14T18:30:00Z");  // not marked
    EXPECT_EQ(out["transactions"]["startDate"], "2024-01-01");
    EXPECT_EQ(out["transactions"]["transaction"][0]["transactionTimestamp"], "2024-01-15");
    EXPECT_EQ(out["transactions"]["transaction"][1]["transactionTimestamp"], "2024-01-14");
    EXPECT_EQ(out["transactions"]["transaction"][0]["valueDate"], "2024-01-15");

    // Unmarked, the same field keeps its time.
    account.kavlo.reset();
    EXPECT_EQ(rendered(account, Schema::Rebit)["transactions"]["transaction"][0]["transactionTimestamp"],
              "2024-01-14T18:30:00Z");
}

// An empty record writes an empty object, and a date-only field added twice is listed once.
TEST(KavloRecord, WritesOnlyWhatIsPresent) {
    KavloMutualFundsAccount empty;
    EXPECT_EQ(rendered(empty), Json::object());

    KavloMutualFundsAccount record;
    record.common.generated_date = DateTime{std::chrono::seconds{1700000000}};
    record.common.generated_date_derived = true;
    record.common.add_date_only(DateOnlyField::GeneratedDate);
    record.common.add_date_only(DateOnlyField::TxnDate);
    record.common.add_date_only(DateOnlyField::GeneratedDate);
    EXPECT_EQ(rendered(record), (Json{{"generatedDate", 1700000000},
                                      {"generatedDateDerived", true},
                                      {"dateOnlyPaths", {"kavlo.generatedDate", "transactions.transaction.txnDate"}}}));
}

TEST(JsonText, SortsKeysAndEscapesText) {
    render::JsonTextSink sink;
    sink.begin_object();
    sink.key("b");
    sink.begin_array(3);
    sink.number(12);
    sink.number(0.1);
    sink.text("q\"\\\n\x01");
    sink.end_array();
    sink.key("a");
    sink.null();
    sink.end_object();
    EXPECT_EQ(sink.text(), R"({"a":null,"b":[12.0,0.1,"q\"\\\n\u0001"]})");
}

}  // namespace
}  // namespace kavlo
