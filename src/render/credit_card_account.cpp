/*
 * Writes a credit card account as nested objects, one write overload for each block. The outer
 * write hands the account to write_account, which puts the date-only markers in force and writes
 * profile, summary and transactions; the holders, cards and card entries are written inside the
 * profile. Enumerated values are written as names through the *_name functions passed to field. A
 * few optional values go through field_or_null instead of field.
 */
#include "render/blocks.h"
#include "render/models.h"

namespace kavlo::render {

namespace {

// Owner name to that owner's total.
void write_breakdown(Writer& w, std::string_view key, const OwnerBreakdown& breakdown) {
    // The key goes straight to the sink, because the object's keys are owner names from the data
    // rather than fixed field names.
    w.sink().key(key);
    w.object([&] {
        // Writes one field per owner in the breakdown's own iteration order; an empty breakdown
        // gives an empty object.
        for (const auto& [owner, total] : breakdown) w.field(owner, total);
    });
}

}  // namespace

void write(Writer& w, const CcCard& block) {
    w.object([&] {
        w.field("cardType", block.card_type, card_type_name);
        // Only CardRole::Primary becomes YES; any other role is written as NO.
        w.field("primary", std::string_view(block.primary == CardRole::Primary ? "YES" : "NO"));
        w.field("issuedDate", block.issued_date);
        w.field("maskedCardNumber", block.masked_card_number);
    });
}

void write(Writer& w, const CcCards& block) {
    w.object([&] { w.field("card", block.card); });
}

void write(Writer& w, const CcHolder& block) {
    w.object([&] {
        write_person(w, block);
        w.field("nominee", block.nominee, holding_nominee_name);
        w.field("cards", block.cards);
    });
}

void write(Writer& w, const CcHolders& block) {
    w.object([&] { w.field("holder", block.holder); });
}

void write(Writer& w, const CcProfile& block) {
    w.object([&] { w.field("holders", block.holders); });
}

void write(Writer& w, const PastDues& block) {
    w.object([&] {
        w.field("overlimit", block.overlimit);
        w.field("threeMonths", block.three_months);
        w.field("twoMonths", block.two_months);
        w.field("oneMonth", block.one_month);
    });
}

void write(Writer& w, const RewardPointsSummary& block) {
    w.object([&] {
        w.field("openingBalance", block.opening_balance);
        w.field("earned", block.earned);
        w.field("disbursed", block.disbursed);
        w.field("adjustedLapsed", block.adjusted_lapsed);
        w.field("closingBalance", block.closing_balance);
        // These two go through field_or_null, which takes the value or null, unlike the plain
        // field calls around them.
        w.field_or_null("expiringIn30Days", block.expiring_in_30_days);
        w.field_or_null("expiringIn60Days", block.expiring_in_60_days);
        w.field("defaultRewards", block.default_rewards);
        w.field("earnedUnaccounted", block.earned_unaccounted);
    });
}

void write(Writer& w, const RewardProgram& block) {
    w.object([&] {
        w.field("program", block.program);
        w.field("bonusPoints", block.bonus_points);
    });
}

void write(Writer& w, const CcKavloSummary& block) {
    w.object([&] {
        w.field("cardProduct", block.card_product);
        w.field("openingBalance", block.opening_balance);
        w.field("paymentCredit", block.payment_credit);
        w.field("purchasesDebits", block.purchases_debits);
        // Each breakdown becomes its own object keyed by owner name, one for credits and one for
        // debits.
        write_breakdown(w, "ownerCreditBreakdown", block.owner_credit_breakdown);
        write_breakdown(w, "ownerDebitBreakdown", block.owner_debit_breakdown);
        w.field("pastDues", block.past_dues);
        w.field("rewardPointsSummary", block.reward_points_summary);
        w.field("rewardPrograms", block.reward_programs);
    });
}

void write(Writer& w, const CcSummary& block) {
    w.object([&] {
        w.field("currentDue", block.current_due);
        w.field("lastStatementDate", block.last_statement_date);
        w.field("dueDate", block.due_date);
        w.field("previousDueAmount", block.previous_due_amount);
        w.field("totalDueAmount", block.total_due_amount);
        w.field("minDueAmount", block.min_due_amount);
        w.field("creditLimit", block.credit_limit);
        w.field("cashLimit", block.cash_limit);
        w.field("availableCredit", block.available_credit);
        w.field("loyaltyPoints", block.loyalty_points);
        w.field("financeCharges", block.finance_charges);
        // The summary's own kavlo record is written after all of its standard fields.
        w.kavlo_field(block.kavlo);
    });
}

void write(Writer& w, const CcKavloTransaction& block) {
    w.object([&] {
        w.field("owner", block.owner);
        w.field("rewardPoints", block.reward_points);
    });
}

void write(Writer& w, const CcTransaction& block) {
    w.object([&] {
        w.field("txnId", block.txn_id);
        w.field("txnType", block.txn_type, transaction_type_name);
        // Tagged TxnDate so the writer can match it against the date-only markers that
        // write_account puts in force.
        w.field("txnDate", block.txn_date, DateOnlyField::TxnDate);
        w.field("amount", block.amount);
        w.field("valueDate", block.value_date);
        w.field("narration", block.narration);
        w.field("statementDate", block.statement_date);
        w.field("mcc", block.mcc);
        w.field("maskedCardNumber", block.masked_card_number);
        w.kavlo_field(block.kavlo);
    });
}

void write(Writer& w, const CcKavloTransactions& block) {
    w.object([&] {
        w.field("startDateDerived", block.start_date_derived);
        w.field("endDateDerived", block.end_date_derived);
    });
}

void write(Writer& w, const CcTransactions& block) {
    // After the period and the list, the card transactions block adds only its kavlo record.
    write_transactions(w, block, [&] { w.kavlo_field(block.kavlo); });
}

void write(Writer& w, const KavloCreditCardAccount& block) {
    w.object([&] {
        w.field("institutionName", block.institution_name);
        w.field("aan", block.aan);
        // institutionName and aan come before the shared generated-date fields.
        write_record_common(w, block.common);
    });
}

void write(Writer& w, const CreditCardAccount& account) {
    // The card account's type is already text and is passed as is, whereas the deposit and equity
    // writers turn an enum into a name.
    write_account(w, account, account.type, [&] {
        // version is written as a double, whatever type it is stored as.
        w.field("version", static_cast<double>(account.version));
        w.field("linkedAccRef", account.linked_acc_ref);
    });
}

}  // namespace kavlo::render
