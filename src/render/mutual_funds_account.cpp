/*
 * Renders the mutual-funds account model block by block. Each write opens one object and writes
 * its fields in a fixed order, and a nested block reaches its own write overload through
 * Writer::field. Absent optional fields are left out, enumerations become text through a naming
 * function, and the kavlo records appear only in the kavlo schema. The account-level write passes
 * its own version and linkedAccRef fields to write_account as a callback, next to the account
 * type.
 */
#include "render/blocks.h"
#include "render/models.h"

namespace kavlo::render {

void write(Writer& w, const MfHolder& block) {
    w.object([&] {
        // write_person writes its keys into the object opened above, so they sit beside nominee
        // and dematId rather than in an object of their own.
        write_person(w, block);
        // Passing a namer selects the enumeration overload, which writes the text
        // mf_holding_nominee_name returns through sink().symbol.
        w.field("nominee", block.nominee, mf_holding_nominee_name);
        w.field("dematId", block.demat_id);
    });
}

void write(Writer& w, const MfHolders& block) {
    w.object([&] {
        w.field("type", block.type, mf_holding_type_name);
        // holder goes through Writer::value, so a block, or a list of blocks, renders through the
        // write overloads declared in models.h.
        w.field("holder", block.holder);
    });
}

void write(Writer& w, const MfProfile& block) {
    w.object([&] { w.field("holders", block.holders); });
}

void write(Writer& w, const KavloMutualFundsHolding& block) {
    w.object([&] {
        w.field("schemeName", block.scheme_name);
        w.field("totalInvested", block.total_invested);
        w.field("currentValue", block.current_value);
        w.field("unrealizedPl", block.unrealized_pl);
        w.field("periodBuyUnits", block.period_buy_units);
        w.field("periodSellUnits", block.period_sell_units);
        w.field("periodBuyCount", block.period_buy_count);
        w.field("periodSellCount", block.period_sell_count);
        w.field("openingBalance", block.opening_balance);
        w.field("navDate", block.nav_date);
        w.field("nominees", block.nominees);
        w.field("advisor", block.advisor);
        w.field("kyc", block.kyc);
        w.field("panKyc", block.pan_kyc);
    });
}

void write(Writer& w, const MfHolding& block) {
    w.object([&] {
        w.field("amc", block.amc);
        w.field("registrar", block.registrar);
        w.field("schemeCode", block.scheme_code);
        w.field("isin", block.isin);
        w.field("ucc", block.ucc);
        w.field("amfiCode", block.amfi_code);
        w.field("folioNo", block.folio_no);
        w.field("dividendType", block.dividend_type);
        w.field("fatcaStatus", block.fatca_status);
        // The holding and the transaction both name their mode with mf_holding_mode_name.
        w.field("mode", block.mode, mf_holding_mode_name);
        w.field("units", block.units);
        w.field("closingUnits", block.closing_units);
        w.field("lienUnits", block.lien_units);
        w.field("rate", block.rate);
        w.field("nav", block.nav);
        w.field("lockingUnits", block.locking_units);
        // kavlo_field writes nothing in the rebit schema, and nothing when the record is absent.
        w.kavlo_field(block.kavlo);
    });
}

void write(Writer& w, const MfSummary& block) {
    w.object([&] {
        w.field("investmentValue", block.investment_value);
        w.field("currentValue", block.current_value);
        // The ReBIT shape nests the list as investment.holdings.holding.
        w.sink().key("investment");
        w.object([&] {
            w.sink().key("holdings");
            // holdings is written under "holding" inside the two wrappers, so its path is
            // investment.holdings.holding.
            w.object([&] { w.field("holding", block.holdings); });
        });
    });
}

void write(Writer& w, const KavloMutualFundsTransaction& block) {
    w.object([&] {
        w.field("units", block.units);
        w.field("fees", block.fees);
        w.field("transactionDateTime", block.transaction_date_time);
        // The kavlo transaction record names its category with transaction_category_name.
        w.field("transactionCategory", block.transaction_category, transaction_category_name);
        w.field("dividendRate", block.dividend_rate);
        w.field("folioNo", block.folio_no);
    });
}

void write(Writer& w, const MfTransaction& block) {
    w.object([&] {
        w.field("txnId", block.txn_id);
        w.field("amc", block.amc);
        w.field("registrar", block.registrar);
        w.field("schemeCode", block.scheme_code);
        w.field("schemePlan", block.scheme_plan, scheme_plan_name);
        w.field("isin", block.isin);
        w.field("amfiCode", block.amfi_code);
        w.field("fundType", block.fund_type, fund_type_name);
        w.field("schemeOption", block.scheme_option, scheme_option_name);
        w.field("schemeTypes", block.scheme_types, scheme_types_name);
        w.field("schemeCategory", block.scheme_category, scheme_category_name);
        w.field("ucc", block.ucc);
        w.field("amount", block.amount);
        w.field("closingUnits", block.closing_units);
        w.field("lienUnits", block.lien_units);
        w.field("nav", block.nav);
        w.field("navDate", block.nav_date);
        w.field("type", block.type, mf_transaction_type_name);
        w.field("orderDate", block.order_date);
        w.field("executionDate", block.execution_date);
        w.field("lockInFlag", block.lock_in_flag);
        w.field("lockInDays", block.lock_in_days);
        w.field("mode", block.mode, mf_holding_mode_name);
        w.field("narration", block.narration);
        w.kavlo_field(block.kavlo);
    });
}

void write(Writer& w, const MfTransactions& block) {
    // Mutual-funds transactions add no fields of their own to what write_transactions writes,
    // hence the empty callback.
    write_transactions(w, block, [] {});
}

void write(Writer& w, const KavloMutualFundsAccount& block) {
    // All of this record's content comes from write_record_common, written into a single object.
    w.object([&] { write_record_common(w, block.common); });
}

void write(Writer& w, const MutualFundsAccount& account) {
    // The lambda runs inside write_account and supplies the two fields specific to mutual-funds
    // accounts.
    write_account(w, account, account.type, [&] {
        w.field("version", account.version);
        w.field("linkedAccRef", account.linked_acc_ref);
    });
}

}  // namespace kavlo::render
