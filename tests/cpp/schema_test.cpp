#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/parsed.h"
#include "models/schema.h"

namespace kavlo {
namespace {

Json kavlo_of(const std::string& text) {
    Json value = text;
    transform_to_kavlo(value);
    return value;
}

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

TEST(Schema, KavloTurnsDateTextsIntoUnixSeconds) {
    const std::pair<const char*, Json> cases[] = {
        {"2024-01-15", 1705257000},
        {"2024-1-5", 1704393000},  // one-digit month and day
        {"2024-01-14T18:30:00Z", 1705257000},
        {"2024-01-14T18:30:00.750Z", 1705257000},
        {"2024-01-14t18:30:00z", 1705257000},
        {"2024-01-14 18:30:00Z", 1705257000},
        {"2024-01-15T00:00:00+05:30", 1705257000},
        {"2024-01-14T13:00:00-05:30", 1705257000},
        {"1969-12-31T23:59:59.5Z", -1},  // the fraction floors to the earlier second
        {"1970-01-01", -19800},
        {"2024-02-30", "2024-02-30"},
        {"2024-01-15 opening", "2024-01-15 opening"},
        {"on 2024-01-15", "on 2024-01-15"},
        {"2024-01-14T24:00:00Z", "2024-01-14T24:00:00Z"},
        {"2024-01-14T18:30:00", "2024-01-14T18:30:00"},  // no offset
        {"2024-01-14T18:30:00.Z", "2024-01-14T18:30:00.Z"},
        {"24-01-15", "24-01-15"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(kavlo_of(text), expected) << text;
}

TEST(Schema, KavloRewritesEveryTextAndKeepsKeys) {
    Json model = {{"narration", "2024-01-15"},
                  {"amount", 12.5},
                  {"kavlo", {{"generatedDate", "2024-01-14T18:30:00Z"}}},
                  {"list", {"2024-01-15", "x", nullptr, true}}};
    Json out = render(model, Schema::Kavlo, {"narration"});
    EXPECT_EQ(out, (Json{{"narration", 1705257000},
                         {"amount", 12.5},
                         {"kavlo", {{"generatedDate", 1705257000}}},
                         {"list", {1705257000, "x", nullptr, true}}}));
}

TEST(Schema, RebitDropsExtensionRecordsAndDatesOnlyTheListedPaths) {
    const std::vector<std::string> paths = {"transactions.transaction.transactionTimestamp", "kavlo.generatedDate",
                                            "transactions.transaction.valueDate"};
    Json model = {
        {"kavlo", {{"generatedDate", "2024-01-14T18:30:00Z"}}},
        {"balanceDateTime", "2024-01-14T18:30:00Z"},
        {"transactions",
         {{"startDate", "2024-01-01"},
          {"transaction",
           {{{"transactionTimestamp", "2024-01-14T18:30:00Z"},
             {"valueDate", "2024-01-15"},
             {"kavlo", {{"x", 1}}},
             {"nested", {{"transactionTimestamp", "2024-01-14T18:30:00Z"}}}},
            {{"transactionTimestamp", "2024-01-14T18:29:59.9Z"}, {"valueDate", "2024-01-16"}}}}}}};
    Json out = render(model, Schema::Rebit, paths);
    Json expected = {
        {"balanceDateTime", "2024-01-14T18:30:00Z"},
        {"transactions",
         {{"startDate", "2024-01-01"},
          {"transaction",
           {{{"transactionTimestamp", "2024-01-15"},
             {"valueDate", "2024-01-15"},
             {"nested", {{"transactionTimestamp", "2024-01-14T18:30:00Z"}}}},
            {{"transactionTimestamp", "2024-01-14"}, {"valueDate", "2024-01-16"}}}}}}};
    EXPECT_EQ(out, expected);
}

TEST(KavloRecord, WritesOnlyWhatIsPresent) {
    KavloRecordCommon record;
    Json empty = Json::object();
    record.write_to(empty);
    EXPECT_EQ(empty, Json::object());

    record.generated_date = DateTime{std::chrono::seconds{1700000000}};
    record.generated_date_derived = true;
    record.add_date_only_path("kavlo.generatedDate");
    record.add_date_only_path("transactions.transaction.txnDate");
    record.add_date_only_path("kavlo.generatedDate");
    Json out = {{"institutionName", "Bank"}};
    record.write_to(out);
    EXPECT_EQ(out, (Json{{"institutionName", "Bank"},
                         {"generatedDate", "2023-11-14T22:13:20Z"},
                         {"generatedDateDerived", true},
                         {"dateOnlyPaths", {"kavlo.generatedDate", "transactions.transaction.txnDate"}}}));
}

}  // namespace
}  // namespace kavlo
