// The renderers of every model block, one `write` per block, found by the writer's lookup.
#pragma once

#include "model/credit_card_account.h"
#include "model/deposit_account.h"
#include "model/equity_account.h"
#include "model/mutual_funds_account.h"
#include "model/rate_sheet.h"
#include "render/writer.h"

namespace kavlo::render {

// These declarations let Writer::value find a block's renderer through the WritableBlock concept.
// A field holding one of these blocks, or an optional or vector of them, is therefore written as a
// nested object. A block type with no overload declared here fails that concept and matches no
// value overload.
void write(Writer& w, const KavloHolder& block);
void write(Writer& w, const Holder& block);
void write(Writer& w, const Holders& block);
void write(Writer& w, const Profile& block);
void write(Writer& w, const Pending& block);
void write(Writer& w, const KavloSummary& block);
void write(Writer& w, const Summary& block);
void write(Writer& w, const KavloTransaction& block);
void write(Writer& w, const Transaction& block);
void write(Writer& w, const KavloTransactions& block);
void write(Writer& w, const Transactions& block);
void write(Writer& w, const KavloDepositAccount& block);
// write_statement reaches the whole-account overloads through std::visit over the parsed value.
// Each alternative of that variant needs an overload in this header for the visit to compile.
void write(Writer& w, const DepositAccount& account);

// These are the credit-card blocks. The Cc prefix keeps their overloads apart from the
// deposit-account blocks above.
void write(Writer& w, const CcCard& block);
void write(Writer& w, const CcCards& block);
void write(Writer& w, const CcHolder& block);
void write(Writer& w, const CcHolders& block);
void write(Writer& w, const CcProfile& block);
void write(Writer& w, const PastDues& block);
void write(Writer& w, const RewardPointsSummary& block);
void write(Writer& w, const RewardProgram& block);
void write(Writer& w, const CcKavloSummary& block);
void write(Writer& w, const CcSummary& block);
void write(Writer& w, const CcKavloTransaction& block);
void write(Writer& w, const CcTransaction& block);
void write(Writer& w, const CcKavloTransactions& block);
void write(Writer& w, const CcTransactions& block);
void write(Writer& w, const KavloCreditCardAccount& block);
void write(Writer& w, const CreditCardAccount& account);

// These are the mutual-funds blocks, which are defined in mutual_funds_account.cpp.
void write(Writer& w, const MfHolder& block);
void write(Writer& w, const MfHolders& block);
void write(Writer& w, const MfProfile& block);
void write(Writer& w, const KavloMutualFundsHolding& block);
void write(Writer& w, const MfHolding& block);
void write(Writer& w, const MfSummary& block);
void write(Writer& w, const KavloMutualFundsTransaction& block);
void write(Writer& w, const MfTransaction& block);
void write(Writer& w, const MfTransactions& block);
void write(Writer& w, const KavloMutualFundsAccount& block);
void write(Writer& w, const MutualFundsAccount& account);

// These are the equity blocks. EquityAccount is the overload write_statement visits for an equity
// model.
void write(Writer& w, const KavloEquitySummary& block);
void write(Writer& w, const EquityHolder& block);
void write(Writer& w, const EquityHolders& block);
void write(Writer& w, const EquityProfile& block);
void write(Writer& w, const KavloEquityHolding& block);
void write(Writer& w, const EquityHolding& block);
void write(Writer& w, const EquityHoldings& block);
void write(Writer& w, const EquityInvestment& block);
void write(Writer& w, const EquitySummary& block);
void write(Writer& w, const EquityTransaction& block);
void write(Writer& w, const EquityTransactions& block);
void write(Writer& w, const KavloEquityAccount& block);
void write(Writer& w, const EquityAccount& account);

// write_statement reaches the RateSheet overload only in the kavlo schema, because it refuses a
// rate sheet in the rebit schema before writing anything.
void write(Writer& w, const CurrencyRates& block);
void write(Writer& w, const RateSheet& sheet);

}  // namespace kavlo::render
