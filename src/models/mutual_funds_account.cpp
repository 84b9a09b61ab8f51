/*
 * Renders a mutual funds account as nested JSON. MutualFundsAccount::to_json writes its fixed
 * fields and calls the to_json of each present block, down to holders, holdings and transactions.
 * Enumerations become schema text either through a switch or, for scheme and transaction
 * categories, by indexing a name table with the enumerator's integer value. Decimal amounts become
 * doubles through number. Optional fields are left out when absent through put_if, with a naming
 * function passed for enumerations. The kavlo block carries the record data shared with other
 * account kinds and is created on demand.
 */
#include "models/mutual_funds_account.h"

#include <array>

#include "models/json_fields.h"

namespace kavlo {

namespace {

// Indexed by the SchemeCategory integer value, so the names must follow the enumeration's
// declaration order and kSchemeCategoryCount must cover every enumerator.
constexpr std::array<std::string_view, kSchemeCategoryCount> kSchemeCategoryNames = {
    "MULTI_CAP_FUND",
    "LARGE_CAP_FUND",
    "LARGE_AND_MID_CAP_FUND",
    "MIDCAP_FUND",
    "SMALL_CAP_FUND",
    "DIVIDEND_YIELD_FUND",
    "VALUE_FUND",
    "CONTRA_FUND",
    "FOCUSED_FUND",
    "SECTORAL_OR_THEMATIC",
    "ELSS",
    "OVERNIGHT_FUND",
    "LIQUID_FUND",
    "ULTRA_SHORT_DURATION_FUND",
    "LOW_DURATION_FUND",
    "MONEY_MARKET_FUND",
    "SHORT_DURATION_FUND",
    "MEDIUM_DURATION_FUND",
    "MEDIUM_TO_LONG_DURATION_FUND",
    "LONG_DURATION_FUND",
    "DYNAMIC_BOND",
    "CORPORATE_BOND_FUND",
    "CREDIT_RISK_FUND",
    "BANKING_AND_PSU_FUND",
    "GILT_FUND",
    "GILT_FUND_WITH10_YEAR_CONSTANT_DURATION",
    "FLOATER_FUND",
    "CONSERVATIVE_HYBRID_FUND",
    "BALANCED_HYBRID_FUND",
    "AGGRESSIVE_HYBRID_FUND",
    "DYNAMIC_ASSET_ALLOCATION_OR_BALANCED_ADVANTAGE",
    "MULTI_ASSET_ALLOCATION",
    "ARBITRAGE_FUND",
    "EQUITY_SAVINGS",
    "RETIREMENT_FUND",
    "CHILDRENS_FUND",
    "INDEX_FUNDS_OR_ETFS",
    "FOFS_OVERSEAS_OR_DOMESTIC",
};

// Indexed the same way by KavloTransactionCategory, so the order of names must match the
// enumeration's.
constexpr std::array<std::string_view, kTransactionCategoryCount> kTransactionCategoryNames = {
    "PURCHASE",          "PURCHASE_SIP",  "REDEMPTION",     "SWITCH_IN", "SWITCH_OUT",
    "SWITCH_IN_MERGER",  "SWITCH_OUT_MERGER", "STP_IN",     "STP_OUT",   "DIVIDEND_PAYOUT",
    "DIVIDEND_REINVEST", "STT_TAX",       "STAMP_DUTY_TAX", "TDS_TAX",   "MISC",
    "GIFT_IN",           "GIFT_OUT",      "SEGREGATION",    "REVERSAL",  "UNKNOWN",
};

// Decimals are written as floating-point JSON numbers, so 12 reads 12.0 on the other side.
double number(const Decimal& d) { return d.to_double(); }

using fields::put_if;

}  // namespace

// A switch with a fallback: a value outside the enumeration reads as OTHERS. The other
// switch-based namers below each fall back to their last case the same way.
std::string_view mf_transaction_type_name(MfTransactionType t) {
    switch (t) {
        case MfTransactionType::Buy: return "BUY";
        case MfTransactionType::Sell: return "SELL";
        case MfTransactionType::Others: return "OTHERS";
    }
    return "OTHERS";
}

// Two-way tests map anything but the named case to the other text. An out-of-range value therefore
// reads JOINT, PHYSICAL, NOT_REGISTERED or REGULAR in these four functions.
std::string_view mf_holding_type_name(MfHoldingType t) { return t == MfHoldingType::Sole ? "SOLE" : "JOINT"; }

std::string_view mf_holding_mode_name(MfHoldingMode m) { return m == MfHoldingMode::Demat ? "DEMAT" : "PHYSICAL"; }

std::string_view mf_holding_nominee_name(MfHoldingNominee n) {
    return n == MfHoldingNominee::Registered ? "REGISTERED" : "NOT_REGISTERED";
}

std::string_view scheme_plan_name(SchemePlan p) { return p == SchemePlan::Direct ? "DIRECT" : "REGULAR"; }

std::string_view scheme_option_name(SchemeOption o) {
    switch (o) {
        case SchemeOption::Reinvest: return "REINVEST";
        case SchemeOption::Payout: return "PAYOUT";
        case SchemeOption::GrowthType: return "GROWTH_TYPE";
    }
    return "GROWTH_TYPE";
}

std::string_view fund_type_name(FundType t) {
    switch (t) {
        case FundType::Equity: return "EQUITY";
        case FundType::Debt: return "DEBT";
        case FundType::Hybrid: return "HYBRID";
        case FundType::SolutionOrientedSchemes: return "SOLUTION_ORIENTED_SCHEMES";
        case FundType::Others: return "OTHERS";
    }
    return "OTHERS";
}

std::string_view scheme_types_name(SchemeTypes t) {
    switch (t) {
        case SchemeTypes::EquitySchemes: return "EQUITY_SCHEMES";
        case SchemeTypes::DebtSchemes: return "DEBT_SCHEMES";
        case SchemeTypes::HybridSchemes: return "HYBRID_SCHEMES";
        case SchemeTypes::SolutionOrientedSchemes: return "SOLUTION_ORIENTED_SCHEMES";
        case SchemeTypes::OtherSchemes: return "OTHER_SCHEMES";
    }
    return "OTHER_SCHEMES";
}

// Indexes the table without a bounds check, so the value must be below kSchemeCategoryCount.
// Unlike the switch-based namers, there is no fallback.
std::string_view scheme_category_name(SchemeCategory c) {
    return kSchemeCategoryNames[static_cast<size_t>(c)];
}

// Same precondition: the value must be below kTransactionCategoryCount.
std::string_view transaction_category_name(KavloTransactionCategory c) {
    return kTransactionCategoryNames[static_cast<size_t>(c)];
}

Json MfHolder::to_json() const {
    Json out = {{"name", name}};
    put_if(out, "dob", dob);
    put_if(out, "mobile", mobile);
    // The namer overload of put_if writes the nominee as REGISTERED or NOT_REGISTERED and leaves
    // the key out when unknown.
    put_if(out, "nominee", nominee, mf_holding_nominee_name);
    put_if(out, "dematId", demat_id);
    put_if(out, "landline", landline);
    put_if(out, "address", address);
    put_if(out, "email", email);
    put_if(out, "pan", pan);
    // Written directly as a JSON boolean when present, which matches what put_if would give.
    if (ckyc_compliance) out["ckycCompliance"] = *ckyc_compliance;
    return out;
}

Json MfHolders::to_json() const {
    Json list = Json::array();
    for (const MfHolder& h : holder) list.push_back(h.to_json());
    Json out = {{"holder", std::move(list)}};
    // type is written after the holder list, and only when known.
    put_if(out, "type", type, mf_holding_type_name);
    return out;
}

Json MfProfile::to_json() const { return {{"holders", holders.to_json()}}; }

Json KavloMutualFundsHolding::to_json() const {
    // The eight figures are always written. The two counts keep their own numeric type; the rest
    // become doubles.
    Json out = {
        {"totalInvested", number(total_invested)},
        {"currentValue", number(current_value)},
        {"unrealizedPl", number(unrealized_pl)},
        {"periodBuyUnits", number(period_buy_units)},
        {"periodSellUnits", number(period_sell_units)},
        {"periodBuyCount", period_buy_count},
        {"periodSellCount", period_sell_count},
        {"openingBalance", number(opening_balance)},
    };
    put_if(out, "schemeName", scheme_name);
    put_if(out, "navDate", nav_date);
    // nominees is written directly as the stored value when present, not through to_value.
    if (nominees) out["nominees"] = *nominees;
    put_if(out, "advisor", advisor);
    put_if(out, "kyc", kyc);
    put_if(out, "panKyc", pan_kyc);
    return out;
}

Json MfHolding::to_json() const {
    // The six unit and price figures are always written as doubles.
    Json out = {
        {"units", number(units)},   {"closingUnits", number(closing_units)}, {"lienUnits", number(lien_units)},
        {"rate", number(rate)},     {"nav", number(nav)},                    {"lockingUnits", number(locking_units)},
    };
    put_if(out, "amc", amc);
    put_if(out, "registrar", registrar);
    put_if(out, "schemeCode", scheme_code);
    put_if(out, "isin", isin);
    put_if(out, "ucc", ucc);
    put_if(out, "amfiCode", amfi_code);
    put_if(out, "folioNo", folio_no);
    put_if(out, "dividendType", dividend_type);
    put_if(out, "fatcaStatus", fatca_status);
    put_if(out, "mode", mode, mf_holding_mode_name);
    if (kavlo) out["kavlo"] = kavlo->to_json();
    return out;
}

Json MfSummary::to_json() const {
    Json list = Json::array();
    for (const MfHolding& h : holdings) list.push_back(h.to_json());
    // Holdings are nested under investment.holdings.holding. investmentValue and currentValue are
    // always written, and an empty holding list still yields an array.
    return {{"investmentValue", number(investment_value)},
            {"currentValue", number(current_value)},
            {"investment", {{"holdings", {{"holding", std::move(list)}}}}}};
}

Json KavloMutualFundsTransaction::to_json() const {
    // units and fees are always written; transactionDateTime and dividendRate only when present.
    Json out = {{"units", number(units)}, {"fees", number(fees)}};
    if (transaction_date_time) out["transactionDateTime"] = format_date_time(*transaction_date_time);
    put_if(out, "transactionCategory", transaction_category, transaction_category_name);
    if (dividend_rate) out["dividendRate"] = number(*dividend_rate);
    put_if(out, "folioNo", folio_no);
    return out;
}

Json MfTransaction::to_json() const {
    // amount, closingUnits, lienUnits and nav are always written. The rest are written only when
    // present, each enumeration through its naming function.
    Json out = {
        {"amount", number(amount)},
        {"closingUnits", number(closing_units)},
        {"lienUnits", number(lien_units)},
        {"nav", number(nav)},
    };
    put_if(out, "txnId", txn_id);
    put_if(out, "amc", amc);
    put_if(out, "registrar", registrar);
    put_if(out, "schemeCode", scheme_code);
    put_if(out, "schemePlan", scheme_plan, scheme_plan_name);
    put_if(out, "isin", isin);
    put_if(out, "amfiCode", amfi_code);
    put_if(out, "fundType", fund_type, fund_type_name);
    put_if(out, "schemeOption", scheme_option, scheme_option_name);
    put_if(out, "schemeTypes", scheme_types, scheme_types_name);
    // scheme_category_name indexes its table, so a stored category must be below
    // kSchemeCategoryCount.
    put_if(out, "schemeCategory", scheme_category, scheme_category_name);
    put_if(out, "ucc", ucc);
    put_if(out, "navDate", nav_date);
    put_if(out, "type", type, mf_transaction_type_name);
    put_if(out, "orderDate", order_date);
    put_if(out, "executionDate", execution_date);
    put_if(out, "lockInFlag", lock_in_flag);
    put_if(out, "lockInDays", lock_in_days);
    put_if(out, "mode", mode, mf_holding_mode_name);
    put_if(out, "narration", narration);
    if (kavlo) out["kavlo"] = kavlo->to_json();
    return out;
}

Json MfTransactions::to_json() const {
    Json list = Json::array();
    for (const MfTransaction& t : transaction) list.push_back(t.to_json());
    // Only the transaction list and the two dates are written, and the dates only when present.
    Json out = {{"transaction", std::move(list)}};
    put_if(out, "startDate", start_date);
    put_if(out, "endDate", end_date);
    return out;
}

Json KavloMutualFundsAccount::to_json() const {
    Json out = Json::object();
    // Holds only the shared record data, so its object contains whatever write_to adds.
    common.write_to(out);
    return out;
}

Json MutualFundsAccount::to_json() const {
    // These four keys go straight into the initializer rather than through put_if. The blocks
    // below are added only when present.
    Json out = {
        {"type", type},
        {"maskedAccNumber", masked_acc_number},
        {"version", version},
        {"linkedAccRef", linked_acc_ref},
    };
    if (profile) out["profile"] = profile->to_json();
    if (summary) out["summary"] = summary->to_json();
    if (transactions) out["transactions"] = transactions->to_json();
    if (kavlo) out["kavlo"] = kavlo->to_json();
    return out;
}

// Null when no kavlo block exists; nothing is created.
const KavloRecordCommon* MutualFundsAccount::kavlo_common() const { return kavlo ? &kavlo->common : nullptr; }

// Creates the kavlo block on first use and returns its record data for the caller to fill.
KavloRecordCommon& MutualFundsAccount::ensure_kavlo_common() {
    if (!kavlo) kavlo.emplace();
    return kavlo->common;
}

}  // namespace kavlo
