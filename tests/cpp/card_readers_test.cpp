// Rules of the card readers that are best seen on small inputs: periods, figures, dates and
// the cells of each issuer.
#include <gtest/gtest.h>

#include "formats/credit_cards/axis/cells.h"
#include "formats/credit_cards/common/card_rules.h"
#include "formats/credit_cards/hdfc/rows.h"
#include "formats/credit_cards/icici/fields.h"

namespace kavlo::credit_cards {
namespace {

// Builds a Date from plain numbers so that each case reads as year, month, day.
Date ymd(int y, unsigned m, unsigned d) { return Date{date::year{y}, date::month{m}, date::day{d}}; }

// Turns an optional Decimal into its printed text. This lets a test compare the exact digits a
// reader kept, such as the trailing zeros in "-1250.00", while an absent figure stays nullopt.
std::optional<std::string> text_of(const std::optional<Decimal>& d) {
    return d ? std::optional<std::string>(d->to_string()) : std::nullopt;
}

// Each case pairs a statement date with the expected start of its period. The rule is: take the
// same day a month earlier, clamped to the last day of that month, then add one day. For 31 Mar
// 2024 the clamped day is 29 Feb, so the period starts on 1 Mar. For 10 Jan 2024 it is 10 Dec
// 2023, so the period starts on 11 Dec.
TEST(CardRules, PeriodStartsTheDayAfterTheSameDayAMonthEarlier) {
    const std::pair<Date, Date> cases[] = {
        {ymd(2024, 3, 31), ymd(2024, 3, 1)},   // 29 Feb is the clamped month-earlier day
        {ymd(2024, 3, 15), ymd(2024, 2, 16)},
        {ymd(2023, 3, 30), ymd(2023, 3, 1)},   // 28 Feb in a common year
        {ymd(2024, 1, 10), ymd(2023, 12, 11)},  // across the year
        {ymd(2024, 5, 31), ymd(2024, 5, 1)},
    };
    // The streamed date names the failing case in the gtest message.
    for (const auto& [statement, start] : cases) EXPECT_EQ(period_start_for(statement), start) << format_date(statement);
}

// read_i32 accepts only an optional single sign followed by digits that fit in 32 bits. A leading
// space, a grouping comma, a decimal point, a doubled sign, a lone sign and the empty string all
// give nullopt. 2147483648 overflows to nullopt, while -2147483648 is kept.
TEST(CardRules, ReadI32AndSaturatingPoints) {
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"26", 26}, {"+5", 5}, {"-12", -12}, {"0", 0}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt}, {"+-5", std::nullopt},
        {"--5", std::nullopt}, {"1,200", std::nullopt}, {" 5", std::nullopt}, {"5.0", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(read_i32(text), expected) << text;
    // add_points clamps at the int32 limits instead of wrapping, and it adds normally in between:
    // 10 + (-25) gives -15.
    EXPECT_EQ(add_points(INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(add_points(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(add_points(10, -25), -15);
}

// decimal_from_double keeps the digits the double actually holds, so 0.1 + 0.2 shows its binary
// error. A value too large, NaN and the smallest subnormal all become zero rather than failing.
TEST(CardRules, DecimalFromDouble) {
    EXPECT_EQ(decimal_from_double(0.1 + 0.2).to_string(), "0.30000000000000004");
    EXPECT_EQ(decimal_from_double(1250.5).to_string(), "1250.5");
    EXPECT_EQ(decimal_from_double(-3), Decimal::from_int(-3));
    EXPECT_TRUE(decimal_from_double(1e300).is_zero());
    EXPECT_TRUE(decimal_from_double(std::numeric_limits<double>::quiet_NaN()).is_zero());
    EXPECT_TRUE(decimal_from_double(5e-324).is_zero());
}

// A summary whose kavlo figures are all unset first yields no checks at all. Then an opening
// balance of 100, payments of 40 and purchases of 250 give 100 - 40 + 250 = 310, which matches the
// total due, so the closing check passes.
TEST(CardRules, AmountChecksNeedTheirFigures) {
    CcSummary summary;
    CcKavloSummary& figures = summary.kavlo.emplace();
    ValidationReport none;
    add_amount_checks(none, summary, {});
    EXPECT_TRUE(none.summary_level.unsorted.empty());

    figures.opening_balance = Decimal::from_int(100);
    figures.payment_credit = Decimal::from_int(40);
    figures.purchases_debits = Decimal::from_int(250);
    summary.total_due_amount = Decimal::from_int(310);
    CcTransaction purchase;
    purchase.amount = Decimal::from_int(250);
    // Booking the purchase under owner "A" fills the per-owner breakdown that the owner checks
    // compare against.
    add_to_breakdown(figures, "A", purchase);
    ValidationReport report;
    add_amount_checks(report, summary, {purchase});
    report.finalize();
    std::vector<std::pair<std::string, bool>> outcome;
    for (const SummaryCheck& check : report.summary_level.declared.checks) outcome.emplace_back(check.name, check.passed);
    // Both credit checks fail because the declared payment of 40 has no credit transaction to
    // match. The single purchase of 250 accounts for the declared debits, both in total and by
    // owner.
    EXPECT_EQ(outcome, (std::vector<std::pair<std::string, bool>>{{"closing_balance_match", true},
                                                                   {"txn_credits_match", false},
                                                                   {"txn_debits_match", true},
                                                                   {"owner_credits_match", false},
                                                                   {"owner_debits_match", true}}));
}

// The decimal reader drops grouping commas but keeps the sign and the trailing zeros, and it does
// not trim spaces. Dates are trimmed and read in two layouts, but not in year-month-day form.
// Reward points allow a space between the sign and the digits.
TEST(HdfcCells, FiguresDatesAndPoints) {
    EXPECT_EQ(text_of(hdfc::parse_decimal("-1,250.00")), "-1250.00");
    EXPECT_EQ(hdfc::parse_decimal(" 12.00"), std::nullopt);  // figures are not trimmed
    EXPECT_EQ(hdfc::parse_i32("1,200"), 1200);
    EXPECT_EQ(hdfc::parse_date(" 05 Mar, 2024 "), ymd(2024, 3, 5));
    EXPECT_EQ(hdfc::parse_date("16/03/2024"), ymd(2024, 3, 16));
    EXPECT_EQ(hdfc::parse_date("2024-03-16"), std::nullopt);
    EXPECT_EQ(hdfc::parse_reward_points("+ 1,200"), 1200);
    EXPECT_EQ(hdfc::parse_reward_points("- 40"), -40);
    EXPECT_EQ(hdfc::parse_reward_points("abc"), std::nullopt);
}

// Heading cells are keyed by column index, and from_header records the index of each recognised
// label, uppercase ones included. Index 2 has no cell. A heading that has no owner, rewards or
// debit/credit label gives no columns.
TEST(HdfcCells, TxnColumnsFromTheHeadingRow) {
    const hdfc::SheetRow heading = {{0, "Transaction type"}, {1, "Primary / Addon Customer Name"}, {3, "DATE"},
                                    {4, "Description"},      {5, "REWARDS"},                       {6, "AMT"},
                                    {7, "Debit / Credit"}};
    const auto columns = hdfc::TxnColumns::from_header(heading);
    ASSERT_TRUE(columns);
    EXPECT_EQ(std::tie(columns->owner, columns->date, columns->description, columns->amount),
              std::make_tuple(size_t{1}, size_t{3}, size_t{4}, size_t{6}));
    EXPECT_EQ(columns->rewards, size_t{5});
    EXPECT_EQ(columns->debit, size_t{7});
    EXPECT_FALSE(hdfc::TxnColumns::from_header({{0, "Transaction type"}, {1, "Date"}, {2, "Description"}, {3, "AMT"}}));
}

// The decimal reader drops commas and accepts exponent notation, so 1.5E3 gives 1500, but it
// rejects trailing words. Dates come either as day/month/year or as day-Mon-two-digit-year, and a
// time after the date is ignored. An impossible day such as 31 Feb is refused rather than rolled
// over.
TEST(IciciFields, DecimalsAndDates) {
    EXPECT_EQ(text_of(icici::parse_decimal("1,234.50")), "1234.50");
    EXPECT_EQ(text_of(icici::parse_decimal("1.5E3")), "1500");
    EXPECT_EQ(icici::parse_decimal("12 Cr"), std::nullopt);
    const std::pair<const char*, std::optional<Date>> dates[] = {
        {"05/03/2024", ymd(2024, 3, 5)}, {"5-Mar-24", ymd(2024, 3, 5)}, {"05/03/2024 10:15:00", ymd(2024, 3, 5)},
        {"31/02/2024", std::nullopt},    {"05/03", std::nullopt},        {"", std::nullopt},
    };
    for (const auto& [text, expected] : dates) EXPECT_EQ(icici::parse_date(text), expected) << text;
}

// The text around the figure, the trailing Dr included, is dropped without changing the sign. A
// leading minus is kept, and zero prints as 0. Text without one clean figure, such as "1-2", gives
// nullopt.
TEST(AxisCells, AmountsAndDates) {
    const std::pair<const char*, std::optional<std::string>> amounts[] = {
        {"\xE2\x82\xB9 1,234.50 Dr", "1234.50"}, {"-250.00", "-250.00"}, {"0.00", "0"},
        {"no digits", std::nullopt},             {"1-2", std::nullopt},
    };
    for (const auto& [text, expected] : amounts) EXPECT_EQ(text_of(axis::parse_amount(text)), expected) << text;

    // A date is a day, a three-letter month in any case, and a two- or four-digit year, with or
    // without an apostrophe before the year. Three-digit years, unknown month names, slashes, a
    // month glued to the day and impossible days are all refused.
    const std::pair<const char*, std::optional<Date>> dates[] = {
        {"05 Mar '24", ymd(2024, 3, 5)}, {"5 mar 24", ymd(2024, 3, 5)}, {" 05 Mar 2024 ", ymd(2024, 3, 5)},
        {"05 Mar'24", ymd(2024, 3, 5)},  {"31 Feb 24", std::nullopt},   {"05 Mrz 24", std::nullopt},
        {"05 Mar 124", std::nullopt},    {"05/03/2024", std::nullopt},  {"05March 24", std::nullopt},
    };
    for (const auto& [text, expected] : dates) EXPECT_EQ(axis::parse_axis_date(text), expected) << text;
}

// label_cell splits a two-line cell at its line break, carriage return included, into a trimmed
// label and a trimmed value. A one-line cell gives nothing.
TEST(AxisCells, LabelAndCardCells) {
    const auto label = axis::label_cell(" Credit Limit \r\n 1,50,000.00 ");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->label, "Credit Limit");
    EXPECT_EQ(label->value, "1,50,000.00");
    EXPECT_FALSE(axis::label_cell("Credit Limit"));

    // The number is the text after the card number label, the network comes from a word such as
    // Visa, and the product is what is left of the name.
    const auto my_zone = axis::read_card_cell("My Zone Credit Card\r\nVisa Signature\nCredit Card Number: 4375XXXXXXXX1234 ");
    EXPECT_EQ(my_zone.number, "4375XXXXXXXX1234");
    EXPECT_EQ(my_zone.card_type, CardType::Visa);
    EXPECT_EQ(my_zone.product, "My Zone");

    // A label with nothing after it gives no number. A name made only of bank, network and card
    // words leaves no product.
    const auto rupay = axis::read_card_cell("Axis Bank Rupay Credit Card\nCredit Card Number:");
    EXPECT_EQ(rupay.number, std::nullopt);
    EXPECT_EQ(rupay.card_type, CardType::Rupay);
    EXPECT_EQ(rupay.product, std::nullopt);

    EXPECT_EQ(axis::read_card_cell("AXIS BANK MASTERCARD Flipkart credit card").product, "Flipkart");
    // A name with no known network word falls back to Others.
    EXPECT_EQ(axis::read_card_cell("Neo").card_type, CardType::Others);
    // normalize_address trims, collapses runs of spaces, drops empty comma-separated parts and
    // writes each comma as ", ".
    EXPECT_EQ(axis::normalize_address(" 12 ,  MG   Road,, Pune 411001 ,"), "12, MG Road, Pune 411001");
}

}  // namespace
}  // namespace kavlo::credit_cards
