// The credit card account every card reader produces, shaped after the ReBIT credit card
// schema, with the library's own data in optional "kavlo" blocks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "decimal.h"
#include "json.h"
#include "models/common_enums.h"
#include "models/parsed.h"
#include "models/time.h"

namespace kavlo {

// The four card networks, which card_type_name writes as MASTER_CARD, VISA, RUPAY and OTHERS.
enum class CardType { MasterCard, Visa, Rupay, Others };
// Renders "YES" for the primary card and "NO" for an add-on card.
enum class CardRole { Primary, AddOn };

std::string_view card_type_name(CardType type);

// One card under a holder. A default-built card is a primary card of type Others with an empty
// masked number.
struct CcCard {
    CardType card_type = CardType::Others;
    CardRole primary = CardRole::Primary;
    std::optional<Date> issued_date;
    std::string masked_card_number;

    Json to_json() const;
};

struct CcCards {
    std::vector<CcCard> card;

    Json to_json() const;
};

// A card holder. name is the only field always written; each optional one is left out of the JSON
// when absent.
struct CcHolder {
    std::string name;
    std::optional<Date> dob;
    std::optional<std::string> mobile;
    std::optional<HoldingNominee> nominee;
    std::optional<std::string> landline;
    std::optional<std::string> address;
    std::optional<std::string> email;
    std::optional<std::string> pan;
    std::optional<bool> ckyc_compliance;
    // The holder's cards, rendered under the key cards as an object whose card key holds the list.
    std::optional<CcCards> cards;

    Json to_json() const;
};

struct CcHolders {
    std::vector<CcHolder> holder;

    Json to_json() const;
};

struct CcProfile {
    CcHolders holders;

    Json to_json() const;
};

// Past-due buckets, each a required Decimal written as a JSON number.
struct PastDues {
    Decimal overlimit;
    Decimal three_months;
    Decimal two_months;
    Decimal one_month;

    Json to_json() const;
};

// Reward point counts held as 32-bit integers. The five balances and default_rewards default to
// zero and are always written.
struct RewardPointsSummary {
    int32_t opening_balance = 0;
    int32_t earned = 0;
    int32_t disbursed = 0;
    int32_t adjusted_lapsed = 0;
    int32_t closing_balance = 0;
    std::optional<int32_t> expiring_in_30_days;  // written as null when absent
    std::optional<int32_t> expiring_in_60_days;  // written as null when absent
    int32_t default_rewards = 0;
    // Left out of the JSON when absent, unlike the two expiring counts above.
    std::optional<int32_t> earned_unaccounted;

    Json to_json() const;
};

struct RewardProgram {
    std::string program;
    int32_t bonus_points = 0;

    Json to_json() const;
};

// Owner name to the sum of that owner's amounts, in binary floating point.
using OwnerBreakdown = std::map<std::string, double>;

// The library's own summary figures, written under summary.kavlo. The breakdowns and reward
// programs are always emitted; the optional figures only when set.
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

    Json to_json() const;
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

    Json to_json() const;
};

struct CcKavloTransaction {
    std::optional<std::string> owner;
    std::optional<int32_t> reward_points;

    Json to_json() const;
};

// One card transaction. txn_type defaults to Debit, so a row whose direction was never set counts
// as a debit in is_credit.
struct CcTransaction {
    std::optional<std::string> txn_id;
    TransactionType txn_type = TransactionType::Debit;
    // Kept as an instant, so sort_by_txn_date orders rows by time as well as by day; absent dates
    // sort first.
    std::optional<DateTime> txn_date;
    Decimal amount;  // never negative; the direction is txn_type
    std::optional<Date> value_date;
    std::string narration;
    std::optional<Date> statement_date;
    std::optional<std::string> mcc;
    std::optional<std::string> masked_card_number;
    std::optional<CcKavloTransaction> kavlo;

    bool is_credit() const { return txn_type == TransactionType::Credit; }
    Json to_json() const;
};

struct CcKavloTransactions {
    // Each flag is written only when set.
    std::optional<bool> start_date_derived;
    std::optional<bool> end_date_derived;

    Json to_json() const;
};

struct CcTransactions {
    std::optional<Date> start_date;
    std::optional<Date> end_date;
    std::vector<CcTransaction> transaction;
    std::optional<CcKavloTransactions> kavlo;

    Json to_json() const;
};

struct KavloCreditCardAccount {
    std::optional<std::string> institution_name;
    std::optional<std::string> aan;
    KavloRecordCommon common;

    Json to_json() const;
};

// The account root. to_json always writes type, version and maskedAccNumber plus each present
// block. The kavlo_common overrides expose the record data kept in the kavlo block.
class CreditCardAccount : public Account {
public:
    // Fixed JSON type tag: each credit card account writes credit_card unless a caller changes it.
    std::string type = "credit_card";
    // Written as a JSON number after widening to double.
    float version = 1.1f;
    std::string masked_acc_number;
    std::optional<std::string> linked_acc_ref;
    std::optional<CcProfile> profile;
    std::optional<CcSummary> summary;
    std::optional<CcTransactions> transactions;
    std::optional<KavloCreditCardAccount> kavlo;

    Json to_json() const override;
    const KavloRecordCommon* kavlo_common() const override;
    KavloRecordCommon& ensure_kavlo_common() override;
};

// Stable sort on "txnDate": undated transactions first, then ascending instants; equal keys
// keep the order in which they were read.
void sort_by_txn_date(std::vector<CcTransaction>& transactions);

}  // namespace kavlo
