/*
 * Runs hand-built statement lines through parse_cas_lines, renders the resulting account to JSON,
 * and checks both the rendered fields and the validation report. The last test calls
 * add_summary_checks directly. The fixtures use the statement's own labels, such as "Folio No:",
 * "Opening Unit Balance:", "Closing Unit Balance:", "PORTFOLIO SUMMARY" and a date range joined by
 * "To". Line order decides what survives: a summary heading inside an open scheme discards that
 * scheme. Printed portfolio summary rows are compared with totals from the parsed holdings, and a
 * difference of up to one rupee either way still passes.
 */
#include <gtest/gtest.h>

#include "cas_lines.h"
#include "formats/mutual_funds/cams/cas/summary_checks.h"
#include "formats/mutual_funds/cams/cas/walk.h"
#include "rendered.h"

namespace kavlo {
namespace {

using namespace cas_test;
using namespace mutual_funds::cas;
using Lines = std::vector<pdf::Line>;

// Dereferences without checking, so only text that Decimal::parse accepts may be passed.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// Passes the lines as the single element of the braced list that parse_cas_lines takes first,
// along with the file name when one is given.
CasResult walk(const Lines& lines, std::optional<std::string> file_name = std::nullopt) {
    return parse_cas_lines({lines}, file_name);
}

// Builds one scheme block: a header with code, name and registrar, an ISIN line, an opening
// balance of 100 units, and one purchase of 1,000.00 for 10 units at 100.0000 that brings the
// balance to 110. A stamp duty row of 0.05 and the caller's closing line follow.
Lines scheme(const std::string& code_and_name, const std::string& closing) {
    return {
        text_line(code_and_name + " Registrar : CAMS"),
        text_line("ISIN: INF179K01UT0"),
        text_line("Opening Unit Balance: 100.000"),
        row("05-Jan-2025", "Purchase", "1,000.00", "10.000", "100.0000", "110.000"),
        row("", "*** Stamp Duty ***", "0.05", "", "", ""),
        text_line(closing),
    };
}

// Holder lines are broken up by a phone line and a line with only right-hand text. The portfolio
// summary lists two mutual fund rows, a bank row and a total. One HDFC folio line and holder name
// are followed by two schemes, with a second folio line between them.
Lines statement() {
    Lines lines = {
        text_line("Email Id: investor@example.com"),
        line({{40, "RAHUL SHARMA"}, {300, "Consolidated Account Statement"}}),
        text_line("Phone Off: 080-1234"),
        text_line("12 MG ROAD"),
        line({{300, "right-hand text only"}}),
        text_line("BENGALURU 560001"),
        text_line("Mobile: +919876543210"),
        text_line("AFTER MOBILE"),
        text_line("01-Oct-2024 To 31-Dec-2024", 200),
        text_line("PORTFOLIO SUMMARY"),
        text_line("HDFC Mutual Fund 1,00,000.00 1,23,456.78"),
        text_line("Some Bank 10.00 20.00"),
        text_line("Axis Mutual Fund 1,000.00 1,100.00"),
        text_line("Total 1,01,000.00 1,24,556.78"),
        heading(),
        text_line("HDFC Mutual Fund"),
        text_line("Folio No: 1234567/89 PAN: ABCDE1234F KYC: OK PAN: OK"),
        text_line("RAHUL SHARMA"),
    };
    // Closes at NAV 1,000.0000 with market value 1,10,000.00 against cost 1,00,000.00, which gives
    // the unrealizedPl of 10000 checked below.
    for (const auto& l : scheme("B205RG-HDFC Flexi Cap Fund - Direct Plan - Growth",
                                "Closing Unit Balance: 110.000 NAV on 31-Dec-2024: INR 1,000.0000 Total Cost Value: "
                                "1,00,000.00 Market Value on 31-Dec-2024: INR 1,10,000.00"))
        lines.push_back(l);
    // No fund house heading comes before this folio, so its scheme stays under HDFC; the HDFC
    // invested check below counts its 10.00.
    lines.push_back(text_line("Folio No: 555/1 PAN: ZZZZZ9999Z KYC: NOT OK"));
    // This closing line has a cost value only, with no NAV or market value.
    for (const auto& l : scheme("H1-HDFC Liquid Fund", "Closing Unit Balance: 110.000 Total Cost Value: 10.00"))
        lines.push_back(l);
    return lines;
}

TEST(CasWalk, StatementEndToEndOnConstructedLines) {
    // The expected generatedDate 1735639200 is 2024-12-31 10:00:00 UTC, that is 15:30:00 IST, the
    // date and time written as digits in this file name.
    const CasResult r = walk(statement(), "/tmp/AB12345_31122024153000999.pdf");
    const Json json = rendered(r.account);

    EXPECT_EQ(json["kavlo"]["generatedDate"], 1735639200);
    EXPECT_EQ(json["kavlo"]["generatedDateDerived"], true);

    const Json& holder = json["profile"]["holders"]["holder"][0];
    EXPECT_EQ(holder["name"], "RAHUL SHARMA");
    // The phone line, the line with only right-hand text and the line after the mobile number are
    // all left out of the joined address.
    EXPECT_EQ(holder["address"], "12 MG ROAD\nBENGALURU 560001");
    EXPECT_EQ(holder["mobile"], "+919876543210");
    EXPECT_EQ(holder["pan"], "ABCDE1234F");
    EXPECT_FALSE(json["profile"]["holders"].contains("type"));

    const Json& holdings = json["summary"]["investment"]["holdings"]["holding"];
    // One holding per scheme block; the printed Axis summary row does not create a holding.
    ASSERT_EQ(holdings.size(), 2u);
    EXPECT_EQ(holdings[0]["amc"], "HDFC Mutual Fund");
    EXPECT_EQ(holdings[0]["folioNo"], "1234567/89");
    EXPECT_EQ(holdings[0]["schemeCode"], "B205RG");
    EXPECT_EQ(holdings[0]["kavlo"]["schemeName"], "HDFC Flexi Cap Fund - Direct Plan - Growth");
    EXPECT_EQ(holdings[0]["kavlo"]["openingBalance"], 100.0);
    EXPECT_EQ(holdings[0]["kavlo"]["unrealizedPl"], 10000.0);
    EXPECT_EQ(holdings[0]["kavlo"]["kyc"], "OK");
    EXPECT_EQ(holdings[0]["kavlo"]["panKyc"], "OK");
    EXPECT_EQ(holdings[0]["kavlo"]["periodBuyCount"], 1);
    EXPECT_EQ(holdings[0]["nav"], 1000.0);
    // The second folio keeps the statement PAN of the first and brings its own KYC status.
    EXPECT_EQ(holdings[1]["folioNo"], "555/1");
    EXPECT_EQ(holdings[1]["kavlo"]["kyc"], "NOT OK");
    EXPECT_EQ(holdings[1]["kavlo"]["panKyc"], "OK");
    // Invested is 1,00,000.00 plus the second scheme's 10.00. Current value holds only the first
    // scheme's market value, because the second closes without one.
    EXPECT_EQ(json["summary"]["investmentValue"], 100010.0);
    EXPECT_EQ(json["summary"]["currentValue"], 110000.0);

    const Json& txns = json["transactions"];
    EXPECT_EQ(txns["startDate"], ist_seconds(2024, 10, 1));
    EXPECT_EQ(txns["endDate"], ist_seconds(2024, 12, 31));
    // Stamp duty rows are not transactions of their own: each scheme gives one purchase, and the
    // 0.05 duty shows as fees on it.
    ASSERT_EQ(txns["transaction"].size(), 2u);
    EXPECT_EQ(txns["transaction"][0]["kavlo"]["fees"], 0.05);
    EXPECT_EQ(r.report.row_level.checked_rows, 2u);

    // Axis is printed but has no parsed scheme; the total compares with the matched rows only.
    const auto& checks = r.report.summary_level.declared.checks;
    std::vector<std::string> names;
    for (const auto& c : checks) names.push_back(c.name);
    // Names come back in alphabetical order. The "Some Bank" row gives no check, and Axis gets
    // only an invested check.
    EXPECT_EQ(names, (std::vector<std::string>{"axis_mutual_fund_invested_match", "hdfc_mutual_fund_invested_match",
                                               "hdfc_mutual_fund_value_match", "overall_invested_match",
                                               "overall_value_match"}));
    EXPECT_FALSE(checks[0].passed);
    EXPECT_EQ(checks[0].note, "amc: Axis Mutual Fund (no parsed schemes found)");
    // delta is the printed figure minus the computed one: 1000.00 printed with no parsed Axis
    // value behind it.
    EXPECT_EQ(checks[0].delta, dec("1000.00"));
    EXPECT_FALSE(checks[1].passed);  // 1,00,000.00 printed against 1,00,010.00 parsed
    EXPECT_EQ(checks[1].delta, dec("-10.00"));
    EXPECT_FALSE(checks[2].passed);  // 1,23,456.78 printed against 1,10,000.00
    // The overall invested total sums the HDFC holdings only, 100000.00 plus 10.00.
    EXPECT_EQ(checks[3].computed, dec("100010.00"));
    EXPECT_EQ(r.report.overall, ValidationStatus::Failed);
}

TEST(CasWalk, PeriodNeedsDatesOnBothSidesAndIsSetOnce) {
    // The first line has "to" with no dates around it and is skipped. The first dated range sets
    // the period, and the later lower-case range does not replace it. No holder lines appear, so
    // no profile block is rendered.
    const CasResult r = walk({text_line("Switch to growth option"), text_line("01-Apr-2024 To 30-Sep-2024"),
                              text_line("01-Oct-2024 to 31-Dec-2024"), text_line("Folio No: 1"),
                              text_line("X1-Fund"), text_line("Opening Unit Balance: 0"), heading(),
                              row("05-Jan-2025", "Purchase", "1.00", "1.000", "1.0000", "1.000"),
                              text_line("Closing Unit Balance: 1.000")});
    const Json json = rendered(r.account);
    EXPECT_EQ(json["transactions"]["startDate"], ist_seconds(2024, 4, 1));
    EXPECT_EQ(json["transactions"]["endDate"], ist_seconds(2024, 9, 30));
    EXPECT_FALSE(json.contains("profile"));
}

TEST(CasWalk, FolioSubAccountSuffixesKeepFoliosApart) {
    auto folio = [](const std::string& folio_line) {
        // Each block is a folio line, a scheme header and matching opening and closing balances,
        // with no transaction rows.
        return Lines{text_line(folio_line), text_line("X1-Fund"), text_line("Opening Unit Balance: 5"),
                     text_line("Closing Unit Balance: 5.000")};
    };
    Lines lines = folio("Folio No: 10235030 / 81  PAN: ABCDE1234F KYC: OK");
    for (const auto& l : folio("Folio No: 10235030   /   82")) lines.push_back(l);
    for (const auto& l : folio("Folio No: 10235030/83 PAN: OK")) lines.push_back(l);
    for (const auto& l : folio("Folio No: 10235030 PAN: OK")) lines.push_back(l);
    const Json holdings = rendered(walk(lines).account)["summary"]["investment"]["holdings"]["holding"];
    ASSERT_EQ(holdings.size(), 4u);
    // Runs of spaces around the slash collapse to one. The suffix stays part of the folio number,
    // so 81, 82, 83 and the bare number remain four holdings.
    EXPECT_EQ(holdings[0]["folioNo"], "10235030 / 81");
    EXPECT_EQ(holdings[1]["folioNo"], "10235030 / 82");
    EXPECT_EQ(holdings[2]["folioNo"], "10235030/83");
    EXPECT_EQ(holdings[3]["folioNo"], "10235030");
}

TEST(CasWalk, PortfolioSummaryMidSchemeDropsTheOpenScheme) {
    // The heading arrives in title case, padded with spaces, between the purchase row and the
    // closing balance.
    const CasResult r = walk({heading(), text_line("Folio No: 1"), text_line("X1-Fund"),
                              text_line("Opening Unit Balance: 0"),
                              row("05-Jan-2025", "Purchase", "1.00", "1.000", "1.0000", "1.000"),
                              text_line("  Portfolio Summary "), text_line("Closing Unit Balance: 1.000")});
    const Json json = rendered(r.account);
    EXPECT_FALSE(json.contains("summary"));
    EXPECT_FALSE(json.contains("transactions"));
    // With the only scheme dropped there is nothing to compare, and the report passes.
    EXPECT_EQ(r.report.overall, ValidationStatus::Passed);
}

TEST(CasWalk, HoldingsWithoutRowsGiveSummaryButNoTransactions) {
    // Has a period and one holding but no transaction rows.
    const CasResult r = walk({text_line("01-Oct-2024 To 31-Dec-2024"), text_line("Folio No: 1"),
                              text_line("Axis Mutual Fund"), text_line("X1-Fund"), text_line("Opening Unit Balance: 5"),
                              text_line("Closing Unit Balance: 5.000")});
    const Json json = rendered(r.account);
    ASSERT_TRUE(json.contains("summary"));
    EXPECT_FALSE(json.contains("transactions"));
    // A fund house heading seen while collecting a header is also one of its lines.
    EXPECT_EQ(json["summary"]["investment"]["holdings"]["holding"][0]["kavlo"]["schemeName"], "Fund");
    EXPECT_EQ(json["summary"]["investment"]["holdings"]["holding"][0]["amc"], "Axis Mutual Fund");
}

TEST(CasWalk, NothingRecognisableGivesAnEmptyAccount) {
    const CasResult r = walk({text_line("hello"), text_line("")});
    // Only the fixed top-level keys remain, with an empty kavlo object.
    EXPECT_EQ(rendered(r.account).dump(),
              R"({"kavlo":{},"linkedAccRef":"","maskedAccNumber":"","type":"mutualfunds","version":"1.1"})");
    // An empty line list with a file name that has no digits also leaves kavlo empty.
    EXPECT_EQ(rendered(parse_cas_lines({}, "no_digits.pdf").account)["kavlo"], Json::object());
}

TEST(SummaryChecks, ARupeeOfDifferenceStillAgrees) {
    MfHolding h;
    h.amc = "Axis Mutual Fund";
    h.kavlo.emplace();
    h.kavlo->total_invested = dec("10000.40");
    h.kavlo->current_value = dec("12001.50");
    ValidationReport report;
    // Each fund house row adds an invested check and a value check. The TOTAL_PORTFOLIO row adds
    // two overall checks. A check passes while the difference is at most one rupee either way.
    add_summary_checks({{"Axis Mutual Fund", {dec("10000.00"), dec("12000.00")}},
                        {"TOTAL_PORTFOLIO", {dec("10001.40"), dec("12001.50")}}},
                       {h}, report);
    const auto& checks = report.summary_level.unsorted;
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[0].name, "axis_mutual_fund_invested_match");
    EXPECT_TRUE(checks[0].passed);
    // 10000.00 printed minus 10000.40 computed; within a rupee, so it passes.
    EXPECT_EQ(checks[0].delta, dec("-0.40"));
    EXPECT_EQ(checks[1].name, "axis_mutual_fund_value_match");
    EXPECT_FALSE(checks[1].passed);
    // 12000.00 printed minus 12001.50 computed is more than a rupee off.
    EXPECT_EQ(checks[1].delta, dec("-1.50"));
    EXPECT_TRUE(checks[2].passed);  // exactly one rupee apart
    EXPECT_EQ(checks[2].note, "overall portfolio");

    ValidationReport total_only;
    // With no fund house rows, no holding matches a printed row, so the first overall check
    // computes zero even though the holding has values.
    add_summary_checks({{"TOTAL_PORTFOLIO", {dec("5"), dec("6")}}}, {h}, total_only);
    ASSERT_EQ(total_only.summary_level.unsorted.size(), 2u);
    EXPECT_EQ(total_only.summary_level.unsorted[0].computed, Decimal());
}

}  // namespace
}  // namespace kavlo
