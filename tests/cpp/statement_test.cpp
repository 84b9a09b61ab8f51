#include <gtest/gtest.h>

#include "models/statement.h"

namespace kavlo {
namespace {

// A minimal account: a date, a date-time and an extension record.
class FakeAccount : public Account {
public:
    std::optional<KavloRecordCommon> kavlo;

    Json to_json() const override {
        Json j{{"type", "fake"}, {"openedOn", "2024-01-15"}, {"lastSeen", "2024-01-14T18:30:00Z"}};
        if (kavlo) {
            Json record = Json::object();
            kavlo->write_to(record);
            j["kavlo"] = record;
        }
        return j;
    }
    const KavloRecordCommon* kavlo_common() const override { return kavlo ? &*kavlo : nullptr; }
    KavloRecordCommon& ensure_kavlo_common() override {
        if (!kavlo) kavlo.emplace();
        return *kavlo;
    }
};

class FakeRateSheet : public ParsedValue {
public:
    Json to_json() const override { return Json{{"date", "2024-01-15"}}; }
};

Statement statement_of(std::unique_ptr<ParsedValue> value) {
    Detection detection;
    detection.format = Format::BaHdfc;
    detection.reason = "caller-stated";
    return Statement{Format::BaHdfc, detection, Parsed{std::move(value), ValidationReport{}}};
}

TEST(Envelope, SevenKeysInBothSchemas) {
    Statement s = statement_of(std::make_unique<FakeAccount>());
    Result<Json> kavlo_json = s.to_json(Schema::Kavlo);
    Result<Json> rebit_json = s.to_json(Schema::Rebit);
    ASSERT_TRUE(kavlo_json.ok());
    ASSERT_TRUE(rebit_json.ok());
    std::vector<std::string> keys;
    for (const auto& [key, _] : kavlo_json->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"category", "data", "detection", "format", "institution", "schema",
                                              "validation"}));
    EXPECT_EQ((*kavlo_json)["schema"], "kavlo");
    EXPECT_EQ((*rebit_json)["schema"], "rebit");
    EXPECT_EQ((*kavlo_json)["institution"], "HDFC Bank");
    EXPECT_EQ((*kavlo_json)["category"], "bank_account");
    EXPECT_EQ((*kavlo_json)["detection"], (*rebit_json)["detection"]);
    EXPECT_EQ((*kavlo_json)["validation"], (*rebit_json)["validation"]);
    EXPECT_EQ((*kavlo_json)["data"]["openedOn"], 1705257000);
    EXPECT_EQ((*rebit_json)["data"]["openedOn"], "2024-01-15");
}

TEST(Envelope, DateOnlyPathsComeFromTheExtensionRecord) {
    auto account = std::make_unique<FakeAccount>();
    account->ensure_kavlo_common().add_date_only_path("lastSeen");
    Statement s = statement_of(std::move(account));
    Result<Json> rebit_json = s.to_json(Schema::Rebit);
    ASSERT_TRUE(rebit_json.ok());
    EXPECT_EQ((*rebit_json)["data"]["lastSeen"], "2024-01-15");
    EXPECT_FALSE((*rebit_json)["data"].contains("kavlo"));
}

TEST(Envelope, RateSheetHasNoReBitShape) {
    Statement s = statement_of(std::make_unique<FakeRateSheet>());
    Result<Json> rebit_json = s.to_json(Schema::Rebit);
    ASSERT_FALSE(rebit_json.ok());
    EXPECT_EQ(rebit_json.error().kind_name(), "schema_unsupported");
    EXPECT_EQ(rebit_json.error().message(), "The rebit schema cannot represent a reference rate sheet");
    Result<Json> kavlo_json = s.to_json(Schema::Kavlo);
    ASSERT_TRUE(kavlo_json.ok());
    EXPECT_EQ((*kavlo_json)["data"]["date"], 1705257000);
}

TEST(GeneratedDateFallback, FillsFromModificationTime) {
    FakeAccount account;
    apply_modified_timestamp_fallback(account, 1700000000);
    ASSERT_NE(account.kavlo_common(), nullptr);
    EXPECT_EQ(format_date_time(*account.kavlo_common()->generated_date), "2023-11-14T22:13:20Z");
    EXPECT_EQ(account.kavlo_common()->generated_date_derived, true);
    Json rendered = render(account.to_json(), Schema::Kavlo, {});
    EXPECT_EQ(rendered["kavlo"]["generatedDate"], 1700000000);

    FakeAccount before_epoch;
    apply_modified_timestamp_fallback(before_epoch, -1);
    EXPECT_EQ(format_date_time(*before_epoch.kavlo_common()->generated_date), "1969-12-31T23:59:59Z");
}

TEST(GeneratedDateFallback, NeverReplacesAPrintedDate) {
    FakeAccount account;
    account.ensure_kavlo_common().generated_date = DateTime{std::chrono::seconds{1600000000}};
    apply_modified_timestamp_fallback(account, 1700000000);
    EXPECT_EQ(account.kavlo_common()->generated_date->time_since_epoch().count(), 1600000000);
    EXPECT_FALSE(account.kavlo_common()->generated_date_derived.has_value());

    FakeAccount untouched;
    apply_modified_timestamp_fallback(untouched, std::nullopt);
    EXPECT_EQ(untouched.kavlo_common(), nullptr);

    FakeAccount far_future;  // outside the calendar the date library knows
    apply_modified_timestamp_fallback(far_future, INT64_MAX);
    EXPECT_EQ(far_future.kavlo_common(), nullptr);
}

}  // namespace
}  // namespace kavlo
