/*
 * Tests the reader for the bank's PDF statements, whose text arrives as StatementLine values with
 * an x and y position. plain_amount and signed_amount read printed figures, read_summary_line
 * fills a DeclaredSummary from the totals line, and read_block turns a block of lines into
 * transactions. Main lines at kMainX carry dates, amounts and balance, while wrapped lines at
 * kDescX add narration by their y. HeaderReader takes the head's lines one by one through line()
 * and hands back what it gathered through fields().
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/dates.h"
#include "formats/bank_accounts/sbi/header.h"
#include "formats/bank_accounts/sbi/table.h"

namespace kavlo::bank_accounts::sbi {
namespace {

// Dereferences without a check; every call here uses a literal that parses.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// Wrapped lines at x 120, 150 and 200 are dropped in the block tests, so only those at kDescX add
// narration.
constexpr double kMainX = 30, kDescX = 130;

StatementLine main_line(std::string text, double y) { return {std::move(text), kMainX, y}; }
StatementLine wrapped(std::string text, double y, double x = kDescX) { return {std::move(text), x, y}; }

// Commas and a CR or DR suffix drop from both; only signed_amount turns a DR suffix into a minus.
TEST(SbiAmounts, SeparatorsAndSuffixesDropAndDebitBalancesAreNegative) {
    EXPECT_EQ(plain_amount("1,01,589.50CR"), dec("101589.50"));
    EXPECT_EQ(plain_amount("300.00DR"), dec("300.00"));
    EXPECT_EQ(signed_amount("1,000.00DR"), dec("-1000.00"));
    EXPECT_EQ(signed_amount("1,000.00CR"), dec("1000.00"));
    EXPECT_EQ(signed_amount("DR1,000.00"), dec("1000.00"));  // only a suffix turns it negative
    for (const char* unreadable : {"-", "", "CR", "1.2.3", "12a"}) EXPECT_EQ(plain_amount(unreadable), std::nullopt) << unreadable;
}

// The six figures are opening balance, debit count, credit count, debit total, credit total and
// closing balance; DR on a balance makes it negative.
TEST(SbiSummaryLine, ReadsBalancesCountsAndTotals) {
    DeclaredSummary summary;
    ASSERT_TRUE(read_summary_line("1,000.00CR 2 1 300.00 50.00 750.00CR", summary));
    EXPECT_EQ(summary.opening, dec("1000"));
    EXPECT_EQ(summary.debit_count, 2);
    EXPECT_EQ(summary.credit_count, 1);
    EXPECT_EQ(summary.debits, dec("300"));
    EXPECT_EQ(summary.credits, dec("50"));
    EXPECT_EQ(summary.closing, dec("750"));

    ASSERT_TRUE(read_summary_line("1,000.00DR 2 1 300.00 50.00 1,250.00DR", summary));
    EXPECT_EQ(summary.opening, dec("-1000"));
    EXPECT_EQ(summary.closing, dec("-1250"));
}

TEST(SbiSummaryLine, OtherLinesLeaveTheSummaryAlone) {
    const char* not_summaries[] = {
        "1,000.00 2 1 300.00 50.00 750.00 0.00",           // neither CR nor DR
        "1.00CR 2 1 3.00 5.00 7.00CR",                      // 30 bytes or fewer
        "Opening 1,000.00CR 2 1 300.00 50.00 750.00CR",     // words before the figures
        "1,000.00CR 2 1 300.00 50.00 750.00CR Page no. 3",  // words after them
    };
    for (const char* line : not_summaries) {
        DeclaredSummary summary;
        EXPECT_FALSE(read_summary_line(line, summary)) << line;
        EXPECT_FALSE(summary.opening) << line;
    }
}

// The line is still accepted: the count too large to read and the total with two points keep 7 and
// 5, while the figures that read replace what was there.
TEST(SbiSummaryLine, FiguresThatDoNotReadKeepEarlierValues) {
    DeclaredSummary summary;
    summary.debit_count = 7;
    summary.debits = dec("5");
    ASSERT_TRUE(read_summary_line("1,000.00CR 99999999999999999999 1 1.2.3 50.00 750.00CR", summary));
    EXPECT_EQ(summary.debit_count, 7);
    EXPECT_EQ(summary.debits, dec("5"));
    EXPECT_EQ(summary.credit_count, 1);
    EXPECT_EQ(summary.opening, dec("1000"));
}

// On the main line the last three figures are debit, credit and balance, a dash marking an empty
// one, and the words after the second date begin the narration. Wrapped lines at the description's
// x join it top to bottom.
TEST(SbiBlock, WrappedDescriptionJoinsTopToBottomAfterTheMainLineText) {
    const std::vector<StatementLine> block = {
        main_line("01/04/2024 02/04/2024 TRANSFER TO UPI/DR/412345 - 412.50 - 48,587.50", 100),
        wrapped("Groceries/rahul@okaxis", 110),
        wrapped("dropped: reference column", 110, 200),
        wrapped("dropped: on the left edge", 115, 120),
        wrapped("dropped: on the right edge", 115, 150),
        wrapped("AXIS BANK", 120),
    };
    const std::vector<Transaction> txns = read_block(block);
    ASSERT_EQ(txns.size(), 1u);
    const Transaction& t = txns[0];
    EXPECT_EQ(t.narration, "TRANSFER TO UPI/DR/412345 Groceries/rahul@okaxis AXIS BANK");
    EXPECT_EQ(t.type, TransactionType::Debit);
    EXPECT_EQ(t.amount, dec("412.50"));
    EXPECT_EQ(t.current_balance, dec("48587.50"));
    EXPECT_EQ(t.transaction_timestamp, ist_midnight(date::year{2024} / 4 / 1));
    EXPECT_EQ(t.value_date, Date{date::year{2024} / 4 / 2});
    EXPECT_EQ(t.mode, TransactionMode::Upi);
    EXPECT_FALSE(t.reference);
    EXPECT_FALSE(t.txn_id);
}

// A wrapped line above the main line comes first, and lines join by y even when listed out of
// order.
TEST(SbiBlock, PartsAreOrderedByYNotByLineOrder) {
    const std::vector<StatementLine> block = {
        wrapped("FIRST", 98),
        main_line("01/04/2024 01/04/2024 SECOND - 1.00 - 9.00", 100),
        wrapped("FOURTH", 112),
        wrapped("THIRD", 104),
    };
    const std::vector<Transaction> txns = read_block(block);
    ASSERT_EQ(txns.size(), 1u);
    EXPECT_EQ(txns[0].narration, "FIRST SECOND THIRD FOURTH");
}

// When both debit and credit read, the credit wins; when neither does, the type stays Debit with
// zero amount. Trailing dashes drop from the narration, and a main line of only five tokens reads
// no figures and no narration.
TEST(SbiBlock, ColumnsDecideDirectionAndUnreadableOnesStayEmpty) {
    struct Case {
        const char* line;
        TransactionType type;
        const char* amount;
        const char* balance;
        const char* narration;
    };
    const Case cases[] = {
        {"01/04/2024 01/04/2024 RENT - 250.00 - 750.00", TransactionType::Debit, "250.00", "750.00", "RENT"},
        {"01/04/2024 01/04/2024 SALARY - - 1,500.00 2,250.00", TransactionType::Credit, "1500.00", "2250.00", "SALARY"},
        {"01/04/2024 01/04/2024 BOTH 5.00 7.00 12.00", TransactionType::Credit, "7.00", "12.00", "BOTH"},
        {"01/04/2024 01/04/2024 NONE - - -", TransactionType::Debit, "0", "0", "NONE"},
        {"01/04/2024 01/04/2024 1.00 2.00 3.00", TransactionType::Debit, "0", "0", ""},  // five tokens
        {"01/04/2024 01/04/2024 X 1.00 2.00 3.00", TransactionType::Credit, "2.00", "3.00", "X"},
        {"01/04/2024 01/04/2024 CHQ 123-- 4.00 - 6.00", TransactionType::Debit, "4.00", "6.00", "CHQ 123"},
        {"01/04/2024 01/04/2024 -- 4.00 - 6.00", TransactionType::Debit, "4.00", "6.00", ""},
    };
    for (const Case& c : cases) {
        const std::vector<Transaction> txns = read_block(std::vector{main_line(c.line, 100)});
        ASSERT_EQ(txns.size(), 1u) << c.line;
        EXPECT_EQ(txns[0].type, c.type) << c.line;
        EXPECT_EQ(txns[0].amount, dec(c.amount)) << c.line;
        EXPECT_EQ(txns[0].current_balance, dec(c.balance)) << c.line;
        EXPECT_EQ(txns[0].narration, c.narration) << c.line;
    }
}

// A main line this short gives up its own text; 31/02 and 99/99 are no real days, so both dates
// stay empty, while the mode still comes from the wrapped narration.
TEST(SbiBlock, ShortMainLineTakesItsNarrationFromWrappedLinesOnly) {
    const std::vector<Transaction> txns = read_block(std::vector{
        main_line("31/02/2024 99/99/9999 ATM", 100),
        wrapped("CASH WDL", 110),
    });
    ASSERT_EQ(txns.size(), 1u);
    EXPECT_EQ(txns[0].narration, "CASH WDL");
    EXPECT_EQ(txns[0].type, TransactionType::Debit);
    EXPECT_EQ(txns[0].amount, Decimal());
    EXPECT_EQ(txns[0].current_balance, Decimal());
    EXPECT_FALSE(txns[0].transaction_timestamp);  // no such day
    EXPECT_FALSE(txns[0].value_date);
    EXPECT_EQ(txns[0].mode, TransactionMode::Cash);
}

TEST(SbiBlock, BlockWithoutMainLineYieldsNothing) {
    // Without a main line nothing is read, even when a wrapped line's text looks like one.
    EXPECT_TRUE(read_block(std::vector{wrapped("Groceries", 100), wrapped("1/04/2024 01/04/2024 A - 1.00 - 2.00", 110)})
                    .empty());
    EXPECT_TRUE(read_block({}).empty());
}

// Two transactions printed closer than the block gap: each main line keeps its own values,
// and each wrapped line joins the main line nearest to it.
TEST(SbiBlock, EveryMainLineOfABlockIsItsOwnTransaction) {
    // The line at 104 is 4 from the first main line and 6 from the second, so it joins the first;
    // the one at 140 is far from both but nearest the second, and the one at 95 joins the first.
    const std::vector<Transaction> txns = read_block(std::vector{
        wrapped("above both", 95),
        main_line("01/04/2024 01/04/2024 NEFT/ACME - - 85,000.00 1,33,587.50", 100),
        wrapped("SALARY APRIL", 104),
        main_line("02/04/2024 03/04/2024 ATM WDL - 10,000.00 - 1,23,587.50", 110),
        wrapped("MG ROAD", 115),
        wrapped("far below", 140),
    });
    ASSERT_EQ(txns.size(), 2u);
    EXPECT_EQ(txns[0].narration, "above both NEFT/ACME SALARY APRIL");
    EXPECT_EQ(txns[0].type, TransactionType::Credit);
    EXPECT_EQ(txns[0].amount, dec("85000.00"));
    EXPECT_EQ(txns[0].current_balance, dec("133587.50"));
    EXPECT_EQ(txns[0].transaction_timestamp, ist_midnight(date::year{2024} / 4 / 1));
    EXPECT_EQ(txns[0].mode, TransactionMode::Ft);
    EXPECT_EQ(txns[1].narration, "ATM WDL MG ROAD far below");
    EXPECT_EQ(txns[1].type, TransactionType::Debit);
    EXPECT_EQ(txns[1].amount, dec("10000.00"));
    EXPECT_EQ(txns[1].current_balance, dec("123587.50"));
    EXPECT_EQ(txns[1].value_date, Date{date::year{2024} / 4 / 3});
    EXPECT_EQ(txns[1].mode, TransactionMode::Cash);
}

// At 105 the wrapped line is 5 from both A and B and the tie goes to A; at 110, level with B and
// C, it goes to B, the first of them.
TEST(SbiBlock, WrappedLineHalfwayBetweenMainLinesGoesToTheEarlierOne) {
    const std::vector<Transaction> txns = read_block(std::vector{
        main_line("01/04/2024 01/04/2024 A - 1.00 - 9.00", 100),
        wrapped("middle", 105),
        main_line("01/04/2024 01/04/2024 B - 1.00 - 8.00", 110),
        main_line("01/04/2024 01/04/2024 C - 1.00 - 7.00", 110),
        wrapped("level with B and C", 110),
    });
    ASSERT_EQ(txns.size(), 3u);
    EXPECT_EQ(txns[0].narration, "A middle");
    EXPECT_EQ(txns[1].narration, "B level with B and C");
    EXPECT_EQ(txns[2].narration, "C");
}

// Wrapped lines with a NaN or infinite y join the first main line, even when that main line's own
// y is NaN; the line at 190 still joins B.
TEST(SbiBlock, PositionsThatAreNoNumbersFallBackToTheFirstMainLine) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Transaction> txns = read_block(std::vector{
        main_line("01/04/2024 01/04/2024 A - 1.00 - 9.00", nan),
        main_line("01/04/2024 01/04/2024 B - 1.00 - 8.00", 200),
        wrapped("nan", nan),
        wrapped("inf", inf),
        wrapped("near B", 190),
    });
    ASSERT_EQ(txns.size(), 2u);
    EXPECT_EQ(txns[0].narration, "inf A nan");  // a y that is no number sorts last
    EXPECT_EQ(txns[1].narration, "near B B");
}

// Only upper-case forms match: UPI at the start or after TRANSFER FROM gives Upi but after BY
// TRANSFER gives nothing, NEFT or IMPS after TRANSFER- gives Ft, ATM and CASH give Cash.
TEST(SbiModes, FromTheNarration) {
    const std::pair<const char*, std::optional<TransactionMode>> cases[] = {
        {"UPI/DR/1234/SHOP", TransactionMode::Upi},
        {"TRANSFER FROM UPI/CR/99/RAVI", TransactionMode::Upi},
        {"BY TRANSFER UPI/CR/99", std::nullopt},
        {"BY TRANSFER-NEFT*HDFC0000001", TransactionMode::Ft},
        {"TO TRANSFER-IMPS/410512", TransactionMode::Ft},
        {"ATM WDL", TransactionMode::Cash},
        {"CASH DEPOSIT SELF", TransactionMode::Cash},
        {"upi/neft/atm", std::nullopt},
        {"DEBIT CARD POS", std::nullopt},
    };
    for (const auto& [narration, mode] : cases) {
        const std::string line = std::string("01/04/2024 01/04/2024 ") + narration + " - 1.00 - 9.00";
        const std::vector<Transaction> txns = read_block(std::vector{main_line(line, 100)});
        ASSERT_EQ(txns.size(), 1u);
        EXPECT_EQ(txns[0].mode, mode) << narration;
    }
}

HeaderFields read_header(const std::vector<StatementLine>& lines) {
    HeaderReader reader;
    for (const StatementLine& line : lines) reader.line(line);
    return reader.fields();
}

// The account number keeps its first token; the later Branch Name replaces the earlier and stops
// at the next colon. One line can hold two labels, an empty IFSC value is present but empty, MICR
// is found mid-line, and the impossible open date leaves the valid one.
TEST(SbiHeader, LabelsAccountNumberAndLaterValues) {
    const HeaderFields h = read_header({
        {"Account Number : 00000012345678901 (SAVINGS) : extra", 320, 100},
        {"Branch Name : OLD BRANCH", 320, 110},
        {"Branch Name : MG ROAD : BENGALURU", 320, 120},
        {"Account Name : ASHA RAO CIF Number : 123456 78901", 320, 130},
        {"IFSC Code :", 320, 140},
        {"Pin 560038 MICR Code : 560002001", 320, 150},
        {"Account open Date : 15/06/2015", 320, 160},
        {"Account open Date : 31/06/2015", 320, 170},
        {"Nominee Name : Not Available", 320, 180},
    });
    EXPECT_EQ(h.account_number, "00000012345678901");
    EXPECT_EQ(h.branch, "MG ROAD");
    EXPECT_EQ(h.customer_id, "123456 78901");
    EXPECT_EQ(h.ifsc, "");
    EXPECT_EQ(h.micr, "560002001");
    EXPECT_EQ(h.opening_date, Date{date::year{2015} / 6 / 15});
    EXPECT_EQ(h.nominee, "Not Available");
    EXPECT_FALSE(h.product);
}

// line() returns true for the account number label line even with no number after it, false for an
// ordinary labelled line.
TEST(SbiHeader, AccountNumberLineMarksItsBlock) {
    HeaderReader reader;
    EXPECT_TRUE(reader.line({"Account Number", 320, 100}));
    EXPECT_FALSE(reader.fields().account_number);
    EXPECT_FALSE(reader.line({"Branch Name : X", 320, 110}));
}

// Only a titled left-column line gives the name, title dropped and spaces collapsed; a second
// titled line, Not Available and right-column lines stay out of the address, which the Date of
// Statement line ends.
TEST(SbiHeader, NameThenLeftColumnAddressUntilTheStatementDate) {
    const HeaderFields h = read_header({
        {"12 STRAY LINE BEFORE THE NAME", 40, 90},
        {"Mr.  Asha   Rao", 40, 100},
        {"Branch Name : MG ROAD", 320, 106},
        {"Mrs. Second Name", 40, 108},
        {"12, MG ROAD", 40, 112},
        {"Not Available", 40, 118},
        {"IN THE RIGHT COLUMN", 320, 120},
        {"BENGALURU 560038", 40, 124},
        {"Date of Statement : 02-05-2024", 40, 136},
        {"AFTER THE ADDRESS", 40, 148},
    });
    EXPECT_EQ(h.holder_name, "Asha Rao");
    EXPECT_EQ(h.address_lines, (std::vector<std::string>{"12, MG ROAD", "BENGALURU 560038"}));
}

// A titled line in the right column is no name, and without a name the next left-column line is no
// address.
TEST(SbiHeader, NameOnlyFromTheLeftColumn) {
    const HeaderFields h = read_header({{"Mr. RIGHT SIDE", 320, 100}, {"LEFT LINE", 40, 110}});
    EXPECT_FALSE(h.holder_name);
    EXPECT_TRUE(h.address_lines.empty());
}

}  // namespace
}  // namespace kavlo::bank_accounts::sbi
