// The mutual funds account model the consolidated account statement reader fills: the ReBIT
// mutual-funds shape (profile with holders, summary with holdings, transactions) plus the
// library's own figures under "kavlo" on the account, on every holding and on every transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/time.h"
#include "model/kavlo_record.h"
#include "model/person.h"

namespace kavlo {

// Each of these enums is spelled out for the schema by its matching `*_name` function.
enum class MfTransactionType { Buy, Sell, Others };
enum class MfHoldingType { Sole, Joint };
enum class MfHoldingMode { Demat, Physical };
enum class MfHoldingNominee { Registered, NotRegistered };
enum class SchemePlan { Direct, Regular };
enum class SchemeOption { Reinvest, Payout, GrowthType };
enum class FundType { Equity, Debt, Hybrid, SolutionOrientedSchemes, Others };
enum class SchemeTypes { EquitySchemes, DebtSchemes, HybridSchemes, SolutionOrientedSchemes, OtherSchemes };

// Positions here index kSchemeCategoryNames, so this enum and that table must be reordered
// together.
enum class SchemeCategory {
    MultiCapFund,
    LargeCapFund,
    LargeAndMidCapFund,
    MidcapFund,
    SmallCapFund,
    DividendYieldFund,
    ValueFund,
    ContraFund,
    FocusedFund,
    SectoralOrThematic,
    Elss,
    OvernightFund,
    LiquidFund,
    UltraShortDurationFund,
    LowDurationFund,
    MoneyMarketFund,
    ShortDurationFund,
    MediumDurationFund,
    MediumToLongDurationFund,
    LongDurationFund,
    DynamicBond,
    CorporateBondFund,
    CreditRiskFund,
    BankingAndPsuFund,
    GiltFund,
    GiltFundWith10YearConstantDuration,
    FloaterFund,
    ConservativeHybridFund,
    BalancedHybridFund,
    AggressiveHybridFund,
    DynamicAssetAllocationOrBalancedAdvantage,
    MultiAssetAllocation,
    ArbitrageFund,
    EquitySavings,
    RetirementFund,
    ChildrensFund,
    IndexFundsOrEtfs,
    FofsOverseasOrDomestic,
};
// Must equal the number of enumerators above (38), because it sizes the name table; nothing in the
// code ties the two together.
inline constexpr size_t kSchemeCategoryCount = 38;

// The declaration position is the index the transaction reader's type table uses.
enum class KavloTransactionCategory : uint8_t {
    Purchase,
    PurchaseSip,
    Redemption,
    SwitchIn,
    SwitchOut,
    SwitchInMerger,
    SwitchOutMerger,
    StpIn,
    StpOut,
    DividendPayout,
    DividendReinvest,
    SttTax,
    StampDutyTax,
    TdsTax,
    Misc,
    GiftIn,
    GiftOut,
    Segregation,
    Reversal,
    Unknown,
};
// Must equal the 20 enumerators of KavloTransactionCategory, because it sizes
// kTransactionCategoryNames.
inline constexpr size_t kTransactionCategoryCount = 20;

std::string_view mf_transaction_type_name(MfTransactionType t);
std::string_view mf_holding_type_name(MfHoldingType t);
std::string_view mf_holding_mode_name(MfHoldingMode m);
std::string_view mf_holding_nominee_name(MfHoldingNominee n);
std::string_view scheme_plan_name(SchemePlan p);
std::string_view scheme_option_name(SchemeOption o);
std::string_view fund_type_name(FundType t);
std::string_view scheme_types_name(SchemeTypes t);
std::string_view scheme_category_name(SchemeCategory c);
std::string_view transaction_category_name(KavloTransactionCategory c);

// Adds the mutual-funds holder's nominee status and demat id to the person details that every
// schema shares.
struct MfHolder : PersonDetails {
    std::optional<MfHoldingNominee> nominee;
    std::optional<std::string> demat_id;
};

struct MfHolders {
    // Sole or Joint; absent when the statement does not say. The member named `holder` holds the
    // whole list.
    std::optional<MfHoldingType> type;
    std::vector<MfHolder> holder;
};

struct MfProfile {
    MfHolders holders;
};

// The library's own figures for one holding, stored on `MfHolding::kavlo` and not part of the
// schema's holding fields.
struct KavloMutualFundsHolding {
    std::optional<std::string> scheme_name;
    std::optional<Decimal> total_invested;  // absent when the statement prints no cost
    Decimal current_value;
    std::optional<Decimal> unrealized_pl;   // absent unless both cost and market value are printed
    // Units bought and sold within the statement period, with the number of purchases and sales;
    // the counts start at zero.
    Decimal period_buy_units;
    Decimal period_sell_units;
    uint32_t period_buy_count = 0;
    uint32_t period_sell_count = 0;
    // Units held at the start of the period.
    Decimal opening_balance;
    std::optional<Date> nav_date;
    // Optional as a whole, so "no nominees printed" stays distinct from an empty list.
    std::optional<std::vector<std::string>> nominees;
    std::optional<std::string> advisor;
    std::optional<std::string> kyc;
    std::optional<std::string> pan_kyc;
};

// One folio holding in schema shape. Its figures are plain Decimals rather than optionals, so
// every holding carries a value for each.
struct MfHolding {
    std::optional<std::string> amc;
    std::optional<std::string> registrar;
    std::optional<std::string> scheme_code;
    std::optional<std::string> isin;
    std::optional<std::string> ucc;
    std::optional<std::string> amfi_code;
    std::optional<std::string> folio_no;
    std::optional<std::string> dividend_type;
    std::optional<std::string> fatca_status;
    std::optional<MfHoldingMode> mode;
    Decimal units;
    Decimal closing_units;
    Decimal lien_units;
    Decimal rate;
    Decimal nav;
    Decimal locking_units;
    // Absent until the reader fills the library's figures for this holding.
    std::optional<KavloMutualFundsHolding> kavlo;
};

struct MfSummary {
    Decimal investment_value;
    Decimal current_value;
    std::vector<MfHolding> holdings;  // "investment" -> "holdings" -> "holding"
};

// The library's own figures for one transaction, stored on `MfTransaction::kavlo`.
struct KavloMutualFundsTransaction {
    Decimal units;  // negative for units leaving the folio
    Decimal fees;
    // A date-time that may be filled from a date alone; such a field is listed in
    // KavloRecordCommon::date_only_fields under its path.
    std::optional<DateTime> transaction_date_time;
    // Converted to text through transaction_category_name, which indexes the category table by
    // position.
    std::optional<KavloTransactionCategory> transaction_category;
    std::optional<Decimal> dividend_rate;
    std::optional<std::string> folio_no;
};

struct MfTransaction {
    std::optional<std::string> txn_id;
    std::optional<std::string> amc;
    std::optional<std::string> registrar;
    std::optional<std::string> scheme_code;
    std::optional<SchemePlan> scheme_plan;
    std::optional<std::string> isin;
    std::optional<std::string> amfi_code;
    std::optional<FundType> fund_type;
    std::optional<SchemeOption> scheme_option;
    std::optional<SchemeTypes> scheme_types;
    std::optional<SchemeCategory> scheme_category;
    std::optional<std::string> ucc;
    // The schema's transaction figures; like the holding figures, they are not optional.
    Decimal amount;
    Decimal closing_units;
    Decimal lien_units;
    Decimal nav;
    std::optional<Date> nav_date;
    // Buy, Sell or Others, spelled by mf_transaction_type_name.
    std::optional<MfTransactionType> type;
    std::optional<Date> order_date;
    std::optional<Date> execution_date;
    std::optional<std::string> lock_in_flag;
    // Kept as text, as the lock-in flag is.
    std::optional<std::string> lock_in_days;
    std::optional<MfHoldingMode> mode;
    std::optional<std::string> narration;
    std::optional<KavloMutualFundsTransaction> kavlo;
};

// The listed transactions, with the period they cover when the statement gives one.
struct MfTransactions {
    std::optional<Date> start_date;
    std::optional<Date> end_date;
    std::vector<MfTransaction> transaction;
};

// The account's own extension record holds only the fields every account model shares.
struct KavloMutualFundsAccount {
    // Reached through kavlo_common and ensure_kavlo_common, which expect every account model to
    // have `kavlo->common`.
    KavloRecordCommon common;
};

struct MutualFundsAccount {
    // Fixed to "mutualfunds", with the version string "1.1", for every account built.
    std::string type = "mutualfunds";
    std::string masked_acc_number;
    std::string version = "1.1";
    std::string linked_acc_ref;
    std::optional<MfProfile> profile;
    // A statement counts as read only when this has holdings or the transactions list is
    // non-empty; the masked account number is not considered.
    std::optional<MfSummary> summary;
    std::optional<MfTransactions> transactions;
    // Created on demand, for example by the modified-time fallback when it sets a generated date.
    std::optional<KavloMutualFundsAccount> kavlo;
};

}  // namespace kavlo
