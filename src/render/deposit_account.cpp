/*
 * Writes a deposit account block by block in the same shape as the other account models. This
 * covers a profile of holders, a summary with its pending amounts and the account's facts, and a
 * transactions block. Each block carries its own kavlo record where the model has one. Enumerated
 * fields are written by name through the *_name functions, and the outer account goes through
 * write_account.
 */
#include "render/blocks.h"
#include "render/models.h"

namespace kavlo::render {

void write(Writer& w, const KavloHolder& block) {
    w.object([&] { w.field("customerId", block.customer_id); });
}

void write(Writer& w, const Holder& block) {
    w.object([&] {
        // The shared personal fields come first, then the nominee by name, then the holder's kavlo
        // record.
        write_person(w, block);
        w.field("nominee", block.nominee, holding_nominee_name);
        w.kavlo_field(block.kavlo);
    });
}

void write(Writer& w, const Holders& block) {
    w.object([&] {
        // The holders' type is an enumeration, written as its name.
        w.field("type", block.type, holders_type_name);
        w.field("holder", block.holder);
    });
}

void write(Writer& w, const Profile& block) {
    w.object([&] { w.field("holders", block.holders); });
}

void write(Writer& w, const Pending& block) {
    w.object([&] {
        w.field("transactionType", block.transaction_type, transaction_type_name);
        w.field("amount", block.amount);
    });
}

void write(Writer& w, const KavloSummary& block) {
    w.object([&] {
        w.field("openingBalance", block.opening_balance);
        w.field("accountProduct", block.account_product);
    });
}

void write(Writer& w, const Summary& block) {
    w.object([&] {
        w.field("pending", block.pending);
        w.field("currentBalance", block.current_balance);
        w.field("currency", block.currency);
        w.field("exchgeRate", block.exchge_rate);
        w.field("balanceDateTime", block.balance_date_time);
        // This type key holds the account type named by account_type_name; it is separate from the
        // outer type that write_account writes.
        w.field("type", block.type, account_type_name);
        w.field("branch", block.branch);
        w.field("facility", block.facility, summary_facility_name);
        w.field("ifscCode", block.ifsc_code);
        w.field("micrCode", block.micr_code);
        w.field("openingDate", block.opening_date);
        w.field("currentOdLimit", block.current_od_limit);
        w.field("drawingLimit", block.drawing_limit);
        w.field("status", block.status, status_types_name);
        w.kavlo_field(block.kavlo);
    });
}

void write(Writer& w, const KavloTransaction& block) {
    w.object([&] { w.field("reversal", block.reversal); });
}

void write(Writer& w, const Transaction& block) {
    w.object([&] {
        w.field("type", block.type, transaction_type_name);
        w.field("mode", block.mode, transaction_mode_name);
        w.field("amount", block.amount);
        w.field("currentBalance", block.current_balance);
        // Tagged TransactionTimestamp so the writer can match it against the date-only markers in
        // force for this account.
        w.field("transactionTimestamp", block.transaction_timestamp, DateOnlyField::TransactionTimestamp);
        w.field("valueDate", block.value_date);
        w.field("txnId", block.txn_id);
        w.field("narration", block.narration);
        w.field("reference", block.reference);
        w.kavlo_field(block.kavlo);
    });
}

void write(Writer& w, const KavloTransactions& block) {
    // The transactions block's kavlo record holds only the reordered flag.
    w.object([&] { w.field("reordered", block.reordered); });
}

void write(Writer& w, const Transactions& block) {
    write_transactions(w, block, [&] { w.kavlo_field(block.kavlo); });
}

void write(Writer& w, const KavloDepositAccount& block) {
    w.object([&] {
        w.field("institutionName", block.institution_name);
        write_record_common(w, block.common);
    });
}

void write(Writer& w, const DepositAccount& account) {
    // The account type is an enum here, so it is turned into its name before write_account writes
    // it under type.
    write_account(w, account, fi_type_name(account.type), [&] {
        w.field("version", static_cast<double>(account.version));
        w.field("linkedAccRef", account.linked_acc_ref);
    });
}

}  // namespace kavlo::render
