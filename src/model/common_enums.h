// Enumerations that the deposit and credit card models share.
#pragma once

#include <string_view>

namespace kavlo {

enum class HoldingNominee { Registered, NotRegistered };
enum class TransactionType { Credit, Debit };

constexpr std::string_view holding_nominee_name(HoldingNominee n) {
    return n == HoldingNominee::Registered ? "REGISTERED" : "NOT-REGISTERED";
}
constexpr std::string_view transaction_type_name(TransactionType t) {
    return t == TransactionType::Credit ? "CREDIT" : "DEBIT";
}

}  // namespace kavlo
