/*
 * Tests JSON rendering of an equities account: the three keys of a bare account, a fully populated
 * account under the default schema, the same account under Schema::Rebit, and the texts of the
 * equity enumerations. Dates render as epoch seconds by default and as ISO text under Rebit.
 */
#include <gtest/gtest.h>

#include "model/equity_account.h"
#include "render/schema.h"
#include "rendered.h"

namespace kavlo {
namespace {

// Dereferences the parse result without a check, so every literal passed to it must be valid
// decimal text.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// generated_date is a UTC day, so 31 March 2024 renders as 1711843200 with no offset; the kavlo
// key appears only after ensure_kavlo_common has made the record.
TEST(EquityAccount, BareAccountHasThreeKeys) {
    EquityAccount account;
    account.masked_acc_number = "U1234567";
    EXPECT_EQ(rendered(account), (Json{{"type", "equities"}, {"maskedAccNumber", "U1234567"},
                                       {"version", static_cast<double>(1.1f)}}));
    EXPECT_EQ(kavlo_common(account), nullptr);
    ensure_kavlo_common(account).generated_date = date::sys_days{date::year{2024} / 3 / 31};
    EXPECT_EQ(rendered(account)["kavlo"], (Json{{"generatedDate", 1711843200}}));
}

TEST(EquityAccount, FullRendering) {
    EquityHolding holding;
    holding.issuer_name = "APPLE INC";
    holding.units = dec("8");
    holding.rate = dec("150.25");
    holding.last_traded_price = dec("171.5");
    holding.description = "AAPL";
    // Positional fields: opening 3, closing 8, invested 751.25, realized 0, buy units 5, sell
    // units 0, then buy count 1 and sell count 0 as unsigned values, which render as JSON integers
    // rather than decimals.
    holding.kavlo = KavloEquityHolding{dec("3"), dec("8"), dec("751.25"), dec("0"), dec("5"), dec("0"), 1u, 0u};

    EquityTransaction sale;
    sale.txn_id = "IBKR-2";
    sale.symbol = "MSFT";
    // 14:00 UTC on 15 March 2024: 1710460800 plus 50400 seconds gives the expected 1710511200.
    sale.transaction_date_time = date::sys_days{date::year{2024} / 3 / 15} + std::chrono::hours{14};
    sale.exchange = TransactionsSymbol::Others;
    sale.equity_category = EquityCategory::Equity;
    sale.type = EquityTransactionType::Sell;
    sale.share_holder_equity_type = ShareHolderEquityType::PreferedStock;
    sale.units = dec("10");

    EquityAccount account;
    account.masked_acc_number = "U1";
    EquityHolder holder;
    holder.name = "Jane Doe";
    holder.kavlo = KavloEquitySummary{};
    // emplace creates each optional block in place; the empty KavloEquitySummary still renders as
    // {} under the default schema.
    account.profile.emplace().holders.holder.push_back(holder);
    account.summary.emplace();
    account.summary->investment.holdings.holding.push_back(holding);
    account.summary->investment_value = dec("1202");
    account.summary->current_value = dec("1372");
    account.transactions.emplace().transaction.push_back(sale);
    // A calendar date renders as 1704047400, 19800 seconds before 1704067200, the UTC midnight of
    // 1 January 2024, while Rebit prints it as 2024-01-01.
    account.transactions->start_date = date::year{2024} / 1 / 1;
    account.transactions->kavlo = KavloEquitySummary{};
    account.kavlo.emplace().institution_name = "Interactive Brokers";

    const Json j = rendered(account);
    EXPECT_EQ(j["profile"], Json::parse(R"({"holders":{"holder":[{"name":"Jane Doe","kavlo":{}}]}})"));
    // isin was never set yet renders as an empty string, so it is written even when unset.
    EXPECT_EQ(j["summary"], Json::parse(R"({
        "investment": {"holdings": {"holding": [{
            "issuerName": "APPLE INC", "isin": "", "units": 8.0, "rate": 150.25, "lastTradedPrice": 171.5,
            "description": "AAPL",
            "kavlo": {"openingBalance": 3.0, "closingBalance": 8.0, "periodInvestedValue": 751.25,
                      "periodRealizedValue": 0.0, "periodBuyUnits": 5.0, "periodSellUnits": 0.0,
                      "periodBuyCount": 1, "periodSellCount": 0}}]}},
        "investmentValue": 1202.0, "currentValue": 1372.0})"));
    EXPECT_EQ(j["transactions"], Json::parse(R"({
        "startDate": 1704047400, "kavlo": {},
        "transaction": [{"txnId": "IBKR-2", "symbol": "MSFT", "transactionDateTime": 1710511200,
                         "exchange": "OTHERS", "equityCategory": "EQUITY", "type": "SELL",
                         "shareHolderEquityType": "PREFERED_STOCK", "units": 10.0}]})"));
    EXPECT_TRUE(j["summary"]["investment"]["holdings"]["holding"][0]["kavlo"]["periodBuyCount"].is_number_integer());
    EXPECT_EQ(j["kavlo"], (Json{{"institutionName", "Interactive Brokers"}}));

    // The ReBIT schema drops every extension block, the empty ones included.
    const Json rebit = rendered(account, Schema::Rebit);
    EXPECT_FALSE(rebit.contains("kavlo"));
    EXPECT_FALSE(rebit["transactions"].contains("kavlo"));
    EXPECT_FALSE(rebit["profile"]["holders"]["holder"][0].contains("kavlo"));
    EXPECT_FALSE(rebit["summary"]["investment"]["holdings"]["holding"][0].contains("kavlo"));
    // Rebit writes date-only fields as YYYY-MM-DD and points in time as UTC text ending in Z.
    EXPECT_EQ(rebit["transactions"]["startDate"], "2024-01-01");
    EXPECT_EQ(rebit["transactions"]["transaction"][0]["transactionDateTime"], "2024-03-15T14:00:00Z");
}

TEST(EquityAccount, EnumerationTexts) {
    EXPECT_EQ(holding_mode_name(HoldingMode::Physical), "PHYSICAL");
    EXPECT_EQ(equity_category_name(EquityCategory::CurrencyDerivatives), "CURRENCY_DERIVATIVES");
    EXPECT_EQ(instrument_type_name(InstrumentType::Futures), "FUTURES");
    EXPECT_EQ(option_type_name(OptionType::Put), "PUT");
    EXPECT_EQ(equity_transaction_type_name(EquityTransactionType::Others), "OTHERS");
    EXPECT_EQ(share_holder_equity_type_name(ShareHolderEquityType::RetainedEarning), "RETAINED_EARNING");
    EXPECT_EQ(transactions_symbol_name(TransactionsSymbol::Nse), "NSE");
}

}  // namespace
}  // namespace kavlo
