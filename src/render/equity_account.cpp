/*
 * Writes an equity account through the Writer. It covers holders with their demat identifiers, a
 * summary whose investment holds holdings groups of individual holdings, and transactions with
 * their trade details. Enumerations are written by name through the matching *_name functions. The
 * outer account goes through write_account, which puts its date-only markers in force for every
 * nested block.
 */
#include "render/blocks.h"
#include "render/models.h"

namespace kavlo::render {

// The equity summary's kavlo record has no fields, so it is always written as an empty object.
void write(Writer& w, const KavloEquitySummary&) {
    w.object([] {});
}

void write(Writer& w, const EquityHolder& block) {
    w.object([&] {
        write_person(w, block);
        w.field("nominee", block.nominee, holding_nominee_name);
        w.field("dematId", block.demat_id);
        w.kavlo_field(block.kavlo);
    });
}

void write(Writer& w, const EquityHolders& block) {
    w.object([&] { w.field("holder", block.holder); });
}

void write(Writer& w, const EquityProfile& block) {
    w.object([&] { w.field("holders", block.holders); });
}

// The per-holding kavlo record writes period figures: balances at both ends, invested and realized
// values, and buy and sell units and counts.
void write(Writer& w, const KavloEquityHolding& block) {
    w.object([&] {
        w.field("openingBalance", block.opening_balance);
        w.field("closingBalance", block.closing_balance);
        w.field("periodInvestedValue", block.period_invested_value);
        w.field("periodRealizedValue", block.period_realized_value);
        w.field("periodBuyUnits", block.period_buy_units);
        w.field("periodSellUnits", block.period_sell_units);
        w.field("periodBuyCount", block.period_buy_count);
        w.field("periodSellCount", block.period_sell_count);
    });
}

void write(Writer& w, const EquityHolding& block) {
    w.object([&] {
        w.field("issuerName", block.issuer_name);
        w.field("isin", block.isin);
        w.field("units", block.units);
        w.field("investmentDateTime", block.investment_date_time);
        w.field("rate", block.rate);
        w.field("lastTradedPrice", block.last_traded_price);
        w.field("description", block.description);
        w.kavlo_field(block.kavlo);
    });
}

void write(Writer& w, const EquityHoldings& block) {
    w.object([&] {
        // Each holdings group writes its holding mode by name beside its list of holdings.
        w.field("type", block.type, holding_mode_name);
        w.field("holding", block.holding);
    });
}

void write(Writer& w, const EquityInvestment& block) {
    w.object([&] { w.field("holdings", block.holdings); });
}

void write(Writer& w, const EquitySummary& block) {
    w.object([&] {
        w.field("investment", block.investment);
        w.field("investmentValue", block.investment_value);
        w.field("currentValue", block.current_value);
        // The summary's kavlo record comes last and is always an empty object.
        w.kavlo_field(block.kavlo);
    });
}

// Unlike the card and deposit transaction writers in this document, this one writes no kavlo
// record.
void write(Writer& w, const EquityTransaction& block) {
    w.object([&] {
        w.field("txnId", block.txn_id);
        w.field("orderId", block.order_id);
        w.field("tradeId", block.trade_id);
        w.field("companyName", block.company_name);
        w.field("symbol", block.symbol);
        // Tagged TransactionDateTime so the writer can match it against the account's date-only
        // markers.
        w.field("transactionDateTime", block.transaction_date_time, DateOnlyField::TransactionDateTime);
        // The exchange is written through transactions_symbol_name.
        w.field("exchange", block.exchange, transactions_symbol_name);
        w.field("isin", block.isin);
        w.field("equityCategory", block.equity_category, equity_category_name);
        w.field("instrumentType", block.instrument_type, instrument_type_name);
        w.field("optionType", block.option_type, option_type_name);
        w.field("strikePrice", block.strike_price);
        w.field("narration", block.narration);
        w.field("rate", block.rate);
        w.field("totalCharge", block.total_charge);
        w.field("tradeValue", block.trade_value);
        w.field("type", block.type, equity_transaction_type_name);
        w.field("shareHolderEquityType", block.share_holder_equity_type, share_holder_equity_type_name);
        w.field("units", block.units);
        w.field("otherCharges", block.other_charges);
    });
}

void write(Writer& w, const EquityTransactions& block) {
    // After the period and the list, the equity transactions block adds only its kavlo record.
    write_transactions(w, block, [&] { w.kavlo_field(block.kavlo); });
}

void write(Writer& w, const KavloEquityAccount& block) {
    w.object([&] {
        w.field("institutionName", block.institution_name);
        write_record_common(w, block.common);
    });
}

void write(Writer& w, const EquityAccount& account) {
    // The equity account's type is an enum, turned into its name by equity_fi_type_name.
    write_account(w, account, equity_fi_type_name(account.type), [&] {
        w.field("version", static_cast<double>(account.version));
        w.field("linkedAccRef", account.linked_acc_ref);
    });
}

}  // namespace kavlo::render
