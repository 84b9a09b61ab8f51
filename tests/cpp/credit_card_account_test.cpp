/*
 * Builds credit card account models by hand and checks their JSON rendering. It covers the default
 * form with kavlo extension blocks, the Rebit schema that drops them, and the ordering done by
 * sort_by_txn_date. Unset optional members are left out of the rendering. Some optional figures
 * inside a block that is present render as null instead. ensure_kavlo_common creates the top-level
 * kavlo block on first use, and kavlo_common returns null while that block is absent.
 */
#include <gtest/gtest.h>

#include "base/dates.h"
#include "model/credit_card_account.h"
#include "render/schema.h"
#include "rendered.h"

namespace kavlo {
namespace {

// Builds a civil date from year, month and day without checking that the date exists.
Date ymd(int y, unsigned m, unsigned d) { return Date{date::year{y}, date::month{m}, date::day{d}}; }

// Sets only the narration and an optional transaction date; every other field keeps its default.
CcTransaction transaction(const char* narration, std::optional<DateTime> when = std::nullopt) {
    CcTransaction t;
    t.narration = narration;
    t.txn_date = when;
    return t;
}

// Every key that appears in a rendering, at any depth.
void collect_keys(const Json& value, std::vector<std::string>& keys) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            keys.push_back(key);
            collect_keys(child, keys);
        }
    } else if (value.is_array()) {
        for (const Json& child : value) collect_keys(child, keys);
    }
}

TEST(CreditCardAccount, BareAccountHasThreeKeys) {
    const CreditCardAccount account;
    // 1.100000023841858 is 1.1 held in single precision and widened to double.
    EXPECT_EQ(rendered(account),
              (Json{{"type", "credit_card"}, {"maskedAccNumber", ""}, {"version", 1.100000023841858}}));
    // No kavlo block exists until something creates one.
    EXPECT_EQ(kavlo_common(account), nullptr);
}

TEST(CreditCardAccount, RewardSummaryWritesNullExpiryAndEmptyCollections) {
    CcKavloSummary figures;
    // Setting one figure renders the whole block. Every count is zero, both expiry counts are
    // null, and the breakdown maps and reward programme list are empty collections.
    figures.reward_points_summary.emplace().closing_balance = 1500;
    EXPECT_EQ(rendered(figures), (Json{{"ownerCreditBreakdown", Json::object()},
                                       {"ownerDebitBreakdown", Json::object()},
                                       {"rewardPrograms", Json::array()},
                                       {"rewardPointsSummary",
                                        {{"openingBalance", 0},
                                         {"earned", 0},
                                         {"disbursed", 0},
                                         {"adjustedLapsed", 0},
                                         {"closingBalance", 1500},
                                         {"expiringIn30Days", nullptr},
                                         {"expiringIn60Days", nullptr},
                                         {"defaultRewards", 0}}}}));
    figures.reward_points_summary->expiring_in_30_days = 20;
    // earnedUnaccounted is absent from the first rendering and appears only once set.
    figures.reward_points_summary->earned_unaccounted = -3;
    const Json points = rendered(figures)["rewardPointsSummary"];
    EXPECT_EQ(points["expiringIn30Days"], 20);
    EXPECT_EQ(points["earnedUnaccounted"], -3);
}

TEST(CreditCardAccount, FullAccountRendersEveryBlock) {
    CreditCardAccount account;
    account.masked_acc_number = "4375XXXXXXXX1234";
    CcHolder holder;
    holder.name = "Asha Rao";
    holder.address = "1 MG Road, Pune";
    // The first card has no issue date, so issuedDate is left out of its rendering. AddOn renders
    // as primary "NO".
    holder.cards = CcCards{{CcCard{CardType::Visa, CardRole::Primary, std::nullopt, "4375XXXXXXXX1234"},
                            CcCard{CardType::MasterCard, CardRole::AddOn, ymd(2023, 5, 1), "5243XXXXXXXX9876"}}};
    account.profile.emplace().holders.holder.push_back(holder);

    CcSummary& summary = account.summary.emplace();
    summary.due_date = ymd(2024, 4, 5);
    summary.total_due_amount = Decimal::parse("1250.50");
    CcKavloSummary& figures = summary.kavlo.emplace();
    figures.owner_debit_breakdown["Asha Rao"] = 250.5;
    // A default PastDues renders all four buckets as 0.0.
    figures.past_dues = PastDues{};
    figures.reward_programs.push_back({"Dining", 40});

    CcTransactions& transactions = account.transactions.emplace();
    transactions.start_date = ymd(2024, 3, 1);
    CcTransaction debit = transaction("Coffee", ist_midnight(ymd(2024, 3, 5)));
    debit.amount = *Decimal::parse("250.50");
    debit.value_date = ymd(2024, 3, 5);
    debit.kavlo = CcKavloTransaction{"Asha Rao", 12};
    // The copy differs only in txn_type, so the two expected objects differ only in that key.
    CcTransaction credit = debit;
    credit.txn_type = TransactionType::Credit;
    transactions.transaction = {debit, credit};
    // Only the true flag renders, as startDateDerived; the empty optional is omitted.
    transactions.kavlo = CcKavloTransactions{true, std::nullopt};

    // Marks txnDate as date-only. The kavlo block records this as the dotted path checked below.
    ensure_kavlo_common(account).add_date_only(DateOnlyField::TxnDate);
    // ensure_kavlo_common has just created the block, so dereferencing kavlo here is valid.
    account.kavlo->institution_name = "ICICI Bank";

    const Json json = rendered(account);
    EXPECT_EQ(json["profile"]["holders"]["holder"][0]["cards"]["card"],
              (Json{{{"cardType", "VISA"}, {"primary", "YES"}, {"maskedCardNumber", "4375XXXXXXXX1234"}},
                    {{"cardType", "MASTER_CARD"},
                     {"primary", "NO"},
                     {"issuedDate", ist_seconds(2023, 5, 1)},
                     {"maskedCardNumber", "5243XXXXXXXX9876"}}}));
    EXPECT_EQ(json["summary"]["totalDueAmount"], 1250.5);
    EXPECT_EQ(json["summary"]["dueDate"], ist_seconds(2024, 4, 5));
    EXPECT_EQ(json["summary"]["kavlo"]["pastDues"],
              (Json{{"overlimit", 0.0}, {"threeMonths", 0.0}, {"twoMonths", 0.0}, {"oneMonth", 0.0}}));
    EXPECT_EQ(json["summary"]["kavlo"]["ownerDebitBreakdown"], (Json{{"Asha Rao", 250.5}}));
    const Json expected_debit = {{"txnType", "DEBIT"},
                                 {"txnDate", ist_seconds(2024, 3, 5)},
                                 {"amount", 250.5},
                                 {"valueDate", ist_seconds(2024, 3, 5)},
                                 {"narration", "Coffee"},
                                 {"kavlo", {{"owner", "Asha Rao"}, {"rewardPoints", 12}}}};
    Json expected_credit = expected_debit;
    expected_credit["txnType"] = "CREDIT";
    EXPECT_EQ(json["transactions"], (Json{{"startDate", ist_seconds(2024, 3, 1)},
                                          {"transaction", {expected_debit, expected_credit}},
                                          {"kavlo", {{"startDateDerived", true}}}}));
    EXPECT_EQ(json["kavlo"], (Json{{"institutionName", "ICICI Bank"},
                                   {"dateOnlyPaths", {"transactions.transaction.txnDate"}}}));

    std::vector<std::string> keys;
    // The Rebit rendering must have no kavlo key at any depth. Both transaction dates come out as
    // plain date strings, not seconds.
    const Json rebit = rendered(account, Schema::Rebit);
    collect_keys(rebit, keys);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "kavlo"), 0);
    EXPECT_EQ(rebit["transactions"]["transaction"][0]["txnDate"], "2024-03-05");
    EXPECT_EQ(rebit["transactions"]["transaction"][0]["valueDate"], "2024-03-05");
}

TEST(CreditCardAccount, SortPutsUndatedFirstAndKeepsReadOrderOfTies) {
    const DateTime march_5 = ist_midnight(ymd(2024, 3, 5)), march_1 = ist_midnight(ymd(2024, 3, 1));
    // Expected "becad": the undated b and e come first in read order, then c on 1 March, then a
    // and d on 5 March, still in read order.
    std::vector<CcTransaction> list = {transaction("a", march_5), transaction("b"), transaction("c", march_1),
                                       transaction("d", march_5), transaction("e")};
    sort_by_txn_date(list);
    std::string order;
    for (const CcTransaction& t : list) order += t.narration;
    EXPECT_EQ(order, "becad");
}

}  // namespace
}  // namespace kavlo
