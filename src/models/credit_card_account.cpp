/*
 * Turns a parsed credit card account into nested JSON. CreditCardAccount::to_json calls the
 * to_json of each present block (profile, summary, transactions, kavlo), and each block in turn
 * renders its own children, so the output mirrors the struct tree. Optional fields go through
 * put_if and are left out when empty, while required fields and the two expiring-points counts are
 * always written. Decimal amounts become doubles and enumerations become fixed upper-case text.
 * The file also creates an account's shared kavlo record block on demand and orders transactions
 * by date.
 */
#include "models/credit_card_account.h"

#include <algorithm>

#include "models/json_fields.h"

namespace kavlo {

namespace {

using fields::list_json;
using fields::put_if;

// Writes each owner as a key holding its total. std::map iteration yields the keys in sorted
// order, and an empty breakdown still yields {} rather than being left out.
Json breakdown_json(const OwnerBreakdown& breakdown) {
    Json object = Json::object();
    for (const auto& [owner, total] : breakdown) object[owner] = total;
    return object;
}

// Unlike put_if, which drops absent values, this keeps the key and writes JSON null when the count
// is absent.
Json points_or_null(const std::optional<int32_t>& points) { return points ? Json(*points) : Json(nullptr); }

}  // namespace

// Maps each enumerator to its schema text. The return after the switch catches a value cast from
// an integer outside the enumeration, which reads as OTHERS.
std::string_view card_type_name(CardType type) {
    switch (type) {
        case CardType::MasterCard: return "MASTER_CARD";
        case CardType::Visa: return "VISA";
        case CardType::Rupay: return "RUPAY";
        case CardType::Others: return "OTHERS";
    }
    return "OTHERS";
}

Json CcCard::to_json() const {
    // cardType, primary and maskedCardNumber are always written. primary is YES only for
    // CardRole::Primary, so an add-on card reads NO.
    Json object{
        {"cardType", card_type_name(card_type)},
        {"primary", primary == CardRole::Primary ? "YES" : "NO"},
        {"maskedCardNumber", masked_card_number},
    };
    put_if(object, "issuedDate", issued_date);
    return object;
}

Json CcCards::to_json() const { return Json{{"card", list_json(card)}}; }

Json CcHolder::to_json() const {
    Json object{{"name", name}};
    put_if(object, "dob", dob);
    put_if(object, "mobile", mobile);
    // The nominee is written as text from holding_nominee_name, not as the raw enumerator.
    if (nominee) object["nominee"] = holding_nominee_name(*nominee);
    put_if(object, "landline", landline);
    put_if(object, "address", address);
    put_if(object, "email", email);
    put_if(object, "pan", pan);
    put_if(object, "ckycCompliance", ckyc_compliance);
    if (cards) object["cards"] = cards->to_json();
    return object;
}

Json CcHolders::to_json() const { return Json{{"holder", list_json(holder)}}; }

Json CcProfile::to_json() const { return Json{{"holders", holders.to_json()}}; }

// All four buckets are always written as doubles, with no key left out.
Json PastDues::to_json() const {
    return Json{
        {"overlimit", overlimit.to_double()},
        {"threeMonths", three_months.to_double()},
        {"twoMonths", two_months.to_double()},
        {"oneMonth", one_month.to_double()},
    };
}

Json RewardPointsSummary::to_json() const {
    // All eight keys are always present, and the two expiring counts are written as null when
    // absent. Only earnedUnaccounted is dropped when missing.
    Json object{
        {"openingBalance", opening_balance},
        {"earned", earned},
        {"disbursed", disbursed},
        {"adjustedLapsed", adjusted_lapsed},
        {"closingBalance", closing_balance},
        {"expiringIn30Days", points_or_null(expiring_in_30_days)},
        {"expiringIn60Days", points_or_null(expiring_in_60_days)},
        {"defaultRewards", default_rewards},
    };
    put_if(object, "earnedUnaccounted", earned_unaccounted);
    return object;
}

Json RewardProgram::to_json() const { return Json{{"program", program}, {"bonusPoints", bonus_points}}; }

// Both breakdowns and rewardPrograms are always written, even when empty, so readers can rely on
// those three keys.
Json CcKavloSummary::to_json() const {
    Json object{
        {"ownerCreditBreakdown", breakdown_json(owner_credit_breakdown)},
        {"ownerDebitBreakdown", breakdown_json(owner_debit_breakdown)},
        {"rewardPrograms", list_json(reward_programs)},
    };
    put_if(object, "cardProduct", card_product);
    put_if(object, "openingBalance", opening_balance);
    put_if(object, "paymentCredit", payment_credit);
    put_if(object, "purchasesDebits", purchases_debits);
    if (past_dues) object["pastDues"] = past_dues->to_json();
    if (reward_points_summary) object["rewardPointsSummary"] = reward_points_summary->to_json();
    return object;
}

// Starts from an empty object, so a summary with every field absent still renders as {} instead of
// null.
Json CcSummary::to_json() const {
    Json object = Json::object();
    put_if(object, "currentDue", current_due);
    put_if(object, "lastStatementDate", last_statement_date);
    put_if(object, "dueDate", due_date);
    put_if(object, "previousDueAmount", previous_due_amount);
    put_if(object, "totalDueAmount", total_due_amount);
    put_if(object, "minDueAmount", min_due_amount);
    put_if(object, "creditLimit", credit_limit);
    put_if(object, "cashLimit", cash_limit);
    put_if(object, "availableCredit", available_credit);
    put_if(object, "loyaltyPoints", loyalty_points);
    put_if(object, "financeCharges", finance_charges);
    if (kavlo) object["kavlo"] = kavlo->to_json();
    return object;
}

Json CcKavloTransaction::to_json() const {
    Json object = Json::object();
    put_if(object, "owner", owner);
    put_if(object, "rewardPoints", reward_points);
    return object;
}

Json CcTransaction::to_json() const {
    Json object{
        {"txnType", transaction_type_name(txn_type)},
        {"amount", amount.to_double()},
        {"narration", narration},
    };
    put_if(object, "txnId", txn_id);
    // The instant goes through format_date_time, while valueDate and statementDate are dates that
    // put_if writes as %Y-%m-%d text.
    if (txn_date) object["txnDate"] = format_date_time(*txn_date);
    put_if(object, "valueDate", value_date);
    put_if(object, "statementDate", statement_date);
    put_if(object, "mcc", mcc);
    put_if(object, "maskedCardNumber", masked_card_number);
    if (kavlo) object["kavlo"] = kavlo->to_json();
    return object;
}

Json CcKavloTransactions::to_json() const {
    Json object = Json::object();
    put_if(object, "startDateDerived", start_date_derived);
    put_if(object, "endDateDerived", end_date_derived);
    return object;
}

Json CcTransactions::to_json() const {
    Json object{{"transaction", list_json(transaction)}};
    put_if(object, "startDate", start_date);
    put_if(object, "endDate", end_date);
    if (kavlo) object["kavlo"] = kavlo->to_json();
    return object;
}

Json KavloCreditCardAccount::to_json() const {
    Json object = Json::object();
    put_if(object, "institutionName", institution_name);
    put_if(object, "aan", aan);
    common.write_to(object);
    return object;
}

// type, version and maskedAccNumber are always written, with version widened from float to double
// for the JSON number.
Json CreditCardAccount::to_json() const {
    Json object{
        {"type", type},
        {"version", static_cast<double>(version)},
        {"maskedAccNumber", masked_acc_number},
    };
    put_if(object, "linkedAccRef", linked_acc_ref);
    if (profile) object["profile"] = profile->to_json();
    if (summary) object["summary"] = summary->to_json();
    if (transactions) object["transactions"] = transactions->to_json();
    if (kavlo) object["kavlo"] = kavlo->to_json();
    return object;
}

// Returns null when the account carries no kavlo block, so callers must check before reading. It
// never creates one.
const KavloRecordCommon* CreditCardAccount::kavlo_common() const { return kavlo ? &kavlo->common : nullptr; }

// Creates an empty kavlo block on first use. A caller that only writes record data therefore still
// gets a kavlo key from to_json afterwards.
KavloRecordCommon& CreditCardAccount::ensure_kavlo_common() {
    if (!kavlo) kavlo.emplace();
    return kavlo->common;
}

void sort_by_txn_date(std::vector<CcTransaction>& transactions) {
    // For two undated entries both tests return false, so they count as equal and stable_sort
    // keeps their read order. An undated a against a dated b is always less, which puts every
    // undated transaction first.
    std::stable_sort(transactions.begin(), transactions.end(), [](const CcTransaction& a, const CcTransaction& b) {
        if (!b.txn_date) return false;
        if (!a.txn_date) return true;
        return *a.txn_date < *b.txn_date;
    });
}

}  // namespace kavlo
