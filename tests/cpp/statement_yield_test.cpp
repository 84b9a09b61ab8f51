/*
 * Checks holds_statement, which decides for each account type whether a parsed value carries
 * anything of a statement. It also checks nothing_read_error, which turns a value holding nothing
 * into an error naming the format, its id and how the format was recognised.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/statement_yield.h"

namespace kavlo {
namespace {

TEST(StatementYield, SomethingOfAStatementIsAnIdentityATransactionAHoldingOrARate) {
    DepositAccount deposit;
    deposit.transactions.emplace();  // an empty list is nothing
    EXPECT_FALSE(holds_statement(deposit));
    deposit.masked_acc_number = "XXXX1234";
    EXPECT_TRUE(holds_statement(deposit));
    deposit.masked_acc_number.clear();
    // With the number cleared, one default transaction is enough: a transaction counts even with
    // no fields set.
    deposit.transactions->transaction.emplace_back();
    EXPECT_TRUE(holds_statement(deposit));

    CreditCardAccount card;
    card.summary.emplace().credit_limit = *Decimal::parse("100000");  // a limit alone is no statement
    EXPECT_FALSE(holds_statement(card));
    card.summary->total_due_amount = *Decimal::parse("3200");
    EXPECT_TRUE(holds_statement(card));
    CreditCardAccount carded;
    // A holder's card entry counts even with no summary amounts.
    carded.profile.emplace().holders.holder.emplace_back().cards.emplace().card.emplace_back();
    EXPECT_TRUE(holds_statement(carded));

    MutualFundsAccount funds;
    funds.profile.emplace();  // an investor's name and address without folios
    funds.summary.emplace();
    EXPECT_FALSE(holds_statement(funds));
    funds.summary->holdings.emplace_back();
    EXPECT_TRUE(holds_statement(funds));

    EquityAccount equity;
    EXPECT_FALSE(holds_statement(equity));
    equity.summary.emplace().investment.holdings.holding.emplace_back();
    EXPECT_TRUE(holds_statement(equity));

    RateSheet sheet;
    EXPECT_FALSE(holds_statement(sheet));
    // One currency row, even an empty one, is enough for a rate sheet.
    sheet.currencies.emplace_back();
    EXPECT_TRUE(holds_statement(sheet));
}

TEST(StatementYield, TheErrorNamesTheFormatAndWhatWasRecognised) {
    const Parsed empty(DepositAccount{}, ValidationReport{});
    const auto detected = nothing_read_error(empty, Format::BaHdfc, "hdfc-bank-header");
    ASSERT_TRUE(detected);
    // A format detected by a probe but yielding nothing is a parse failure.
    EXPECT_EQ(detected->kind(), ErrorKind::Parse);
    EXPECT_EQ(detected->message(),
              "Parse Error: read as HDFC Bank account statement (ba-hdfc, recognised by hdfc-bank-header), but "
              "nothing of a statement was found in it: no account number, transaction, holding or rate");
    // With no probe name, the message says the caller stated the format instead.
    EXPECT_EQ(nothing_read_error(empty, Format::BaHdfc, std::nullopt)->message(),
              "Parse Error: read as HDFC Bank account statement (ba-hdfc, as the caller stated), but nothing of a "
              "statement was found in it: no account number, transaction, holding or rate");

    // A Recognition whose flag is true marks a report kind that is recognised but not read. The
    // error becomes Unsupported and opens with the recognised description instead of the format's
    // name.
    const Parsed report(EquityAccount{}, ValidationReport{},
                        Recognition{"Interactive Brokers report titled \"X\"", true});
    const auto unread = nothing_read_error(report, Format::IsIbkr, "ibkr-section-grid");
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->kind(), ErrorKind::Unsupported);
    EXPECT_EQ(unread->message(),
              "Feature not supported: Interactive Brokers report titled \"X\" (is-ibkr, recognised by "
              "ibkr-section-grid) is a kind of report that is not read; nothing of a statement was found in it: no "
              "account number, transaction, holding or rate");

    DepositAccount named;
    named.masked_acc_number = "XXXX1234";
    // Anything of a statement, here a masked number, means no error at all.
    EXPECT_FALSE(nothing_read_error(Parsed(named, ValidationReport{}), Format::BaHdfc, "hdfc-bank-header"));
}

}  // namespace
}  // namespace kavlo
