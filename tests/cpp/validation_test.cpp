/*
 * Checks the validation model. check_row_balances chains printed running balances from an opening
 * balance, and SummaryCheck compares declared or derived totals with computed ones.
 * ValidationReport gathers both, finalises an overall status and renders to JSON. Values that
 * could not be read are gathered by an unreadable::Collection and, once added, fail the report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/validation.h"
#include "rendered.h"

namespace kavlo {
namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

// A credit adds the amount to the previous balance and a debit subtracts it.
BalanceRow row(const char* amount, bool credit, const char* balance, const char* narration = "row") {
    return {dec(amount), credit, dec(balance), narration};
}

TEST(Validation, RowBalancesThatChain) {
    // 1000.00 - 100 = 900.00, then + 50 = 950.0; balances compare by value, so the differing scale
    // still passes.
    RowValidation result = check_row_balances(dec("1000.00"), {row("100", false, "900.00"), row("50", true, "950.0")});
    EXPECT_TRUE(result.passed);
    EXPECT_EQ(result.checked_rows, 2u);
    EXPECT_TRUE(result.failed_rows.empty());
}

TEST(Validation, OneWrongRowIsReportedOnce) {
    ValidationReport report;
    // Each row is checked against the previous printed balance, not the expected one. After the
    // ATM row prints 800.00, 800 + 50 = 850.00 matches, so one error does not fail every later
    // row.
    report.row_level = check_row_balances(
        dec("1000.00"), {row("100", false, "800.00", "ATM"), row("50", true, "850.00"), row("0.01", false, "849.98")});
    // Row failures alone make the report a warning, not a failure.
    report.finalize();
    EXPECT_EQ(report.overall, ValidationStatus::Warning);
    EXPECT_EQ(rendered_report(report)["row_level"], Json::parse(R"({
        "checked_rows": 3, "passed": false, "failed_rows": [
          {"narration": "ATM", "row_index": 0, "expected_balance": "900.00", "actual_balance": "800.00", "delta": "100.00"},
          {"narration": "row", "row_index": 2, "expected_balance": "849.99", "actual_balance": "849.98", "delta": "0.01"}]})"));
}

TEST(Validation, SummaryToleranceIsStrictlyBelowOne) {
    // 1000.00 - 999.01 = 0.99 is under the tolerance of one, so the check passes and keeps no
    // delta; at exactly 1 it fails.
    SummaryCheck near = SummaryCheck::declared_check("closing", dec("1000.00"), dec("999.01"));
    EXPECT_TRUE(near.passed);
    EXPECT_FALSE(near.delta);
    SummaryCheck off = SummaryCheck::declared_check("closing", dec("1000.00"), dec("999.00"), "printed total");
    EXPECT_FALSE(off.passed);
    EXPECT_EQ(*off.delta, dec("1"));
    EXPECT_FALSE(SummaryCheck::derived_check("opening", dec("999.00"), dec("1000.00")).passed);

    ValidationReport report;
    report.add(near);
    report.add(off);
    report.finalize();
    // A failed declared check makes the whole report fail.
    EXPECT_EQ(report.overall, ValidationStatus::Failed);
    EXPECT_TRUE(report.summary_level.unsorted.empty());
    EXPECT_EQ(rendered_report(report)["summary_level"], Json::parse(R"({
        "passed": false,
        "derived": {"checks": [], "passed": true},
        "declared": {"passed": false, "checks": [
          {"name": "closing", "passed": true, "source": "declared", "declared": 1000.0, "computed": 999.01},
          {"name": "closing", "passed": false, "source": "declared", "declared": 1000.0, "computed": 999.0,
           "delta": 1.0, "note": "printed total"}]}})"));
}

TEST(Validation, FailedDerivedCheckIsAWarning) {
    ValidationReport report;
    report.add(SummaryCheck::declared_check("closing", dec("10"), dec("10.5")));
    // The declared gap of 0.5 passes, and the derived gap of 1.5 only warns; a rendered derived
    // check carries no declared value.
    report.add(SummaryCheck::derived_check("opening", dec("12"), dec("10.50")));
    report.finalize();
    EXPECT_EQ(report.overall, ValidationStatus::Warning);
    Json json = rendered_report(report);
    EXPECT_EQ(json["overall"], "warning");
    EXPECT_EQ(json["summary_level"]["derived"], Json::parse(R"({"passed": false, "checks": [
        {"name": "opening", "passed": false, "source": "derived", "computed": 10.5, "delta": 1.5}]})"));
    EXPECT_TRUE(json["summary_level"]["declared"]["passed"]);
}

TEST(Validation, EmptyReport) {
    ValidationReport report;
    report.finalize();
    EXPECT_EQ(rendered_report(report), Json::parse(R"({
        "overall": "passed",
        "row_level": {"failed_rows": [], "checked_rows": 0, "passed": true},
        "summary_level": {"declared": {"checks": [], "passed": true}, "derived": {"checks": [], "passed": true},
                          "passed": true}})"));
}

TEST(Validation, ValuesThatCouldNotBeReadFailTheReport) {
    ReportLimits limits;
    // At most two values and ten bytes of each one's text are kept, yet every note is counted.
    limits.unreadable_values = 2;
    limits.unreadable_text_bytes = 10;
    unreadable::Collection collection(limits);
    EXPECT_FALSE(Decimal::parse(std::string(400, '9')));  // no decimal holds it: noted
    EXPECT_FALSE(Decimal::parse("n/a"));                   // no number at all: not noted
    EXPECT_FALSE(Decimal::parse_scientific("1e400"));
    unreadable::note("date", "31/02/0000");

    ValidationReport report;
    report.finalize();
    EXPECT_EQ(report.overall, ValidationStatus::Passed);
    // A report already finalised as passed turns failed once unreadable values are added.
    report.add_unreadable(collection.take());
    EXPECT_EQ(report.overall, ValidationStatus::Failed);
    // The date note is counted, making three, but falls past the two-value list; the 400-digit
    // number is cut to ten bytes with its full length appended.
    EXPECT_EQ(rendered_report(report), Json::parse(R"json({
        "overall": "failed",
        "row_level": {"failed_rows": [], "checked_rows": 0, "passed": true},
        "summary_level": {"declared": {"checks": [], "passed": true}, "derived": {"checks": [], "passed": true},
                          "passed": true},
        "unreadable_count": 3,
        "unreadable_values": [{"what": "number", "text": "9999999999... (400 bytes)"},
                              {"what": "number", "text": "1e400"}]})json"));
    // A report finalised again still fails.
    report.finalize();
    EXPECT_EQ(report.overall, ValidationStatus::Failed);
}

TEST(Validation, NothingIsNotedOutsideACollection) {
    // Parsed while no collection is open, this overflow is recorded nowhere, so the later
    // collection starts from zero.
    EXPECT_FALSE(Decimal::parse(std::string(40, '9')));
    ReportLimits limits;
    unreadable::Collection collection(limits);
    EXPECT_EQ(collection.take().count, 0u);
}

}  // namespace
}  // namespace kavlo
