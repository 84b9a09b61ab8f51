// The equity account model the broker statement reader fills: the ReBIT equities shape (header,
// profile with holders, summary with holdings, transactions) plus the library's own records
// under "kavlo".
#pragma once

#include <cstdint>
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

// Declaration order here is the index into the name tables, so new enumerators must go where their
// text is added; this one renders "equities".
enum class EquityFiType { Equities };
using EquityHoldingNominee = HoldingNominee;
// Demat renders "DEMAT" and Physical "PHYSICAL".
enum class HoldingMode { Demat, Physical };
// Names the exchange: Bse, Nse and Others render "BSE", "NSE" and "OTHERS".
enum class TransactionsSymbol { Bse, Nse, Others };
// Rendered as "EQUITY", "EQUITY_DERIVATIVES" and "CURRENCY_DERIVATIVES", in this order.
enum class EquityCategory { Equity, EquityDerivatives, CurrencyDerivatives };
enum class InstrumentType { Options, Futures };
enum class OptionType { Call, Put };
// Seven values; the text table in equity_account.cpp lists them in the same order, ending with
// "OTHERS".
enum class EquityTransactionType { Buy, Sell, Bonus, Split, Dividend, Rights, Others };
// PreferedStock keeps the single R of its rendered text "PREFERED_STOCK".
enum class ShareHolderEquityType {
    CommonStock,
    PreferedStock,
    AdditionalPaidInCapital,
    ContributedSurplus,
    RetainedEarning,
    Others,
};

std::string_view equity_fi_type_name(EquityFiType t);
std::string_view holding_mode_name(HoldingMode m);
std::string_view transactions_symbol_name(TransactionsSymbol s);
std::string_view equity_category_name(EquityCategory c);
std::string_view instrument_type_name(InstrumentType t);
std::string_view option_type_name(OptionType t);
std::string_view equity_transaction_type_name(EquityTransactionType t);
std::string_view share_holder_equity_type_name(ShareHolderEquityType t);

// An empty placeholder block; renders as {}.
struct KavloEquitySummary {};

struct EquityHolder : PersonDetails {
    std::optional<EquityHoldingNominee> nominee;
    std::optional<std::string> demat_id;
    // Holds no data; when present it renders as an empty object.
    std::optional<KavloEquitySummary> kavlo;
};

struct EquityHolders {
    std::vector<EquityHolder> holder;
};

struct EquityProfile {
    EquityHolders holders;
};

// The holding's movement over the statement period.
struct KavloEquityHolding {
    std::optional<Decimal> opening_balance;
    std::optional<Decimal> closing_balance;
    std::optional<Decimal> period_invested_value;
    std::optional<Decimal> period_realized_value;
    std::optional<Decimal> period_buy_units;
    std::optional<Decimal> period_sell_units;
    // Counts of buy and sell records in the period, kept beside the unit totals above.
    std::optional<uint32_t> period_buy_count;
    std::optional<uint32_t> period_sell_count;
};

// One security held at the end of the period.
struct EquityHolding {
    std::string issuer_name;
    // An empty ISIN is still written, as an empty string, rather than left out.
    std::string isin;  // empty when unknown, still written
    Decimal units;
    std::optional<DateTime> investment_date_time;
    std::optional<Decimal> rate;  // average cost per unit
    std::optional<Decimal> last_traded_price;
    std::optional<std::string> description;
    std::optional<KavloEquityHolding> kavlo;
};

struct EquityHoldings {
    // Left empty when the holding mode is not known.
    std::optional<HoldingMode> type;
    std::vector<EquityHolding> holding;
};

struct EquityInvestment {
    EquityHoldings holdings;
};

struct EquitySummary {
    EquityInvestment investment;
    Decimal investment_value;  // the cost of the holdings
    Decimal current_value;     // their market value
    std::optional<KavloEquitySummary> kavlo;
};

struct EquityTransaction {
    // Always written; every other identifier on the transaction is optional.
    std::string txn_id;
    std::optional<std::string> order_id;
    std::optional<std::string> trade_id;
    std::optional<std::string> company_name;
    std::optional<std::string> symbol;
    std::optional<DateTime> transaction_date_time;
    std::optional<TransactionsSymbol> exchange;
    std::optional<std::string> isin;
    std::optional<EquityCategory> equity_category;
    std::optional<InstrumentType> instrument_type;
    std::optional<OptionType> option_type;
    std::optional<Decimal> strike_price;
    std::optional<std::string> narration;
    std::optional<Decimal> rate;
    std::optional<Decimal> total_charge;
    std::optional<Decimal> trade_value;
    // A transaction defaults to Buy unless the reader sets another type.
    EquityTransactionType type = EquityTransactionType::Buy;
    std::optional<ShareHolderEquityType> share_holder_equity_type;
    Decimal units;  // never negative; the direction is `type`
    std::optional<Decimal> other_charges;
};

struct EquityTransactions {
    std::optional<Date> start_date;
    std::optional<Date> end_date;
    std::vector<EquityTransaction> transaction;
    std::optional<KavloEquitySummary> kavlo;
};

struct KavloEquityAccount {
    std::optional<std::string> institution_name;
    KavloRecordCommon common;
};

struct EquityAccount {
    // The one value renders "equities" through equity_fi_type_name.
    EquityFiType type = EquityFiType::Equities;
    std::string masked_acc_number;
    float version = 1.1f;  // stored single precision; renders widened (1.100000023841858)
    std::optional<std::string> linked_acc_ref;
    std::optional<EquityProfile> profile;
    std::optional<EquitySummary> summary;
    std::optional<EquityTransactions> transactions;
    // The library's own record for the account, apart from the ReBIT fields above.
    std::optional<KavloEquityAccount> kavlo;
};

}  // namespace kavlo
