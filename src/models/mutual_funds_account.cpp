#include "models/mutual_funds_account.h"

#include <array>

namespace kavlo {

namespace {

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

constexpr std::array<std::string_view, kTransactionCategoryCount> kTransactionCategoryNames = {
    "PURCHASE",          "PURCHASE_SIP",  "REDEMPTION",     "SWITCH_IN", "SWITCH_OUT",
    "SWITCH_IN_MERGER",  "SWITCH_OUT_MERGER", "STP_IN",     "STP_OUT",   "DIVIDEND_PAYOUT",
    "DIVIDEND_REINVEST", "STT_TAX",       "STAMP_DUTY_TAX", "TDS_TAX",   "MISC",
    "GIFT_IN",           "GIFT_OUT",      "SEGREGATION",    "REVERSAL",  "UNKNOWN",
};

// Decimals are written as floating-point JSON numbers, so 12 reads 12.0 on the other side.
double number(const Decimal& d) { return d.to_double(); }

void put(Json& out, const char* key, const std::optional<std::string>& value) {
    if (value) out[key] = *value;
}

void put(Json& out, const char* key, const std::optional<Date>& value) {
    if (value) out[key] = format_date(*value);
}

template <typename Enum, typename Namer>
void put(Json& out, const char* key, const std::optional<Enum>& value, Namer name) {
    if (value) out[key] = name(*value);
}

}  // namespace

std::string_view mf_transaction_type_name(MfTransactionType t) {
    switch (t) {
        case MfTransactionType::Buy: return "BUY";
        case MfTransactionType::Sell: return "SELL";
        case MfTransactionType::Others: return "OTHERS";
    }
    return "OTHERS";
}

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

std::string_view scheme_category_name(SchemeCategory c) {
    return kSchemeCategoryNames[static_cast<size_t>(c)];
}

std::string_view transaction_category_name(KavloTransactionCategory c) {
    return kTransactionCategoryNames[static_cast<size_t>(c)];
}

Json MfHolder::to_json() const {
    Json out = {{"name", name}};
    put(out, "dob", dob);
    put(out, "mobile", mobile);
    put(out, "nominee", nominee, mf_holding_nominee_name);
    put(out, "dematId", demat_id);
    put(out, "landline", landline);
    put(out, "address", address);
    put(out, "email", email);
    put(out, "pan", pan);
    if (ckyc_compliance) out["ckycCompliance"] = *ckyc_compliance;
    return out;
}

Json MfHolders::to_json() const {
    Json list = Json::array();
    for (const MfHolder& h : holder) list.push_back(h.to_json());
    Json out = {{"holder", std::move(list)}};
    put(out, "type", type, mf_holding_type_name);
    return out;
}

Json MfProfile::to_json() const { return {{"holders", holders.to_json()}}; }

Json KavloMutualFundsHolding::to_json() const {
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
    put(out, "schemeName", scheme_name);
    put(out, "navDate", nav_date);
    if (nominees) out["nominees"] = *nominees;
    put(out, "advisor", advisor);
    put(out, "kyc", kyc);
    put(out, "panKyc", pan_kyc);
    return out;
}

Json MfHolding::to_json() const {
    Json out = {
        {"units", number(units)},   {"closingUnits", number(closing_units)}, {"lienUnits", number(lien_units)},
        {"rate", number(rate)},     {"nav", number(nav)},                    {"lockingUnits", number(locking_units)},
    };
    put(out, "amc", amc);
    put(out, "registrar", registrar);
    put(out, "schemeCode", scheme_code);
    put(out, "isin", isin);
    put(out, "ucc", ucc);
    put(out, "amfiCode", amfi_code);
    put(out, "folioNo", folio_no);
    put(out, "dividendType", dividend_type);
    put(out, "fatcaStatus", fatca_status);
    put(out, "mode", mode, mf_holding_mode_name);
    if (kavlo) out["kavlo"] = kavlo->to_json();
    return out;
}

Json MfSummary::to_json() const {
    Json list = Json::array();
    for (const MfHolding& h : holdings) list.push_back(h.to_json());
    return {{"investmentValue", number(investment_value)},
            {"currentValue", number(current_value)},
            {"investment", {{"holdings", {{"holding", std::move(list)}}}}}};
}

Json KavloMutualFundsTransaction::to_json() const {
    Json out = {{"units", number(units)}, {"fees", number(fees)}};
    if (transaction_date_time) out["transactionDateTime"] = format_date_time(*transaction_date_time);
    put(out, "transactionCategory", transaction_category, transaction_category_name);
    if (dividend_rate) out["dividendRate"] = number(*dividend_rate);
    put(out, "folioNo", folio_no);
    return out;
}

Json MfTransaction::to_json() const {
    Json out = {
        {"amount", number(amount)},
        {"closingUnits", number(closing_units)},
        {"lienUnits", number(lien_units)},
        {"nav", number(nav)},
    };
    put(out, "txnId", txn_id);
    put(out, "amc", amc);
    put(out, "registrar", registrar);
    put(out, "schemeCode", scheme_code);
    put(out, "schemePlan", scheme_plan, scheme_plan_name);
    put(out, "isin", isin);
    put(out, "amfiCode", amfi_code);
    put(out, "fundType", fund_type, fund_type_name);
    put(out, "schemeOption", scheme_option, scheme_option_name);
    put(out, "schemeTypes", scheme_types, scheme_types_name);
    put(out, "schemeCategory", scheme_category, scheme_category_name);
    put(out, "ucc", ucc);
    put(out, "navDate", nav_date);
    put(out, "type", type, mf_transaction_type_name);
    put(out, "orderDate", order_date);
    put(out, "executionDate", execution_date);
    put(out, "lockInFlag", lock_in_flag);
    put(out, "lockInDays", lock_in_days);
    put(out, "mode", mode, mf_holding_mode_name);
    put(out, "narration", narration);
    if (kavlo) out["kavlo"] = kavlo->to_json();
    return out;
}

Json MfTransactions::to_json() const {
    Json list = Json::array();
    for (const MfTransaction& t : transaction) list.push_back(t.to_json());
    Json out = {{"transaction", std::move(list)}};
    put(out, "startDate", start_date);
    put(out, "endDate", end_date);
    return out;
}

Json KavloMutualFundsAccount::to_json() const {
    Json out = Json::object();
    common.write_to(out);
    return out;
}

Json MutualFundsAccount::to_json() const {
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

const KavloRecordCommon* MutualFundsAccount::kavlo_common() const { return kavlo ? &kavlo->common : nullptr; }

KavloRecordCommon& MutualFundsAccount::ensure_kavlo_common() {
    if (!kavlo) kavlo.emplace();
    return kavlo->common;
}

}  // namespace kavlo
