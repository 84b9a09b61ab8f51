/*
 * Checks how the mutual funds model renders to Json: which fields a default holding, account,
 * transaction and holders list write, how enumerations become upper-case names, and how Decimal
 * values come out as floating-point numbers. dec dereferences the parse result without checking
 * it, so it must only be given valid decimal text.
 */
#include <gtest/gtest.h>

#include "model/mutual_funds_account.h"
#include "rendered.h"

namespace kavlo {
namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(MutualFundsModel, BareHoldingHasOnlyItsSixFiguresAsFloats) {
    MfHolding holding;
    holding.nav = dec("12.5000");
    const Json json = rendered(holding);
    // A default holding writes exactly these six numeric keys, each a float even when zero, and
    // nothing else. The dump shows the keys in sorted order.
    EXPECT_EQ(json.size(), 6u);
    for (const char* key : {"units", "closingUnits", "lienUnits", "rate", "nav", "lockingUnits"}) {
        ASSERT_TRUE(json.contains(key)) << key;
        EXPECT_TRUE(json[key].is_number_float()) << key;
    }
    EXPECT_EQ(json["nav"].get<double>(), 12.5);
    EXPECT_EQ(json.dump(), R"({"closingUnits":0.0,"lienUnits":0.0,"lockingUnits":0.0,"nav":12.5,"rate":0.0,"units":0.0})");
}

TEST(MutualFundsModel, EmptyAccountKeepsItsFourTextsAndAnEmptyExtensionRecord) {
    MutualFundsAccount account;
    // An empty account writes its two empty texts plus the fixed type and version.
    // ensure_kavlo_common then adds a kavlo object, which is written even with no fields set.
    EXPECT_EQ(rendered(account).dump(), R"({"linkedAccRef":"","maskedAccNumber":"","type":"mutualfunds","version":"1.1"})");
    ensure_kavlo_common(account);
    EXPECT_EQ(rendered(account)["kavlo"], Json::object());
}

TEST(MutualFundsModel, TransactionWritesEnumerationsAndLeavesAbsentFieldsOut) {
    MfTransaction t;
    t.type = MfTransactionType::Sell;
    t.scheme_category = SchemeCategory::GiltFundWith10YearConstantDuration;
    t.scheme_option = SchemeOption::GrowthType;
    // Dates render as IST seconds, units keep their sign, and unset optional fields such as
    // dividendRate and narration are left out rather than written as null.
    t.order_date = Date{date::year{2024} / 3 / 31};
    t.kavlo.emplace();
    t.kavlo->units = dec("-1.500");
    t.kavlo->transaction_category = KavloTransactionCategory::SwitchOutMerger;
    const Json json = rendered(t);
    EXPECT_EQ(json["type"], "SELL");
    // The name keeps the digits next to the word before them, as in WITH10, and only then splits
    // YEAR off.
    EXPECT_EQ(json["schemeCategory"], "GILT_FUND_WITH10_YEAR_CONSTANT_DURATION");
    EXPECT_EQ(json["schemeOption"], "GROWTH_TYPE");
    EXPECT_EQ(json["orderDate"], ist_seconds(2024, 3, 31));
    EXPECT_EQ(json["kavlo"]["units"].get<double>(), -1.5);
    EXPECT_EQ(json["kavlo"]["transactionCategory"], "SWITCH_OUT_MERGER");
    EXPECT_FALSE(json["kavlo"].contains("dividendRate"));
    EXPECT_FALSE(json.contains("narration"));
}

TEST(MutualFundsModel, EnumerationNamesFollowDeclarationOrder) {
    EXPECT_EQ(scheme_category_name(SchemeCategory::MultiCapFund), "MULTI_CAP_FUND");
    EXPECT_EQ(scheme_category_name(SchemeCategory::MidcapFund), "MIDCAP_FUND");
    EXPECT_EQ(scheme_category_name(SchemeCategory::ChildrensFund), "CHILDRENS_FUND");
    EXPECT_EQ(scheme_category_name(SchemeCategory::FofsOverseasOrDomestic), "FOFS_OVERSEAS_OR_DOMESTIC");
    EXPECT_EQ(transaction_category_name(KavloTransactionCategory::Purchase), "PURCHASE");
    EXPECT_EQ(transaction_category_name(KavloTransactionCategory::StampDutyTax), "STAMP_DUTY_TAX");
    EXPECT_EQ(transaction_category_name(KavloTransactionCategory::Unknown), "UNKNOWN");
    EXPECT_EQ(mf_holding_nominee_name(MfHoldingNominee::NotRegistered), "NOT_REGISTERED");
}

TEST(MutualFundsModel, HoldersWithoutTypeWriteOnlyTheList) {
    MfHolders holders;
    // With no type set only the holder list is written, and an empty list still appears as [].
    EXPECT_EQ(rendered(holders).dump(), R"({"holder":[]})");
    holders.type = MfHoldingType::Joint;
    EXPECT_EQ(rendered(holders)["type"], "JOINT");
}

}  // namespace
}  // namespace kavlo
