/*
 * Maps the deposit enumerations to their schema text. Each two-valued function tests for one
 * enumerator and returns the other text for any other value.
 */
#include "model/deposit_account.h"

namespace kavlo {

// FiType has one enumerator, so every value, including out-of-range casts, renders "deposit".
std::string_view fi_type_name(FiType) { return "deposit"; }

std::string_view holders_type_name(HoldersType t) { return t == HoldersType::Single ? "SINGLE" : "JOINT"; }

std::string_view account_type_name(AccountType t) { return t == AccountType::Savings ? "SAVINGS" : "CURRENT"; }

std::string_view summary_facility_name(SummaryFacility f) { return f == SummaryFacility::Od ? "OD" : "CC"; }

std::string_view status_types_name(StatusTypes s) { return s == StatusTypes::Active ? "ACTIVE" : "INACTIVE"; }

std::string_view transaction_mode_name(TransactionMode m) {
    switch (m) {
        case TransactionMode::Cash: return "CASH";
        case TransactionMode::Atm: return "ATM";
        case TransactionMode::Card: return "CARD";
        case TransactionMode::Upi: return "UPI";
        case TransactionMode::Ft: return "FT";
        case TransactionMode::Others: return "OTHERS";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it renders as
    // "OTHERS".
    return "OTHERS";
}

}  // namespace kavlo
