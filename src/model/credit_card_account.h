// The credit card account every card reader produces, shaped after the ReBIT credit card
// schema, with the library's own data in optional "kavlo" blocks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/time.h"
#include "model/common_enums.h"
#include "model/kavlo_record.h"
#include "model/person.h"

namespace kavlo {

enum class CardType { MasterCard, Visa, Rupay, Others };
// Renders "YES" for the primary card and "NO" for an add-on card.
enum class CardRole { Primary, AddOn };

std::string_view card_type_name(CardType type);

struct CcCard {
    CardType card_type = CardType::Others;
    CardRole primary = CardRole::Primary;
    std::optional<Date> issued_date;
    std::string masked_card_number;
};

struct CcCards {
    std::vector<CcCard> card;
};

struct CcHolder : PersonDetails {
    std::optional<HoldingNominee> nominee;
    std::optional<CcCards> cards;
};

struct CcHolders {
    std::vector<CcHolder> holder;
};

struct CcProfile {
    CcHolders holders;
};

struct PastDues {
    Decimal overlimit;
    Decimal three_months;
    Decimal two_months;
    Decimal one_month;
};

struct RewardPointsSummary {
    int32_t opening_balance = 0;
    int32_t earned = 0;
    int32_t disbursed = 0;
    int32_t adjusted_lapsed = 0;
    int32_t closing_balance = 0;
    std::optional<int32_t> expiring_in_30_days;  // written as null when absent
    std::optional<int32_t> expiring_in_60_days;  // written as null when absent
    int32_t default_rewards = 0;
    std::optional<int32_t> earned_unaccounted;
};

struct RewardProgram {
    std::string program;
    int32_t bonus_points = 0;
};

// Owner name to the sum of that owner's amounts, in binary floating point.
using OwnerBreakdown = std::map<std::string, double>;

struct CcKavloSummary {
    std::optional<std::string> card_product;
    std::optional<Decimal> opening_balance;
    std::optional<Decimal> payment_credit;
    std::optional<Decimal> purchases_debits;
    OwnerBreakdown owner_credit_breakdown;
    OwnerBreakdown owner_debit_breakdown;
    std::optional<PastDues> past_dues;
    std::optional<RewardPointsSummary> reward_points_summary;
    std::vector<RewardProgram> reward_programs;
};

struct CcSummary {
    std::optional<Decimal> current_due;
    std::optional<Date> last_statement_date;
    std::optional<Date> due_date;
    std::optional<Decimal> previous_due_amount;
    std::optional<Decimal> total_due_amount;
    std::optional<Decimal> min_due_amount;
    std::optional<Decimal> credit_limit;
    std::optional<Decimal> cash_limit;
    std::optional<Decimal> available_credit;
    std::optional<int32_t> loyalty_points;
    std::optional<Decimal> finance_charges;
    std::optional<CcKavloSummary> kavlo;
};

struct CcKavloTransaction {
    std::optional<std::string> owner;
    std::optional<int32_t> reward_points;
};

struct CcTransaction {
    std::optional<std::string> txn_id;
    TransactionType txn_type = TransactionType::Debit;
    std::optional<DateTime> txn_date;
    Decimal amount;  // never negative; the direction is txn_type
    std::optional<Date> value_date;
    std::string narration;
    std::optional<Date> statement_date;
    std::optional<std::string> mcc;
    std::optional<std::string> masked_card_number;
    std::optional<CcKavloTransaction> kavlo;

    bool is_credit() const { return txn_type == TransactionType::Credit; }
};

struct CcKavloTransactions {
    std::optional<bool> start_date_derived;
    std::optional<bool> end_date_derived;
};

struct CcTransactions {
    std::optional<Date> start_date;
    std::optional<Date> end_date;
    std::vector<CcTransaction> transaction;
    std::optional<CcKavloTransactions> kavlo;
};

struct KavloCreditCardAccount {
    std::optional<std::string> institution_name;
    std::optional<std::string> aan;
    KavloRecordCommon common;
};

struct CreditCardAccount {
    std::string type = "credit_card";
    float version = 1.1f;
    std::string masked_acc_number;
    std::optional<std::string> linked_acc_ref;
    std::optional<CcProfile> profile;
    std::optional<CcSummary> summary;
    std::optional<CcTransactions> transactions;
    std::optional<KavloCreditCardAccount> kavlo;
};

// Stable sort on "txnDate": undated transactions first, then ascending instants; equal keys
// keep the order in which they were read.
void sort_by_txn_date(std::vector<CcTransaction>& transactions);

}  // namespace kavlo
