/*
 * Tests the readers of the consolidated account statement, one piece at a time, on hand-built
 * inputs: the scheme header, the category of each transaction, the closing balance line, column
 * detection and cell assignment, the transaction table and the removal of blank table rows. The
 * lines come from the cas_lines helpers, which place 4-unit glyphs at fixed x positions, so column
 * bounds such as 37 or 463 can be traced back to the heading layout. Most holdings start from
 * open_holding, whose kavlo part exists up front because the assertions read through it.
 */
#include <gtest/gtest.h>

#include "cas_lines.h"
#include "formats/mutual_funds/cams/cas/blank_rows.h"
#include "formats/mutual_funds/cams/cas/category.h"
#include "formats/mutual_funds/cams/cas/closing.h"
#include "formats/mutual_funds/cams/cas/columns.h"
#include "formats/mutual_funds/cams/cas/scheme_header.h"
#include "formats/mutual_funds/cams/cas/transactions.h"

namespace kavlo {
namespace {

using namespace cas_test;
using namespace mutual_funds::cas;

// Parses a literal that is known to be valid. Dereferencing the optional assumes the parse
// succeeded.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// ---- scheme header ----

struct HeaderCase {
    const char* label;
    std::vector<std::string> texts;
    // These are the expected values. A nullopt means the header must not yield that field.
    std::optional<std::string> code, isin, registrar, advisor, name;
    std::vector<std::string> nominees;  // none: no nominee list
    // When false, the scheme name is not compared, for a case whose name is not of interest.
    bool check_name = true;
};

TEST(SchemeHeader, ReadsCodeIsinRegistrarAdvisorNomineeAndName) {
    // Cases list the header texts in reading order. The code is the text before the first hyphen
    // of a text that does not start with a number, so "12345-678" is passed over. An ISIN split
    // across two texts is joined only when the pieces make twelve characters. The registrar keeps
    // only its first word, and the placeholder ISIN counts as none.
    const std::vector<HeaderCase> cases = {
        {"whole header",
         {"B205RG-HDFC Flexi Cap Fund - Direct Plan - Growth (Advisor: DIRECT) Registrar : CAMS",
          "ISIN: INF179K01UT0"},
         "B205RG", "INF179K01UT0", "CAMS", "DIRECT", "HDFC Flexi Cap Fund - Direct Plan - Growth", {}},
        {"ISIN broken over a line end, its tail dropped from the name",
         {"B205RG-HDFC Flexi Cap Fund - Growth - ISIN: INF179K01", "UT0(Advisor: DIRECT) Registrar : KFINTECH"},
         "B205RG", "INF179K01UT0", "KFINTECH", "DIRECT", "HDFC Flexi Cap Fund - Growth", {}},
        {"ISIN tail that does not make twelve characters",
         {"X1-Some Fund ISIN: INF179K01", "UT(Advisor: DIRECT)"},
         "X1", std::nullopt, std::nullopt, "DIRECT", "Some Fund Ut", {}},
        {"numeric prefix is no code; the next text gives it",
         {"12345-678 Holder Line", "P8014G-ICICI Prudential elss, Tax Saver (ELSS) Fund"},
         "P8014G", std::nullopt, std::nullopt, std::nullopt, "ICICI Prudential ELSS, Tax Saver (elss) Fund", {}},
        {"every nominee is kept",
         {"K1-Axis Bluechip Fund Registrar : KARVY", "Nominee 1: JANE DOE Nominee 2: JOHN DOE"},
         "K1", std::nullopt, "KARVY", std::nullopt, std::nullopt, {"JANE DOE", "JOHN DOE"}, false},
        {"a blank first nominee gives no entry",
         {"K1-Axis Bluechip Fund Registrar : KARVY", "Nominee 1: Nominee 2: JOHN DOE Nominee 3:"},
         "K1", std::nullopt, "KARVY", std::nullopt, "Axis Bluechip Fund", {"JOHN DOE"}},
        {"former name and demat note removed",
         {"F1-Nippon India Small Cap Fund (formerly Reliance Small Cap Fund) - Growth (Non-Demat) - ISIN: INF204K01HY3"},
         "F1", "INF204K01HY3", std::nullopt, std::nullopt, "Nippon India Small Cap Fund - Growth", {}},
        {"no header texts", {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "", {}},
        {"nominee with initials",
         {"K1-Axis Bluechip Fund - Growth (Non-Demat) Registrar : CAMS", "Nominee 1: S. K. MEHTA Nominee 2: D'SOUZA"},
         "K1", std::nullopt, "CAMS", std::nullopt, "Axis Bluechip Fund - Growth", {"S. K. MEHTA", "D'SOUZA"}},
        {"nominee with an apostrophe, last on the header",
         {"K1-Axis Bluechip Fund - Growth (Non-Demat) Registrar : CAMS", "Nominee 1: D'SOUZA"},
         "K1", std::nullopt, "CAMS", std::nullopt, "Axis Bluechip Fund - Growth", {"D'SOUZA"}},
        {"without a demat note the name ends before the nominee labels",
         {"G1-SBI Magnum Fund - Growth Option - ISIN: INF200K01180(Advisor: DIRECT) Registrar : CAMS",
          "Nominee 1: ASHA RAO Nominee 2: Nominee 3:"},
         "G1", "INF200K01180", "CAMS", "DIRECT", "SBI Magnum Fund - Growth Option", {"ASHA RAO"}},
        {"empty nominee labels on the same line as the name",
         {"G1-SBI Magnum Fund - Growth Option - Nominee 1: Nominee 2: Nominee 3: Registrar : CAMS"},
         "G1", std::nullopt, "CAMS", std::nullopt, "SBI Magnum Fund - Growth Option", {}},
        {"the name ends before a registrar note that follows it",
         {"G1-SBI Magnum Fund - Growth Registrar : KFINTECH TECHNOLOGIES LTD"},
         "G1", std::nullopt, "KFINTECH", std::nullopt, "SBI Magnum Fund - Growth", {}},
        {"registrar note printed inside the advisor's parentheses, the advisor on the next line",
         {"G1-SBI Magnum Fund - Growth - ISIN: INF200K01180(Advisor:   Registrar : CAMS", "ARN-12345)"},
         "G1", "INF200K01180", "CAMS", "ARN-12345", "SBI Magnum Fund - Growth", {}},
        {"registrar on the next line, then three nominees",
         {"G1-SBI Magnum Fund - Growth - ISIN: INF200K01180(Advisor: ARN-12345)   Registrar :", "KFINTECH",
          "Nominee 1: ASHA RAO  Nominee 2: RAVI RAO  Nominee 3: S. RAO"},
         "G1", "INF200K01180", "KFINTECH", "ARN-12345", "SBI Magnum Fund - Growth", {"ASHA RAO", "RAVI RAO", "S. RAO"}},
        {"placeholder ISIN means none",
         {"G1-SBI Magnum Fund - Growth - ISIN: UNCLAIMDISIN(Advisor: DIRECT) Registrar : CAMS"},
         "G1", std::nullopt, "CAMS", "DIRECT", "SBI Magnum Fund - Growth", {}},
    };
    // SCOPED_TRACE attaches the case label to every failure inside the loop.
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The folio and the fund house are passed through as given; the header texts supply every
        // other field.
        const MfHolding h = parse_scheme_header("123/45", "HDFC Mutual Fund", c.texts);
        EXPECT_EQ(h.scheme_code, c.code);
        EXPECT_EQ(h.isin, c.isin);
        EXPECT_EQ(h.registrar, c.registrar);
        // ASSERT stops the case here, since the checks that follow dereference kavlo.
        ASSERT_TRUE(h.kavlo);
        EXPECT_EQ(h.kavlo->advisor, c.advisor);
        if (c.check_name) EXPECT_EQ(h.kavlo->scheme_name, c.name);
        // An empty expected list is checked as no list at all, so a header whose nominee labels
        // are all empty must leave nominees unset.
        if (!c.nominees.empty())
            EXPECT_EQ(h.kavlo->nominees, c.nominees);
        else
            EXPECT_FALSE(h.kavlo->nominees);
        EXPECT_EQ(h.folio_no, "123/45");
        EXPECT_EQ(h.amc, "HDFC Mutual Fund");
    }
}

// The two empty strings are kept differently: an empty fund house leaves amc unset, while an empty
// folio is stored as the empty string.
TEST(SchemeHeader, EmptyFundHouseAndFolioStay) {
    const MfHolding h = parse_scheme_header("", "", {});
    EXPECT_FALSE(h.amc);
    EXPECT_EQ(h.folio_no, "");
}

// ---- categories ----

TEST(TransactionCategory, DescriptionAndUnitSignDecide) {
    using C = KavloTransactionCategory;
    using T = MfTransactionType;
    // Units are given as text, or as none for a row that prints no units.
    struct Case {
        const char* description;
        std::optional<const char*> units;
        C category;
        T type;
    };
    // Inflows here carry positive units and outflows negative ones, while tax and note rows carry
    // no units. The more specific wording wins, so "switch-in - merger" gives SwitchInMerger
    // rather than SwitchIn. Segregation is an inflow but maps to Others, and "consolidation" with
    // zero units falls to Unknown.
    const std::vector<Case> cases = {
        {"purchase - systematic investment (instalment 5/12)", "10", C::PurchaseSip, T::Buy},
        {"switch-in - merger", "10", C::SwitchInMerger, T::Buy},
        {"switch in from liquid fund", "10", C::SwitchIn, T::Buy},
        {"stp in", "10", C::SwitchIn, T::Buy},
        {"gift received", "10", C::GiftIn, T::Buy},
        {"units allotted on segregation", "10", C::Segregation, T::Others},
        {"sys. invest via bse", "10", C::PurchaseSip, T::Buy},
        {"purchase", "10", C::Purchase, T::Buy},
        {"redemption", "-10", C::Redemption, T::Sell},
        {"purchase reversal - payment not received", "-10", C::Reversal, T::Sell},
        {"systematic transfer out", "-10", C::SwitchOut, T::Sell},
        {"switch-out - merger", "-10", C::SwitchOutMerger, T::Sell},
        {"gift given", "-10", C::GiftOut, T::Sell},
        {"*** stt paid ***", std::nullopt, C::SttTax, T::Others},
        {"*** stamp duty ***", std::nullopt, C::StampDutyTax, T::Others},
        {"tds deducted", std::nullopt, C::TdsTax, T::Others},
        {"address updated", std::nullopt, C::Misc, T::Others},
        {"consolidation", "0", C::Unknown, T::Others},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::optional<Decimal> units;
        // Units stay nullopt when the case has none, which is what the tax and note rows pass.
        if (c.units) units = dec(*c.units);
        const RowClass got = classify_row(c.description, units);
        EXPECT_EQ(got.category, c.category);
        // transaction_type_of derives the type from the category alone.
        EXPECT_EQ(transaction_type_of(got.category), c.type);
        // None of these descriptions carries an "@ rs." rate, so no dividend rate is set.
        EXPECT_FALSE(got.dividend_rate);
    }
}

// The rate after "@ rs." is read from the description, 0.25 here. A reinvestment that comes with
// units is a Buy, while a paid-out dividend with no units is Others.
TEST(TransactionCategory, DividendsCarryTheirRate) {
    const RowClass reinvest = classify_row("idcw reinvestment @ rs.0.25 per unit", dec("1.5"));
    EXPECT_EQ(reinvest.category, KavloTransactionCategory::DividendReinvest);
    EXPECT_EQ(transaction_type_of(reinvest.category), MfTransactionType::Buy);
    EXPECT_EQ(reinvest.dividend_rate, dec("0.25"));
    const RowClass paid = classify_row("idcw paid @ rs.0.25 per unit", std::nullopt);
    EXPECT_EQ(paid.category, KavloTransactionCategory::DividendPayout);
    EXPECT_EQ(transaction_type_of(paid.category), MfTransactionType::Others);
}

// ---- closing line ----

MfHolding open_holding(const char* invested = nullptr) {
    // Creates the kavlo part; the optional invested total lets a test see whether the closing line
    // replaces an earlier value.
    MfHolding h;
    h.kavlo.emplace();
    if (invested) h.kavlo->total_invested = dec(invested);
    return h;
}

// Both orders of the cost and market value labels must give the same result. Profit is market
// value minus cost: 56,345.67 - 50,000.00 = 6,345.67. Units and NAV are each written to two
// fields.
TEST(ClosingLine, ProfitComparesMarketValueWithCostWhicheverComesFirst) {
    const char* cost_first =
        "Closing Unit Balance: 1,234.567 NAV on 31-Dec-2024: INR 45.6789 Total Cost Value: 50,000.00 "
        "Market Value on 31-Dec-2024: INR 56,345.67";
    const char* market_first =
        "Closing Unit Balance: 1,234.567 NAV on 31-Dec-2024: INR 45.6789 Market Value on 31-Dec-2024: "
        "INR 56,345.67 Total Cost Value: 50,000.00";
    for (const char* text : {cost_first, market_first}) {
        SCOPED_TRACE(text);
        MfHolding h = open_holding();
        apply_closing_line(h, text);
        EXPECT_EQ(h.units, dec("1234.567"));
        EXPECT_EQ(h.closing_units, dec("1234.567"));
        EXPECT_EQ(h.nav, dec("45.6789"));
        EXPECT_EQ(h.rate, dec("45.6789"));
        EXPECT_EQ(h.kavlo->total_invested, dec("50000.00"));
        EXPECT_EQ(h.kavlo->current_value, dec("56345.67"));
        EXPECT_EQ(h.kavlo->unrealized_pl, dec("6345.67"));
        // The NAV date is read from the "NAV on" label in day-Mon-year form.
        EXPECT_EQ(h.kavlo->nav_date, (Date{date::year{2024} / 12 / 31}));
    }
}

// The older "Valuation on" label fills the current value.
TEST(ClosingLine, OlderStatementsPrintTheValuationWithoutCost) {
    MfHolding h = open_holding();
    apply_closing_line(h, "Closing Unit Balance: 1,234.567  NAV on 31-Mar-2019: INR 45.678  "
                          "Valuation on 31-Mar-2019: INR 56,389.12");
    EXPECT_EQ(h.units, dec("1234.567"));
    EXPECT_EQ(h.nav, dec("45.678"));
    EXPECT_EQ(h.kavlo->current_value, dec("56389.12"));
    EXPECT_FALSE(h.kavlo->total_invested);  // no cost printed: neither cost nor profit to tell
    EXPECT_FALSE(h.kavlo->unrealized_pl);
    EXPECT_EQ(h.kavlo->nav_date, (Date{date::year{2019} / 3 / 31}));
}

// Unreadable fields keep their defaults: "abc" leaves units at a zero Decimal, and the bad date
// leaves no NAV date. The printed cost of 1,000.00 replaces the earlier 900. With no market value,
// the current value stays zero and no profit is computed.
TEST(ClosingLine, WithoutMarketValueThereIsNoProfit) {
    MfHolding h = open_holding("900");
    apply_closing_line(h, "Closing Unit Balance: abc Total Cost Value: 1,000.00 NAV on bad-date: INR 10");
    EXPECT_EQ(h.units, Decimal());
    EXPECT_EQ(h.kavlo->total_invested, dec("1000.00"));
    EXPECT_EQ(h.kavlo->current_value, Decimal());
    EXPECT_FALSE(h.kavlo->unrealized_pl);
    EXPECT_FALSE(h.kavlo->nav_date);
    EXPECT_EQ(h.nav, dec("10"));  // "NAV" stands three tokens before "INR"
}

// Buy and Sell rows are counted by their type. Others rows, and rows with no type, are counted by
// the sign of their units, and zero units count on neither side. Traced: buys are 10 + 2 = 12 over
// two rows, sells are 4 + 1.5 = 5.5 over two rows, and the zero-unit row adds nothing.
TEST(ClosingLine, PeriodTotalsCountOthersByTheirUnits) {
    // Builds a transaction that carries only a type and its units.
    auto txn = [](std::optional<MfTransactionType> type, const char* units) {
        MfTransaction t;
        t.type = type;
        t.kavlo.emplace();
        t.kavlo->units = dec(units);
        return t;
    };
    MfHolding h = open_holding();
    add_period_totals(h, {txn(MfTransactionType::Buy, "10"), txn(MfTransactionType::Sell, "-4"),
                          txn(MfTransactionType::Others, "-1.5"), txn(MfTransactionType::Others, "0"),
                          txn(std::nullopt, "2")});
    EXPECT_EQ(h.kavlo->period_buy_units, dec("12"));
    EXPECT_EQ(h.kavlo->period_sell_units, dec("5.5"));
    EXPECT_EQ(h.kavlo->period_buy_count, 2u);
    EXPECT_EQ(h.kavlo->period_sell_count, 2u);
}

// ---- columns and cells ----

TEST(Columns, HeadingGivesSixOrFiveColumnsOrNone) {
    // A right-aligned heading gets 3 units past its last glyph, so Amount ending at 330 has right
    // 333 and Price ending at 460 has right 463. Date, which starts at 40, gets left 37. The last
    // column starts where Price ends and runs to 1000.
    const auto six = detect_columns(heading());
    ASSERT_TRUE(six);
    ASSERT_EQ(six->size(), 6u);
    EXPECT_EQ((*six)[0].name, "Date");
    EXPECT_EQ((*six)[0].left, 37);
    EXPECT_EQ((*six)[1].right, 265);
    EXPECT_EQ((*six)[2].right, 333);
    EXPECT_EQ((*six)[4].name, "Price");
    EXPECT_EQ((*six)[4].right, 463);
    EXPECT_EQ((*six)[5].left, 463);
    EXPECT_EQ((*six)[5].right, 1000);

    // Without Price, the balance column is named Balance and starts where Units ends, at 400 + 3 =
    // 403.
    const auto five = detect_columns(heading(false));
    ASSERT_TRUE(five);
    ASSERT_EQ(five->size(), 5u);
    EXPECT_EQ(five->back().name, "Balance");
    EXPECT_EQ(five->back().left, 403);

    // Without Amount and Price beside Units, the line is not taken as a heading.
    EXPECT_FALSE(detect_columns(line({{40, "Date"}, {95, "Transaction"}, right(400, "Units")})));
}

TEST(Columns, HeadingStaggeredOverThreeBaselinesIsOneBand) {
    // Top-down coordinates: "Amount", "Price" and "Unit" 4.5 above, "(INR)" and "Balance" 5 below.
    const std::vector<pdf::Line> lines = {
        line({{17, "Folio No: 1"}}, 80),
        line({right(330, "Amount"), right(460, "Price"), right(540, "Unit")}, 95.5),
        line({{17, "Date"}, {76, "Transaction"}, right(400, "Units")}, 100),
        line({right(330, "(INR)"), right(460, "(INR)"), right(540, "Balance")}, 105),
        line({{17, "05-Apr-2024"}}, 115),
    };
    // The middle line alone lacks Amount and Price, so on its own it is not a heading.
    EXPECT_FALSE(detect_columns(lines[2]));
    // Given the index of the middle line, detect_heading_band merges the lines just above and
    // below it into one heading.
    const auto band = detect_heading_band(lines, 2);
    ASSERT_TRUE(band);
    // The band spans indices 1 to 3, which leaves out the folio line above and the first date row
    // below.
    EXPECT_EQ((std::pair{band->first, band->last}), (std::pair<size_t, size_t>{1, 3}));
    ASSERT_EQ(band->columns.size(), 6u);
    // The bounds come out as on a one-line heading: Date at 17 gives left 14, and Amount and
    // Price, ending at 330 and 460, give 333 and 463.
    EXPECT_EQ(band->columns[0].left, 14);
    EXPECT_EQ(band->columns[2].right, 333);
    EXPECT_EQ(band->columns[4].right, 463);
    EXPECT_EQ(band->columns[5].left, 463);

    // Alone, or with neighbours that do not complete it, the line is no heading.
    EXPECT_FALSE(detect_heading_band({lines[0], lines[2], lines[4]}, 1));
    // The lower line adds only "(INR)" and "Balance", without the Amount and Price labels, so the
    // band stays incomplete.
    EXPECT_FALSE(detect_heading_band({lines[2], lines[3]}, 0));
}

TEST(Columns, CentreOnALeftBoundBelongsToThatColumn) {
    const std::vector<CasColumn> columns = {{"A", 0, 10}, {"B", 10, 20}};
    // Centres at 10 and 20: the first goes to B (its left bound), the second to no column.
    const Chars chars = chars_of({{"x", 8, 0, 12, 8}, {"y", 18, 0, 22, 8}, {"z", 1, 0, 2, 8}});
    // The bounds are half open, with the left bound included and the right excluded. z, centred at
    // 1.5, fits A plainly, while y ends up in no cell.
    const Cells cells = assign_cells(chars, columns);
    EXPECT_EQ(cells.get("A"), "z");
    EXPECT_EQ(cells.get("B"), "x");
}

// ---- transaction table ----

struct Table {
    // Each Table keeps its own holding and report, so a test that reads twice uses two Tables.
    MfHolding holding = open_holding();
    ValidationReport report;
    // The columns default to those of the full six-column heading; passing nullopt reads without
    // any heading.
    std::vector<MfTransaction> read(const std::vector<pdf::Line>& lines,
                                    std::optional<std::vector<CasColumn>> columns = detect_columns(heading())) {
        return parse_transactions(holding, lines, columns, report);
    }
};

TEST(TransactionTable, RowsFeesAndWrappedDescriptions) {
    Table t;
    t.holding.isin = "INF179K01UT0";
    t.holding.folio_no = "123/45";
    t.holding.kavlo->opening_balance = dec("100");
    // Text before the first dated row is dropped. The purchase takes the undated description line
    // after it as its wrap. The page footer, the period line and the "(INR)" heading tail are
    // skipped. The final dated row has no figures and gives no transaction.
    const auto txns = t.read({
        text_line("Opening Unit Balance: 100.000"),
        row("", "Wrapped before any row", "", "", "", ""),
        row("", "*** Stamp Duty ***", "0.10", "", "", ""),
        row("05-Jan-2025", "Purchase - Systematic", "5,000.00", "10.000", "500.0000", "110.000"),
        row("", "Investment (Instalment 5/12)", "", "", "", ""),
        row("", "*** Stamp Duty ***", "0.05", "", "", ""),
        row("", "*** Stamp Duty ***", "0.25", "", "", ""),
        line({{40, "Page 2 of 9"}}),
        line({{200, "01-Apr-2024 To 31-Mar-2025"}}),
        line({right(330, "(INR)"), right(460, "(INR)")}),
        row("", "*** Marker ***", "", "", "", ""),
        row("10-Jan-2025", "Redemption", "(1,234.50)", "(2.469)", "500.0000", "107.531"),
        row("11-Jan-2025", "IDCWReinvestment@Rs.0.25", "", "", "", ""),
    });
    ASSERT_EQ(txns.size(), 2u);
    EXPECT_EQ(txns[0].narration, "Purchase - Systematic Investment (Instalment 5/12)");
    EXPECT_EQ(txns[0].kavlo->transaction_category, KavloTransactionCategory::PurchaseSip);
    // The fee is 0.25, not 0.30, the sum of both stamp duty lines after the purchase.
    EXPECT_EQ(txns[0].kavlo->fees, dec("0.25"));
    EXPECT_EQ(txns[0].amount, dec("5000.00"));
    // Figures compare as Decimals, so the printed 500.0000 equals 500.
    EXPECT_EQ(txns[0].nav, dec("500"));
    EXPECT_EQ(txns[0].closing_units, dec("110"));
    EXPECT_EQ(txns[0].isin, "INF179K01UT0");
    EXPECT_EQ(txns[0].kavlo->folio_no, "123/45");
    EXPECT_EQ(txns[0].order_date, (Date{date::year{2025} / 1 / 5}));
    // With a single date printed, the execution date is the order date.
    EXPECT_EQ(txns[0].execution_date, txns[0].order_date);
    EXPECT_EQ(txns[1].kavlo->units, dec("-2.469"));
    // Parenthesised figures are read as negative.
    EXPECT_EQ(txns[1].amount, dec("-1234.50"));
    EXPECT_EQ(txns[1].type, MfTransactionType::Sell);
    EXPECT_EQ(txns[1].kavlo->fees, Decimal());
    // Both rows pass the balance check: 100 + 10 = 110, and 110 - 2.469 = 107.531.
    EXPECT_EQ(t.report.row_level.checked_rows, 2u);
    EXPECT_TRUE(t.report.row_level.passed);
}

// An empty table row (a blank description cell, often a lone date) drawn a point or two above
// the next line is grouped with it; it is taken out again and the line keeps its own content.
TEST(BlankRows, EmptyRowDoesNotJoinItsNeighbour) {
    // Puts the glyphs of a blank row and of a content line into one set and groups them at a 2.0
    // tolerance, so the grouping joins them onto one line.
    auto grouped = [](std::vector<Placed> blank_row, std::vector<Placed> content) {
        for (Placed& p : content) blank_row.push_back(p);
        return pdf::group_into_lines(chars_of(blank_row), 2.0);
    };
    auto at = [](double x, const std::string& text, double y) {
        std::vector<Placed> chars;
        place(chars, x, text, y);
        return chars;
    };
    auto join = [](std::vector<Placed> a, const std::vector<Placed>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A blank cell in the description column at 76 and a date at 98.2, 1.8 above content drawn at
    // 100.
    const auto blank_and_date = join(at(76, " ", 98.2), at(17, "05-Apr-2024", 98.2));
    struct Case {
        const char* label;
        std::vector<Placed> blank_row, content;
        std::string text;
    };
    // The blank row is marked by the space glyph in the description column. Its date is removed
    // along with it, and the content line keeps its own glyphs, even when its description sits a
    // little lower.
    const std::vector<Case> cases = {
        {"closing line", blank_and_date, at(17, "Closing Unit Balance: 1.000", 100), "Closing Unit Balance: 1.000"},
        {"blank cell only", at(76, " ", 99.45), at(17, "Closing Unit Balance: 1.000", 100), "Closing Unit Balance: 1.000"},
        {"date above the blank cell", join(at(76, " ", 99), at(17, "05-Apr-2024", 98.15)),
         join(at(17, "05-May-2024", 100), at(100, "3.000", 100)), "05-May-2024 3.000"},
        {"next transaction, its description lower", blank_and_date,
         join(join(at(17, "05-May-2024", 100), at(300, "3.000", 100)), at(76, "SIP", 100.85)), "05-May-2024 SIP 3.000"},
        // A row that holds a date and a description but no blank cell is content of its own.
        {"no blank cell", at(17, "05-Apr-2024", 98.2), at(76, "Nominee Registered", 99.05),
         "05-Apr-2024 Nominee Registered"},
    };
    for (const Case& c : cases) {
        std::vector<pdf::Line> lines = grouped(c.blank_row, c.content);
        // Each case starts as one grouped line, so the test checks only the removal, not the
        // grouping.
        ASSERT_EQ(lines.size(), 1u) << c.label;
        drop_blank_table_rows(lines);
        EXPECT_EQ(lines[0].text, c.text) << c.label;
    }
    // A line that is nothing but the empty row stays as it is.
    std::vector<pdf::Line> alone = pdf::group_into_lines(chars_of(blank_and_date), 2.0);
    drop_blank_table_rows(alone);
    EXPECT_EQ(alone[0].text, "05-Apr-2024");
}

// Without columns, the reader returns nothing and checks no rows, even for a well-formed row and a
// fee line.
TEST(TransactionTable, WithoutColumnsNothingIsRead) {
    Table t;
    const auto txns = t.read({row("05-Jan-2025", "Purchase", "100.00", "1.000", "100.0000", "1.000"),
                              text_line("*** Stamp Duty *** 0.05")},
                             std::nullopt);
    EXPECT_TRUE(txns.empty());
    EXPECT_EQ(t.report.row_level.checked_rows, 0u);
}

// A printed balance of 110.004 against the computed 110 passes silently. 110.01 against 110 fails
// and warns once on stderr, naming the scheme. The next row is then checked from the printed
// 110.01, so 110.01 + 1 = 111.010 passes and only one row fails.
TEST(TransactionTable, BalanceMismatchWarnsOnceAndResynchronises) {
    Table t;
    t.holding.kavlo->opening_balance = dec("100");
    t.holding.kavlo->scheme_name = "Axis Bluechip Fund";
    // Capturing stderr lets the test check the exact wording of the warning and that it appears
    // once.
    testing::internal::CaptureStderr();
    const auto passing = t.read({row("05-Jan-2025", "Purchase", "10.00", "10", "1", "110.004")});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(passing.size(), 1u);
    EXPECT_TRUE(t.report.row_level.passed);

    Table bad;
    bad.holding.kavlo->opening_balance = dec("100");
    bad.holding.kavlo->scheme_name = "Axis Bluechip Fund";
    testing::internal::CaptureStderr();
    bad.read({row("05-Jan-2025", "Purchase", "10.00", "10", "1", "110.01"),
              row("06-Jan-2025", "Purchase", "10.00", "1.000", "1", "111.010")});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: Row-by-row checksum mismatch in Axis Bluechip Fund. Computed 110, Printed 110.01. Resyncing.\n");
    const RowValidation& rows = bad.report.row_level;
    EXPECT_FALSE(rows.passed);
    EXPECT_EQ(rows.checked_rows, 2u);
    ASSERT_EQ(rows.failed_rows.size(), 1u);
    EXPECT_EQ(rows.failed_rows[0].row_index, 0u);
    EXPECT_EQ(rows.failed_rows[0].narration, "Purchase");
    EXPECT_EQ(rows.failed_rows[0].expected_balance.to_string(), "110");
    EXPECT_EQ(rows.failed_rows[0].actual_balance.to_string(), "110.01");
    // The delta is expected minus printed: 110 - 110.01 = -0.01.
    EXPECT_EQ(rows.failed_rows[0].delta.to_string(), "-0.01");
}

}  // namespace
}  // namespace kavlo
