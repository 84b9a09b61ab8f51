/*
 * Renders an equity account as nested JSON. EquityAccount::to_json writes its fixed fields and
 * calls the to_json of each present block, which in turn renders holders, holdings and
 * transactions. Enumerations become schema text by indexing fixed name tables with the
 * enumerator's integer value, so each table must list its names in the enumeration's declaration
 * order. Decimal amounts become doubles, dates and instants become text, and optional fields are
 * left out when absent. The kavlo block carries the record data shared with other account kinds
 * and is created on demand.
 */
#include "models/equity_account.h"

#include <array>

#include "models/json_fields.h"

namespace kavlo {

namespace {

// The text of an enumeration value, from a table in declaration order.
template <typename Enum, size_t N>
std::string_view name_in(const std::array<std::string_view, N>& names, Enum value) {
    // The enumerator's underlying integer is the table index, so the table order must match the
    // declaration order.
    const auto index = static_cast<size_t>(value);
    // Out-of-range values fall back to the first name rather than reading past the table. For
    // example, index 5 into kExchanges returns BSE.
    return index < N ? names[index] : names[0];
}

// One entry, so every EquityFiType value reads as equities.
constexpr std::array<std::string_view, 1> kFiTypes{"equities"};
constexpr std::array<std::string_view, 2> kHoldingModes{"DEMAT", "PHYSICAL"};
constexpr std::array<std::string_view, 3> kExchanges{"BSE", "NSE", "OTHERS"};
constexpr std::array<std::string_view, 3> kCategories{"EQUITY", "EQUITY_DERIVATIVES", "CURRENCY_DERIVATIVES"};
constexpr std::array<std::string_view, 2> kInstrumentTypes{"OPTIONS", "FUTURES"};
constexpr std::array<std::string_view, 2> kOptionTypes{"CALL", "PUT"};
constexpr std::array<std::string_view, 7> kTransactionTypes{"BUY",      "SELL",   "BONUS", "SPLIT",
                                                            "DIVIDEND", "RIGHTS", "OTHERS"};
// "PREFERED_STOCK" is spelled with one R in the schema callers know.
constexpr std::array<std::string_view, 6> kShareHolderTypes{"COMMON_STOCK",        "PREFERED_STOCK",
                                                            "ADDITIONAL_PAID_IN_CAPITAL", "CONTRIBUTED_SURPLUS",
                                                            "RETAINED_EARNING",    "OTHERS"};

using fields::put_if;

// Copies the view into a std::string so the JSON value holds its own text.
void put_text(Json& object, const char* key, std::string_view text) { object[key] = std::string(text); }

}  // namespace

std::string_view equity_fi_type_name(EquityFiType t) { return name_in(kFiTypes, t); }
std::string_view holding_mode_name(HoldingMode m) { return name_in(kHoldingModes, m); }
std::string_view transactions_symbol_name(TransactionsSymbol s) { return name_in(kExchanges, s); }
std::string_view equity_category_name(EquityCategory c) { return name_in(kCategories, c); }
std::string_view instrument_type_name(InstrumentType t) { return name_in(kInstrumentTypes, t); }
std::string_view option_type_name(OptionType t) { return name_in(kOptionTypes, t); }
std::string_view equity_transaction_type_name(EquityTransactionType t) { return name_in(kTransactionTypes, t); }
std::string_view share_holder_equity_type_name(ShareHolderEquityType t) { return name_in(kShareHolderTypes, t); }

// Has no fields to write, so it always renders as an empty object.
Json KavloEquitySummary::to_json() const { return Json::object(); }

Json EquityHolder::to_json() const {
    Json j = Json::object();
    j["name"] = name;
    // dob is formatted with format_date here rather than through put_if, which gives the same date
    // text.
    if (dob) j["dob"] = format_date(*dob);
    put_if(j, "mobile", mobile);
    if (nominee) put_text(j, "nominee", holding_nominee_name(*nominee));
    put_if(j, "dematId", demat_id);
    put_if(j, "landline", landline);
    put_if(j, "address", address);
    put_if(j, "email", email);
    put_if(j, "pan", pan);
    put_if(j, "ckycCompliance", ckyc_compliance);
    if (kavlo) j["kavlo"] = kavlo->to_json();
    return j;
}

Json EquityHolders::to_json() const {
    Json list = Json::array();
    for (const EquityHolder& h : holder) list.push_back(h.to_json());
    return Json{{"holder", std::move(list)}};
}

Json EquityProfile::to_json() const { return Json{{"holders", holders.to_json()}}; }

Json KavloEquityHolding::to_json() const {
    Json j = Json::object();
    put_if(j, "openingBalance", opening_balance);
    put_if(j, "closingBalance", closing_balance);
    put_if(j, "periodInvestedValue", period_invested_value);
    put_if(j, "periodRealizedValue", period_realized_value);
    put_if(j, "periodBuyUnits", period_buy_units);
    put_if(j, "periodSellUnits", period_sell_units);
    put_if(j, "periodBuyCount", period_buy_count);
    put_if(j, "periodSellCount", period_sell_count);
    return j;
}

Json EquityHolding::to_json() const {
    Json j = Json::object();
    j["issuerName"] = issuer_name;
    j["isin"] = isin;
    // issuerName, isin and units are always written, with units as a double.
    j["units"] = units.to_double();
    if (investment_date_time) j["investmentDateTime"] = format_date_time(*investment_date_time);
    put_if(j, "rate", rate);
    put_if(j, "lastTradedPrice", last_traded_price);
    put_if(j, "description", description);
    if (kavlo) j["kavlo"] = kavlo->to_json();
    return j;
}

Json EquityHoldings::to_json() const {
    Json list = Json::array();
    for (const EquityHolding& h : holding) list.push_back(h.to_json());
    Json j{{"holding", std::move(list)}};
    // The holding mode is written only when known, after the holding list.
    if (type) put_text(j, "type", holding_mode_name(*type));
    return j;
}

Json EquityInvestment::to_json() const { return Json{{"holdings", holdings.to_json()}}; }

Json EquitySummary::to_json() const {
    Json j = Json::object();
    // investment, investmentValue and currentValue are always written. kavlo is written only when
    // present, and then as {}.
    j["investment"] = investment.to_json();
    j["investmentValue"] = investment_value.to_double();
    j["currentValue"] = current_value.to_double();
    if (kavlo) j["kavlo"] = kavlo->to_json();
    return j;
}

Json EquityTransaction::to_json() const {
    Json j = Json::object();
    // txnId, type and units are always written. type is the one required enumeration here; the
    // others are optional.
    j["txnId"] = txn_id;
    put_if(j, "orderId", order_id);
    put_if(j, "tradeId", trade_id);
    put_if(j, "companyName", company_name);
    put_if(j, "symbol", symbol);
    if (transaction_date_time) j["transactionDateTime"] = format_date_time(*transaction_date_time);
    // Each optional enumeration is turned into its table name only when present.
    if (exchange) put_text(j, "exchange", transactions_symbol_name(*exchange));
    put_if(j, "isin", isin);
    if (equity_category) put_text(j, "equityCategory", equity_category_name(*equity_category));
    if (instrument_type) put_text(j, "instrumentType", instrument_type_name(*instrument_type));
    if (option_type) put_text(j, "optionType", option_type_name(*option_type));
    put_if(j, "strikePrice", strike_price);
    put_if(j, "narration", narration);
    put_if(j, "rate", rate);
    put_if(j, "totalCharge", total_charge);
    put_if(j, "tradeValue", trade_value);
    put_text(j, "type", equity_transaction_type_name(type));
    if (share_holder_equity_type)
        put_text(j, "shareHolderEquityType", share_holder_equity_type_name(*share_holder_equity_type));
    j["units"] = units.to_double();
    put_if(j, "otherCharges", other_charges);
    return j;
}

Json EquityTransactions::to_json() const {
    Json list = Json::array();
    for (const EquityTransaction& t : transaction) list.push_back(t.to_json());
    Json j{{"transaction", std::move(list)}};
    // startDate and endDate are written as %Y-%m-%d text, only when present.
    if (start_date) j["startDate"] = format_date(*start_date);
    if (end_date) j["endDate"] = format_date(*end_date);
    if (kavlo) j["kavlo"] = kavlo->to_json();
    return j;
}

Json KavloEquityAccount::to_json() const {
    Json j = Json::object();
    put_if(j, "institutionName", institution_name);
    common.write_to(j);
    return j;
}

// type, maskedAccNumber and version are always written. type goes through the one-entry table, so
// it is always equities.
Json EquityAccount::to_json() const {
    Json j = Json::object();
    put_text(j, "type", equity_fi_type_name(type));
    j["maskedAccNumber"] = masked_acc_number;
    j["version"] = static_cast<double>(version);
    put_if(j, "linkedAccRef", linked_acc_ref);
    if (profile) j["profile"] = profile->to_json();
    if (summary) j["summary"] = summary->to_json();
    if (transactions) j["transactions"] = transactions->to_json();
    if (kavlo) j["kavlo"] = kavlo->to_json();
    return j;
}

// Null when no kavlo block exists; nothing is created.
const KavloRecordCommon* EquityAccount::kavlo_common() const { return kavlo ? &kavlo->common : nullptr; }

// Creates the kavlo block on first use and returns its record data.
KavloRecordCommon& EquityAccount::ensure_kavlo_common() {
    if (!kavlo) kavlo.emplace();
    return kavlo->common;
}

}  // namespace kavlo
