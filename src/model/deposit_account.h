// The deposit account model every bank-account reader fills: the ReBIT deposit shape (header,
// profile with holders, summary, transactions) plus the library's own records under "kavlo".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/time.h"
#include "model/common_enums.h"
#include "model/kavlo_record.h"
#include "model/person.h"

namespace kavlo {

enum class FiType { Deposit };
enum class HoldersType { Single, Joint };
enum class AccountType { Savings, Current };
enum class SummaryFacility { Od, Cc };
enum class StatusTypes { Active, Inactive };
enum class TransactionMode { Cash, Atm, Card, Upi, Ft, Others };

std::string_view fi_type_name(FiType t);
std::string_view holders_type_name(HoldersType t);
std::string_view account_type_name(AccountType t);
std::string_view summary_facility_name(SummaryFacility f);
std::string_view status_types_name(StatusTypes s);
std::string_view transaction_mode_name(TransactionMode m);

struct KavloHolder {
    std::optional<std::string> customer_id;
};

struct Holder : PersonDetails {
    std::optional<HoldingNominee> nominee;
    std::optional<KavloHolder> kavlo;
};

struct Holders {
    HoldersType type = HoldersType::Single;
    std::vector<Holder> holder;
};

struct Profile {
    Holders holders;
};

struct Pending {
    std::optional<TransactionType> transaction_type;
    Decimal amount;
};

struct KavloSummary {
    std::optional<Decimal> opening_balance;
    std::optional<std::string> account_product;
};

struct Summary {
    std::optional<Pending> pending;
    Decimal current_balance;
    std::optional<std::string> currency;
    std::optional<Decimal> exchge_rate;
    std::optional<DateTime> balance_date_time;
    std::optional<AccountType> type;
    std::optional<std::string> branch;
    std::optional<SummaryFacility> facility;
    std::optional<std::string> ifsc_code;
    std::optional<std::string> micr_code;
    std::optional<Date> opening_date;
    std::optional<Decimal> current_od_limit;
    std::optional<Decimal> drawing_limit;
    std::optional<StatusTypes> status;
    std::optional<KavloSummary> kavlo;
};

struct KavloTransaction {
    // The bank printed this movement as a negative amount in the other column: a withdrawal
    // reversed (a credit), or a deposit reversed (a debit).
    std::optional<bool> reversal;
};

struct Transaction {
    TransactionType type = TransactionType::Credit;
    std::optional<TransactionMode> mode;
    Decimal amount;           // the size of the movement; the direction is `type`
    Decimal current_balance;  // the running balance printed after the transaction
    std::optional<DateTime> transaction_timestamp;
    std::optional<Date> value_date;
    std::optional<std::string> txn_id;
    std::string narration;
    std::optional<std::string> reference;
    std::optional<KavloTransaction> kavlo;

    bool is_reversal() const { return kavlo && kavlo->reversal.value_or(false); }
};

struct KavloTransactions {
    std::optional<bool> reordered;
};

struct Transactions {
    std::optional<Date> start_date;
    std::optional<Date> end_date;
    std::vector<Transaction> transaction;
    std::optional<KavloTransactions> kavlo;
};

struct KavloDepositAccount {
    std::optional<std::string> institution_name;
    KavloRecordCommon common;
};

struct DepositAccount {
    FiType type = FiType::Deposit;
    std::string masked_acc_number;
    float version = 1.1f;  // stored single precision; renders widened (1.100000023841858)
    std::optional<std::string> linked_acc_ref;
    std::optional<Profile> profile;
    std::optional<Summary> summary;
    std::optional<Transactions> transactions;
    std::optional<KavloDepositAccount> kavlo;
};

}  // namespace kavlo
