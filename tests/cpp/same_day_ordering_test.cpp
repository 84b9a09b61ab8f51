#include "model/same_day_ordering.h"

#include <gtest/gtest.h>

namespace kavlo {
namespace {

Transaction txn(std::optional<unsigned> day, char type, const char* amount, const char* balance, std::string name) {
    Transaction t;
    if (day) t.value_date = date::year{2024} / 4 / *day;
    t.type = type == 'C' ? TransactionType::Credit : TransactionType::Debit;
    t.amount = *Decimal::parse(amount);
    t.current_balance = *Decimal::parse(balance);
    t.narration = std::move(name);
    return t;
}

std::vector<std::string> names(const std::vector<Transaction>& ts) {
    std::vector<std::string> out;
    for (const auto& t : ts) out.push_back(t.narration);
    return out;
}

using Names = std::vector<std::string>;

TEST(OpeningBalanceOf, UndoesTheSignedAmount) {
    EXPECT_EQ(opening_balance_of(txn(1, 'C', "100", "1100", "")), *Decimal::parse("1000"));
    EXPECT_EQ(opening_balance_of(txn(1, 'D', "50.25", "949.75", "")), *Decimal::parse("1000.00"));
}

TEST(SameDayOrdering, LaterDayIsChainedFromTheCarriedBalance) {
    std::vector<Transaction> ts = {
        txn(1, 'C', "50", "1050", "a"),
        txn(2, 'C', "100", "1100", "b"),
        txn(2, 'D', "50", "1000", "c"),
    };
    EXPECT_TRUE(reorder_same_day_transactions(ts));
    EXPECT_EQ(names(ts), (Names{"a", "c", "b"}));
}

TEST(SameDayOrdering, DaysThatChainStayAndReportNoChange) {
    std::vector<Transaction> ts = {
        txn(1, 'D', "50", "950", "a"),
        txn(1, 'C', "100", "1050.00", "b"),
        txn(2, 'D', "1050", "0", "c"),
        txn(std::nullopt, 'C', "5", "5", "d"),
    };
    EXPECT_FALSE(reorder_same_day_transactions(ts));
    EXPECT_EQ(names(ts), (Names{"a", "b", "c", "d"}));
}

TEST(SameDayOrdering, DayWithoutACompleteChainKeepsItsListedOrder) {
    std::vector<Transaction> ts = {
        txn(1, 'C', "50", "1050", "a"),
        // opens at 1000 and 7000: nothing reaches 7000
        txn(2, 'D', "500", "6500", "b"),
        txn(2, 'C', "100", "1100", "c"),
    };
    EXPECT_FALSE(reorder_same_day_transactions(ts));
    EXPECT_EQ(names(ts), (Names{"a", "b", "c"}));
}

TEST(SameDayOrdering, TrailThroughEveryRowThatIsNoChainIsRejected) {
    // Two debits leave 1040 for 1000, so no order chains; the trail still takes every row
    // (backing out of the dead end at 1000) and would swap x and y.
    std::vector<Transaction> ts = {
        txn(1, 'D', "100", "1100", "a"),
        txn(1, 'D', "60", "1040", "b"),
        txn(1, 'D', "40", "1000", "x"),
        txn(1, 'D', "40", "1000", "y"),
    };
    EXPECT_FALSE(reorder_same_day_transactions(ts));
    EXPECT_EQ(names(ts), (Names{"a", "b", "x", "y"}));
}

TEST(SameDayOrdering, FirstDayMayStartAtAnyTransactionsOpeningBalance) {
    // From 1050 only the debit chains; from 950 the credit then the debit do.
    std::vector<Transaction> ts = {
        txn(1, 'D', "50", "1000", "debit"),
        txn(1, 'C', "100", "1050", "credit"),
        txn(2, 'D', "10", "990", "next"),
    };
    EXPECT_TRUE(reorder_same_day_transactions(ts));
    EXPECT_EQ(names(ts), (Names{"credit", "debit", "next"}));
}

TEST(SameDayOrdering, TransactionsOfDifferentDaysAreNeverExchanged) {
    // Swapping the two days would repair the balances; each day alone is a single row.
    std::vector<Transaction> ts = {
        txn(1, 'C', "100", "1000", "a"),
        txn(2, 'D', "50", "1050", "b"),
        txn(3, 'C', "100", "1100", "c"),
    };
    EXPECT_FALSE(reorder_same_day_transactions(ts));
    EXPECT_EQ(names(ts), (Names{"a", "b", "c"}));
}

TEST(SameDayOrdering, RowsWithoutAValueDateGroupTogether) {
    std::vector<Transaction> ts = {
        txn(std::nullopt, 'C', "50", "1050", "a"),
        txn(std::nullopt, 'C', "100", "1150", "b"),
        txn(std::nullopt, 'D', "200", "850", "c"),
        txn(std::nullopt, 'D', "100", "1050", "d"),
    };
    // Listed order breaks at c (1150 - 200 is not 850); from a's opening 1000 the chain is a, b, d, c.
    EXPECT_TRUE(reorder_same_day_transactions(ts));
    EXPECT_EQ(names(ts), (Names{"a", "b", "d", "c"}));
}

TEST(SameDayOrdering, EarliestUnusedTransactionWinsAmongSeveralChains) {
    // Carried 1000. Two round trips leave 1000 (x: +10/-10, y: +20/-20), listed so that the
    // balances break. The trail takes the earliest transaction opening at each balance.
    std::vector<Transaction> ts = {
        txn(1, 'C', "0.5", "1000", "start"),
        txn(2, 'D', "20", "1000", "y-back"),
        txn(2, 'C', "10", "1010", "x-out"),
        txn(2, 'C', "20", "1020", "y-out"),
        txn(2, 'D', "10", "1000", "x-back"),
    };
    EXPECT_TRUE(reorder_same_day_transactions(ts));
    EXPECT_EQ(names(ts), (Names{"start", "x-out", "x-back", "y-out", "y-back"}));
}

TEST(SameDayOrdering, LongUnchainableFirstDayIsLeftAlone) {
    // Every row opens at a balance no other row reaches: no candidate chains.
    std::vector<Transaction> ts;
    for (int i = 0; i < 20000; ++i) {
        Decimal closing = Decimal::from_int(3 * i + 1);
        Transaction t = txn(1, 'C', "1", "0", std::to_string(i));
        t.current_balance = closing;
        ts.push_back(t);
    }
    EXPECT_FALSE(reorder_same_day_transactions(ts));
    EXPECT_EQ(ts.front().narration, "0");
    EXPECT_EQ(ts.back().narration, "19999");
}

}  // namespace
}  // namespace kavlo
