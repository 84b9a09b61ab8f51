/*
 * Builds small statements, renders each through write_statement into a JSON text sink in the kavlo
 * and rebit schemas, and parses the text back to check the envelope and its data. One Statement
 * renders in both schemas, and only the data and the schema name differ. A rate sheet has no rebit
 * form. The last tests cover apply_modified_timestamp_fallback, which fills a missing generated
 * date from a file time and marks it derived in the kavlo_common extension record. That record
 * stays null until something creates it.
 */
#include <gtest/gtest.h>

#include "render/statement.h"
#include "rendered.h"

namespace kavlo {
namespace {

// A minimal account: a date, a date-time and an extension record.
DepositAccount small_account() {
    DepositAccount account;
    Summary& summary = account.summary.emplace();
    summary.opening_date = date::year{2024} / 1 / 15;
    // 1705257000 seconds is 2024-01-14T18:30:00Z, the midnight that begins 2024-01-15 five and a
    // half hours east of UTC; the tests below expect the kavlo schema to write the opening date as
    // this same number.
    summary.balance_date_time = DateTime{std::chrono::seconds{1705257000}};
    Transaction t;
    t.transaction_timestamp = DateTime{std::chrono::seconds{1705257000}};
    account.transactions.emplace().transaction.push_back(t);
    return account;
}

RateSheet small_sheet() {
    RateSheet sheet;
    sheet.date = date::year{2024} / 1 / 15;
    return sheet;
}

// Wraps any parsed value as an HDFC bank statement with an empty validation report, so the
// envelope fields stay fixed while the data varies.
Statement statement_of(ParsedValue value) {
    Detection detection;
    detection.format = Format::BaHdfc;
    detection.reason = "caller-stated";
    return Statement{Format::BaHdfc, detection, Parsed{std::move(value), ValidationReport{}}};
}

// The envelope in a schema, or the error that stopped it (and what reached the sink).
struct Rendering {
    std::optional<KavloError> error;
    std::string text;
    Json json() const { return Json::parse(text); }
};

// The sink's text is kept even when write_statement returns an error, so a test can check that a
// refused statement wrote nothing.
Rendering render_in(const Statement& statement, Schema schema) {
    render::JsonTextSink sink;
    Rendering out;
    out.error = render::write_statement(sink, statement, schema);
    out.text = sink.text();
    return out;
}

TEST(Envelope, SevenKeysInBothSchemas) {
    const Statement s = statement_of(small_account());
    const Rendering kavlo = render_in(s, Schema::Kavlo), rebit = render_in(s, Schema::Rebit);
    ASSERT_FALSE(kavlo.error);
    ASSERT_FALSE(rebit.error);
    const Json kavlo_json = kavlo.json(), rebit_json = rebit.json();
    std::vector<std::string> keys;
    for (const auto& [key, _] : kavlo_json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"category", "data", "detection", "format", "institution", "schema",
                                              "validation"}));
    EXPECT_EQ(kavlo_json["schema"], "kavlo");
    EXPECT_EQ(rebit_json["schema"], "rebit");
    EXPECT_EQ(kavlo_json["institution"], "HDFC Bank");
    EXPECT_EQ(kavlo_json["category"], "bank_account");
    EXPECT_EQ(kavlo_json["detection"], rebit_json["detection"]);
    EXPECT_EQ(kavlo_json["validation"], rebit_json["validation"]);
    // The one calendar date is written as epoch seconds in the kavlo schema and as a plain ISO
    // date in rebit.
    EXPECT_EQ(kavlo_json["data"]["summary"]["openingDate"], 1705257000);
    EXPECT_EQ(rebit_json["data"]["summary"]["openingDate"], "2024-01-15");
    // Keys come out sorted at every depth: the text lists "category" before "data".
    EXPECT_LT(kavlo.text.find("\"category\""), kavlo.text.find("\"data\""));
}

TEST(Envelope, DateOnlyMarksComeFromTheExtensionRecord) {
    DepositAccount account = small_account();
    // ensure_kavlo_common creates the extension record. Marking the timestamp date-only makes
    // rebit print just the date of 1705257000, 2024-01-15, while the unmarked balance date-time
    // keeps its full UTC time.
    ensure_kavlo_common(account).add_date_only(DateOnlyField::TransactionTimestamp);
    const Json rebit = render_in(statement_of(std::move(account)), Schema::Rebit).json();
    EXPECT_EQ(rebit["data"]["transactions"]["transaction"][0]["transactionTimestamp"], "2024-01-15");
    EXPECT_EQ(rebit["data"]["summary"]["balanceDateTime"], "2024-01-14T18:30:00Z");
    // The extension record steers the rebit output but is not itself written into the rebit data.
    EXPECT_FALSE(rebit["data"].contains("kavlo"));
}

TEST(Envelope, RateSheetHasNoReBitShape) {
    const Statement s = statement_of(small_sheet());
    const Rendering rebit = render_in(s, Schema::Rebit);
    // The refusal comes before any output, so no half-written envelope is left in the sink.
    ASSERT_TRUE(rebit.error);
    EXPECT_EQ(rebit.error->kind_name(), "schema_unsupported");
    EXPECT_EQ(rebit.error->message(), "The rebit schema cannot represent a reference rate sheet");
    EXPECT_EQ(rebit.text, "");  // nothing reached the sink
    const Rendering kavlo = render_in(s, Schema::Kavlo);
    ASSERT_FALSE(kavlo.error);
    EXPECT_EQ(kavlo.json()["data"]["date"], 1705257000);
}

// Yields null while no extension record exists; std::get throws unless the value holds a
// DepositAccount.
const KavloRecordCommon* record_of(const Parsed& parsed) { return kavlo_common(std::get<DepositAccount>(parsed.value)); }

TEST(GeneratedDateFallback, FillsFromModificationTime) {
    Parsed parsed{DepositAccount{}, {}};
    apply_modified_timestamp_fallback(parsed, 1700000000);
    ASSERT_NE(record_of(parsed), nullptr);
    EXPECT_EQ(format_date_time(*record_of(parsed)->generated_date), "2023-11-14T22:13:20Z");
    EXPECT_EQ(record_of(parsed)->generated_date_derived, true);
    EXPECT_EQ(rendered(std::get<DepositAccount>(parsed.value))["kavlo"]["generatedDate"], 1700000000);

    Parsed before_epoch{DepositAccount{}, {}};
    // Times before the epoch are accepted: -1 lands one second before 1970.
    apply_modified_timestamp_fallback(before_epoch, -1);
    EXPECT_EQ(format_date_time(*record_of(before_epoch)->generated_date), "1969-12-31T23:59:59Z");

    Parsed sheet{small_sheet(), {}};  // a rate sheet has no generated date to fill
    apply_modified_timestamp_fallback(sheet, 1700000000);
    EXPECT_EQ(rendered(std::get<RateSheet>(sheet.value)), (Json{{"columns", Json::array()},
                                                                {"currencies", Json::array()},
                                                                {"date", 1705257000}}));
}

TEST(GeneratedDateFallback, NeverReplacesAPrintedDate) {
    Parsed parsed{DepositAccount{}, {}};
    // A date printed in the statement, 1600000000, must survive the later fallback, and the
    // derived flag stays unset.
    ensure_kavlo_common(std::get<DepositAccount>(parsed.value)).generated_date = DateTime{std::chrono::seconds{1600000000}};
    apply_modified_timestamp_fallback(parsed, 1700000000);
    EXPECT_EQ(record_of(parsed)->generated_date->time_since_epoch().count(), 1600000000);
    EXPECT_FALSE(record_of(parsed)->generated_date_derived.has_value());

    Parsed untouched{DepositAccount{}, {}};
    // With no file time known, the fallback does nothing and does not even create an empty
    // extension record.
    apply_modified_timestamp_fallback(untouched, std::nullopt);
    EXPECT_EQ(record_of(untouched), nullptr);

    Parsed far_future{DepositAccount{}, {}};  // outside the calendar the date library knows
    // A time the date library cannot represent is dropped the same way, leaving no record.
    apply_modified_timestamp_fallback(far_future, INT64_MAX);
    EXPECT_EQ(record_of(far_future), nullptr);
}

}  // namespace
}  // namespace kavlo
