/*
 * Tests the shared bank-statement helpers. They cover HDFC and Indian date reading, with
 * unreadable dates noted, and mode rules where the first match wins. They also cover choosing
 * debit or credit when both columns are filled, dates in file names, and the closing-balance and
 * per-row balance checks.
 */
#include "base/dates.h"
#include "formats/bank_accounts/common/bank_statement.h"
#include "formats/common/file_name_dates.h"

#include <array>

#include <gtest/gtest.h>

#include "formats/bank_accounts/hdfc/reader.h"

namespace kavlo::bank_accounts {
namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(BankDates, HdfcDatesReadWithTwoOrFourDigitYearsElseNotedAsUnreadable) {
    // Two-digit years read as 20xx or 19xx ("99" becomes 1999). 31 February, ISO order and a
    // trailing time fail, so three values are expected to be noted.
    const std::pair<const char*, std::optional<Date>> cases[] = {
        {"01/04/24", date::year{2024} / 4 / 1},
        {"01/04/2024", date::year{2024} / 4 / 1},
        {"31/12/99", date::year{1999} / 12 / 31},
        {"31/02/2024", std::nullopt},
        {"2024-04-01", std::nullopt},
        {"01/04/24 10:15", std::nullopt},
    };
    ReportLimits limits;
    // The collection exists while parse_date runs, so its failures are recorded there and take()
    // returns them.
    unreadable::Collection collection(limits);
    for (const auto& [text, expected] : cases) EXPECT_EQ(hdfc::parse_date(text), expected) << text;
    const unreadable::Notes notes = collection.take();
    EXPECT_EQ(notes.count, 3u);
    ASSERT_EQ(notes.values.size(), 3u);
    // The first failing case, 31/02/2024, is expected as the first note.
    EXPECT_EQ(notes.values[0].what, "date");
    EXPECT_EQ(notes.values[0].text, "31/02/2024");
}

TEST(BankDates, ATransactionWhoseDayDoesNotReadHasNoTimestamp) {
    // With no day the transaction still keeps its amount but has no timestamp.
    const Transaction t = dated_transaction({TransactionType::Debit, dec("5")}, dec("95"), std::nullopt);
    EXPECT_FALSE(t.transaction_timestamp);
    EXPECT_EQ(t.amount, dec("5"));
}

TEST(BankDates, IndianDatesReadDayFirstWithoutATime) {
    EXPECT_EQ(parse_indian_date("05/01/2024"), Date{date::year{2024} / 1 / 5});
    EXPECT_EQ(parse_indian_date("5-Jan-24"), Date{date::year{2024} / 1 / 5});
    // A date followed by a time is rejected rather than truncated to its day.
    EXPECT_EQ(parse_indian_date("01/02/2024 10:15"), std::nullopt);
    EXPECT_EQ(parse_indian_date("Opening Balance"), std::nullopt);
}

TEST(BankModes, FirstFittingRuleWinsAndUpperCaseRulesIgnoreCase) {
    constexpr ModeRule rules[] = {
        {ModeRule::Match::StartsWith, "UPI/", TransactionMode::Upi},
        {ModeRule::Match::UpperContains, "NEFT", TransactionMode::Ft},
        {ModeRule::Match::Contains, "ATM", TransactionMode::Cash},
    };
    // "UPI/NEFT/ATM" starts with "UPI/", so the first rule wins even though the others also match.
    EXPECT_EQ(mode_from_rules("UPI/NEFT/ATM", rules), TransactionMode::Upi);
    // UpperContains finds "neft" despite its case, so Ft wins before the case-sensitive "ATM" rule
    // is tried.
    EXPECT_EQ(mode_from_rules("to neft via ATM", rules), TransactionMode::Ft);
    // This text does not start with "UPI/", has no NEFT, and has only a lowercase "atm", which the
    // Contains rule does not match.
    EXPECT_EQ(mode_from_rules("atm UPI/", rules), std::nullopt);
    EXPECT_EQ(mode_from_rules("", rules), std::nullopt);
}

TEST(BankMovement, PrecedenceDecidesWhenBothSidesAreFilled) {
    // When both amounts are nonzero, the precedence decides the side and which amount is taken.
    auto both_debit = movement_of(dec("10"), dec("20"), Precedence::DebitFirst);
    ASSERT_TRUE(both_debit);
    EXPECT_EQ(both_debit->type, TransactionType::Debit);
    EXPECT_EQ(both_debit->amount, dec("10"));
    auto both_credit = movement_of(dec("10"), dec("20"), Precedence::CreditFirst);
    ASSERT_TRUE(both_credit);
    EXPECT_EQ(both_credit->type, TransactionType::Credit);
    EXPECT_EQ(both_credit->amount, dec("20"));
    // A zero debit leaves the credit side, whatever the precedence.
    auto only_credit = movement_of(dec("0"), dec("5"), Precedence::DebitFirst);
    ASSERT_TRUE(only_credit);
    EXPECT_EQ(only_credit->type, TransactionType::Credit);
    // 0 and 0.00 are both zero, so there is no movement; a negative debit yields none either.
    EXPECT_FALSE(movement_of(dec("0"), dec("0.00"), Precedence::CreditFirst));
    EXPECT_FALSE(movement_of(dec("-5"), dec("0"), Precedence::DebitFirst));
}

TEST(BankFileNameDate, FirstDayMonthYearInTheNameIsMidnightIst) {
    KavloRecordCommon record;
    // "05-07-2024" reads day first as 5 July 2024. IST is five and a half hours ahead of UTC, so
    // its midnight in IST is 2024-07-04T18:30:00Z.
    record.set_derived_generated_date(*dashed_date_in_file_name("statements/Axis statement 05-07-2024.xls"));
    ASSERT_TRUE(record.generated_date);
    EXPECT_EQ(format_date_time(*record.generated_date), "2024-07-04T18:30:00Z");
    EXPECT_EQ(record.generated_date_derived, true);
    EXPECT_EQ(record.date_only_fields, std::vector<DateOnlyField>{DateOnlyField::GeneratedDate});

    EXPECT_EQ(dashed_date_in_file_name("statement_15-03-2024.xls"), Date{date::year{2024} / 3 / 15});
    EXPECT_EQ(dashed_date_in_file_name(std::nullopt), std::nullopt);
    // Only the first match counts, and it is no real date.
    for (const char* name : {"stmt 31-02-2024 01-03-2024.xls", "stmt 2024-07-05.xls"}) {
        // In the first name the first match, 31-02-2024, is no real date; in the second the year
        // comes first.
        EXPECT_FALSE(dashed_date_in_file_name(std::string(name))) << name;
    }
}

TEST(BankChecks, ComputedClosingBalanceAndRowBalances) {
    KavloRecordCommon record;
    std::vector<Transaction> ts;
    const Date day = date::year{2024} / 4 / 1;
    // Starting from 1000, the credit of 100 gives 1100, which matches; the debit of 50 should give
    // 1050 but 1040.00 is printed.
    append_transaction(ts, dated_transaction({TransactionType::Credit, dec("100")}, dec("1100"), day), record);
    append_transaction(ts, dated_transaction({TransactionType::Debit, dec("50")}, dec("1040.00"), day), record);
    // The marker is expected once, although two rows were appended.
    EXPECT_EQ(record.date_only_fields, std::vector<DateOnlyField>{DateOnlyField::TransactionTimestamp});
    // The day 2024-04-01 at midnight IST is 2024-03-31T18:30:00Z.
    EXPECT_EQ(format_date_time(*ts[0].transaction_timestamp), "2024-03-31T18:30:00Z");

    // The computed closing balance is 1000 + 100 - 50 = 1050; the delta is the last printed 1040
    // minus 1050, which is -10.
    SummaryCheck check = computed_closing_balance_check(dec("1000"), ts);
    EXPECT_FALSE(check.passed);
    EXPECT_EQ(check.computed, dec("1050"));
    EXPECT_EQ(check.delta, dec("-10"));

    RowValidation rows = check_transaction_balances(dec("1000"), ts);
    ASSERT_EQ(rows.failed_rows.size(), 1u);
    // Only the second row, index 1, disagrees, because each row is expected to continue from the
    // balance before it.
    EXPECT_EQ(rows.failed_rows[0].row_index, 1u);
    EXPECT_EQ(rows.failed_rows[0].expected_balance, dec("1050"));
}

}  // namespace
}  // namespace kavlo::bank_accounts
