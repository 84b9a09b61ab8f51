/*
 * Gives the schema's upper-case spelling for each mutual-funds enum. Small enums use a switch or a
 * two-way test. The two long enums index a constexpr table by the enumerator's position, so each
 * table must list its names in declaration order, and its size is fixed by the count constant in
 * the header.
 */
#include "model/mutual_funds_account.h"

#include <array>

namespace kavlo {

namespace {

// Entry i is the name of the SchemeCategory declared at position i. For example, Elss is at
// position 10 and gives "ELSS". An enumerator added to the enum needs its name inserted at the
// same position here.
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

// Laid out five per row, but read as one flat list in KavloTransactionCategory order. For example,
// StpIn is at position 7 and gives "STP_IN", and Unknown is at position 19 and gives "UNKNOWN".
constexpr std::array<std::string_view, kTransactionCategoryCount> kTransactionCategoryNames = {
    "PURCHASE",          "PURCHASE_SIP",  "REDEMPTION",     "SWITCH_IN", "SWITCH_OUT",
    "SWITCH_IN_MERGER",  "SWITCH_OUT_MERGER", "STP_IN",     "STP_OUT",   "DIVIDEND_PAYOUT",
    "DIVIDEND_REINVEST", "STT_TAX",       "STAMP_DUTY_TAX", "TDS_TAX",   "MISC",
    "GIFT_IN",           "GIFT_OUT",      "SEGREGATION",    "REVERSAL",  "UNKNOWN",
};

}  // namespace

std::string_view mf_transaction_type_name(MfTransactionType t) {
    switch (t) {
        case MfTransactionType::Buy: return "BUY";
        case MfTransactionType::Sell: return "SELL";
        case MfTransactionType::Others: return "OTHERS";
    }
    // Reached only for a value outside the three enumerators, which then reads the same as Others.
    return "OTHERS";
}

// These two-value enums use a ternary, so any value other than Sole reads as "JOINT"; the next
// three functions work the same way.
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
    // A value outside the three enumerators reads as "GROWTH_TYPE".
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
    // A value outside the five enumerators reads as "OTHERS".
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
    // A value outside the five enumerators reads as "OTHER_SCHEMES".
    return "OTHER_SCHEMES";
}

std::string_view scheme_category_name(SchemeCategory c) {
    // The cast enumerator is the table index and is not checked against the table's size, so call
    // this only with a declared enumerator.
    return kSchemeCategoryNames[static_cast<size_t>(c)];
}

std::string_view transaction_category_name(KavloTransactionCategory c) {
    // Same indexing as above, into the 20-entry transaction table.
    return kTransactionCategoryNames[static_cast<size_t>(c)];
}

}  // namespace kavlo
