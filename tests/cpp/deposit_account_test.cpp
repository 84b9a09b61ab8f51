/*
 * Checks how a deposit account and its blocks render to JSON: which keys appear when fields are
 * unset, the enumeration texts, the float version widened to double, dates and times as epoch
 * seconds, and the extension record reached through kavlo_common and ensure_kavlo_common. Each
 * test builds model values directly and compares the output of rendered with a literal Json tree.
 */
#include "model/deposit_account.h"

#include <gtest/gtest.h>

#include "rendered.h"

namespace kavlo {
namespace {

// Dereferences the parse result without a check, so every literal passed to it must be valid
// decimal text.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// Walks objects and arrays depth first, so a null at any depth is found; iterating a Json object
// visits its values, which lets the recursion reach nested members.
bool has_null(const Json& value) {
    if (value.is_null()) return true;
    if (value.is_object() || value.is_array())
        for (const auto& item : value) if (has_null(item)) return true;
    return false;
}

// The version is held as the float 1.1f, so it renders as 1.100000023841858 rather than 1.1, and
// the second check pins that widening; no extension record exists until one is made.
TEST(DepositAccount, BareAccountRendersThreeKeysWithWidenedVersion) {
    DepositAccount account;
    Json expected = {{"type", "deposit"}, {"maskedAccNumber", ""}, {"version", 1.100000023841858}};
    EXPECT_EQ(rendered(account), expected);
    EXPECT_EQ(rendered(account)["version"].get<double>(), static_cast<double>(1.1f));
    EXPECT_EQ(kavlo_common(account), nullptr);
}

// Unset optional members are left out instead of rendered as null, so a default Summary yields
// only currentBalance, and the extra check makes sure that 0 is a JSON number, not text.
TEST(DepositAccount, EmptyBlocksRenderOnlyTheirAlwaysKeys) {
    Summary summary;
    EXPECT_EQ(rendered(summary), (Json{{"currentBalance", 0}}));
    EXPECT_TRUE(rendered(summary)["currentBalance"].is_number());

    // A Pending without a transaction type keeps only its amount, and the decimal 12.50 renders as
    // the number 12.5.
    Pending pending{std::nullopt, dec("12.50")};
    EXPECT_EQ(rendered(pending), (Json{{"amount", 12.5}}));

    // An empty transaction list still renders as an empty array, not as a missing key.
    Transactions transactions;
    EXPECT_EQ(rendered(transactions), (Json{{"transaction", Json::array()}}));

    // A default Profile renders holders with type SINGLE and an empty holder array, so the holders
    // type defaults to Single.
    Profile profile;
    EXPECT_EQ(rendered(profile), (Json{{"holders", {{"type", "SINGLE"}, {"holder", Json::array()}}}}));
}

TEST(DepositAccount, FullAccountRendersEveryKeyAndEnumerationText) {
    DepositAccount account;
    account.masked_acc_number = "50XXXXXX1234";
    account.linked_acc_ref = "ref-1";

    Holder holder;
    holder.name = "ASHA RAO";
    holder.dob = date::year{1990} / 5 / 17;
    holder.mobile = "98XXXXXX10";
    // Enumeration texts are not always the member name in capitals: NotRegistered renders with a
    // hyphen as NOT-REGISTERED.
    holder.nominee = HoldingNominee::NotRegistered;
    holder.landline = "080-1234";
    holder.address = "1 MG ROAD, BENGALURU";
    holder.email = "a@example.in";
    holder.pan = "ABCDE1234F";
    holder.ckyc_compliance = true;
    holder.kavlo = KavloHolder{"12345"};
    account.profile = Profile{Holders{HoldersType::Joint, {holder}}};

    Summary summary;
    summary.pending = Pending{TransactionType::Debit, dec("5")};
    summary.current_balance = dec("1050.25");
    summary.currency = "INR";
    summary.exchge_rate = dec("1");
    // Midnight of 31 March 2024 less kIstOffset renders as 1711823400, which is 19800 seconds
    // before 1711843200, the UTC midnight of that day; timestamps are written as their epoch
    // seconds.
    summary.balance_date_time = date::sys_days{date::year{2024} / 3 / 31} - kIstOffset;
    summary.type = AccountType::Current;
    summary.branch = "MG ROAD";
    summary.facility = SummaryFacility::Cc;
    summary.ifsc_code = "HDFC0000001";
    summary.micr_code = "560240002";
    summary.opening_date = date::year{2010} / 1 / 2;
    // A zero limit is set explicitly, so currentOdLimit renders as 0 rather than being left out.
    summary.current_od_limit = dec("0");
    summary.drawing_limit = dec("100.5");
    summary.status = StatusTypes::Inactive;
    summary.kavlo = KavloSummary{dec("1000"), "SAVINGS MAX"};
    account.summary = summary;

    Transaction t;
    t.type = TransactionType::Credit;
    t.mode = TransactionMode::Ft;
    t.amount = dec("50.25");
    t.current_balance = dec("1050.25");
    t.transaction_timestamp = date::sys_days{date::year{2024} / 3 / 31} - kIstOffset;
    // valueDate is a calendar date and is expected as ist_seconds(2024, 3, 31), unlike
    // transactionTimestamp, which is a point in time and is given directly.
    t.value_date = date::year{2024} / 3 / 31;
    t.txn_id = "T1";
    t.narration = "NEFT CR";
    t.reference = "000123";
    account.transactions = Transactions{date::year{2024} / 3 / 1, date::year{2024} / 3 / 31, {t}, KavloTransactions{true}};

    // ensure_kavlo_common creates account.kavlo when it is absent, which is why the next line may
    // dereference account.kavlo; swapping the two lines would reach into an empty optional.
    KavloRecordCommon& common = ensure_kavlo_common(account);
    // Marking TransactionTimestamp as date-only shows up in the output as the dotted JSON path
    // transactions.transaction.transactionTimestamp under dateOnlyPaths.
    common.add_date_only(DateOnlyField::TransactionTimestamp);
    account.kavlo->institution_name = "HDFC Bank";

    Json expected = {
        {"type", "deposit"},
        {"maskedAccNumber", "50XXXXXX1234"},
        {"version", 1.100000023841858},
        {"linkedAccRef", "ref-1"},
        {"profile",
         {{"holders",
           {{"type", "JOINT"},
            {"holder",
             {{{"name", "ASHA RAO"},
               {"dob", ist_seconds(1990, 5, 17)},
               {"mobile", "98XXXXXX10"},
               {"nominee", "NOT-REGISTERED"},
               {"landline", "080-1234"},
               {"address", "1 MG ROAD, BENGALURU"},
               {"email", "a@example.in"},
               {"pan", "ABCDE1234F"},
               {"ckycCompliance", true},
               {"kavlo", {{"customerId", "12345"}}}}}}}}}},
        {"summary",
         {{"pending", {{"transactionType", "DEBIT"}, {"amount", 5}}},
          {"currentBalance", 1050.25},
          {"currency", "INR"},
          {"exchgeRate", 1},
          {"balanceDateTime", 1711823400},
          {"type", "CURRENT"},
          {"branch", "MG ROAD"},
          {"facility", "CC"},
          {"ifscCode", "HDFC0000001"},
          {"micrCode", "560240002"},
          {"openingDate", ist_seconds(2010, 1, 2)},
          {"currentOdLimit", 0},
          {"drawingLimit", 100.5},
          {"status", "INACTIVE"},
          {"kavlo", {{"openingBalance", 1000}, {"accountProduct", "SAVINGS MAX"}}}}},
        {"transactions",
         {{"startDate", ist_seconds(2024, 3, 1)},
          {"endDate", ist_seconds(2024, 3, 31)},
          {"transaction",
           {{{"type", "CREDIT"},
             {"mode", "FT"},
             {"amount", 50.25},
             {"currentBalance", 1050.25},
             {"transactionTimestamp", 1711823400},
             {"valueDate", ist_seconds(2024, 3, 31)},
             {"txnId", "T1"},
             {"narration", "NEFT CR"},
             {"reference", "000123"}}}},
          {"kavlo", {{"reordered", true}}}}},
        {"kavlo",
         {{"institutionName", "HDFC Bank"},
          {"dateOnlyPaths", {"transactions.transaction.transactionTimestamp"}}}},
    };
    EXPECT_EQ(rendered(account), expected);
    // Besides matching the tree, no key at any depth may hold null, because absent values must be
    // dropped instead.
    EXPECT_FALSE(has_null(rendered(account)));
}

TEST(DepositAccount, EnumerationTexts) {
    EXPECT_EQ(holders_type_name(HoldersType::Single), "SINGLE");
    EXPECT_EQ(account_type_name(AccountType::Savings), "SAVINGS");
    EXPECT_EQ(summary_facility_name(SummaryFacility::Od), "OD");
    EXPECT_EQ(status_types_name(StatusTypes::Active), "ACTIVE");
    const std::pair<TransactionMode, const char*> modes[] = {
        {TransactionMode::Cash, "CASH"}, {TransactionMode::Atm, "ATM"}, {TransactionMode::Card, "CARD"},
        {TransactionMode::Upi, "UPI"},   {TransactionMode::Ft, "FT"},   {TransactionMode::Others, "OTHERS"},
    };
    // Only the six TransactionMode members listed above are checked, each against its text.
    for (const auto& [mode, text] : modes) EXPECT_EQ(transaction_mode_name(mode), text);
}

// The two calls must reach the same record, or the first write would be lost. generated_date is a
// plain UTC day, so 14 November 2023 renders as 1699920000 with no offset applied.
TEST(DepositAccount, EnsureKavloCommonCreatesAnEmptyRecordOnce) {
    DepositAccount account;
    ensure_kavlo_common(account).generated_date = date::sys_days{date::year{2023} / 11 / 14};
    ensure_kavlo_common(account).generated_date_derived = true;
    ASSERT_NE(kavlo_common(account), nullptr);
    EXPECT_EQ(rendered(account)["kavlo"],
              (Json{{"generatedDate", 1699920000}, {"generatedDateDerived", true}}));
}

}  // namespace
}  // namespace kavlo
