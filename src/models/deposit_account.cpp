/*
 * Renders a deposit account as nested JSON. DepositAccount::to_json writes its fixed fields and
 * hands each present block to put_if, whose block overload calls that block's own to_json, down to
 * holders and transactions. Enumerations become schema text through small naming functions,
 * Decimal amounts become doubles, and optional fields are left out when absent. The kavlo block
 * carries the record data shared with other account kinds and is created on demand.
 */
#include "models/deposit_account.h"
#include "models/json_fields.h"

namespace kavlo {

namespace {

using fields::put_if;

}  // namespace

// Ignores its argument: every FiType value is written as deposit.
std::string_view fi_type_name(FiType) { return "deposit"; }

// A two-way test, so any value other than Single reads as JOINT, including one cast from an
// out-of-range integer. The three functions below follow the same pattern, with SAVINGS, OD and
// ACTIVE as the tested case.
std::string_view holders_type_name(HoldersType t) { return t == HoldersType::Single ? "SINGLE" : "JOINT"; }

std::string_view account_type_name(AccountType t) { return t == AccountType::Savings ? "SAVINGS" : "CURRENT"; }

std::string_view summary_facility_name(SummaryFacility f) { return f == SummaryFacility::Od ? "OD" : "CC"; }

std::string_view status_types_name(StatusTypes s) { return s == StatusTypes::Active ? "ACTIVE" : "INACTIVE"; }

// The return after the switch turns a value outside the enumeration into OTHERS.
std::string_view transaction_mode_name(TransactionMode m) {
    switch (m) {
        case TransactionMode::Cash: return "CASH";
        case TransactionMode::Atm: return "ATM";
        case TransactionMode::Card: return "CARD";
        case TransactionMode::Upi: return "UPI";
        case TransactionMode::Ft: return "FT";
        case TransactionMode::Others: return "OTHERS";
    }
    return "OTHERS";
}

Json KavloHolder::to_json() const {
    Json o = Json::object();
    put_if(o, "customerId", customer_id);
    return o;
}

Json Holder::to_json() const {
    Json o = Json::object();
    o["name"] = name;
    put_if(o, "dob", dob);
    put_if(o, "mobile", mobile);
    if (nominee) o["nominee"] = holding_nominee_name(*nominee);
    put_if(o, "landline", landline);
    put_if(o, "address", address);
    put_if(o, "email", email);
    put_if(o, "pan", pan);
    put_if(o, "ckycCompliance", ckyc_compliance);
    // put_if takes the block overload here and writes the KavloHolder's own object, which is {}
    // when it has no customer id.
    put_if(o, "kavlo", kavlo);
    return o;
}

Json Holders::to_json() const {
    Json list = Json::array();
    for (const Holder& h : holder) list.push_back(h.to_json());
    // type is always written, and an empty holder list still yields an empty array.
    return Json{{"type", holders_type_name(type)}, {"holder", std::move(list)}};
}

Json Profile::to_json() const { return Json{{"holders", holders.to_json()}}; }

Json Pending::to_json() const {
    Json o = Json::object();
    // amount is always written; transactionType only when known.
    if (transaction_type) o["transactionType"] = transaction_type_name(*transaction_type);
    o["amount"] = amount.to_double();
    return o;
}

Json KavloSummary::to_json() const {
    Json o = Json::object();
    put_if(o, "openingBalance", opening_balance);
    put_if(o, "accountProduct", account_product);
    return o;
}

Json Summary::to_json() const {
    Json o = Json::object();
    put_if(o, "pending", pending);
    // currentBalance is the one field always written. facility, type and status go through their
    // naming functions only when present.
    o["currentBalance"] = current_balance.to_double();
    put_if(o, "currency", currency);
    put_if(o, "exchgeRate", exchge_rate);
    put_if(o, "balanceDateTime", balance_date_time);
    if (type) o["type"] = account_type_name(*type);
    put_if(o, "branch", branch);
    if (facility) o["facility"] = summary_facility_name(*facility);
    put_if(o, "ifscCode", ifsc_code);
    put_if(o, "micrCode", micr_code);
    put_if(o, "openingDate", opening_date);
    put_if(o, "currentOdLimit", current_od_limit);
    put_if(o, "drawingLimit", drawing_limit);
    if (status) o["status"] = status_types_name(*status);
    put_if(o, "kavlo", kavlo);
    return o;
}

Json Transaction::to_json() const {
    Json o = Json::object();
    // type, amount, currentBalance and narration are always written; every other field only when
    // present.
    o["type"] = transaction_type_name(type);
    if (mode) o["mode"] = transaction_mode_name(*mode);
    o["amount"] = amount.to_double();
    o["currentBalance"] = current_balance.to_double();
    put_if(o, "transactionTimestamp", transaction_timestamp);
    put_if(o, "valueDate", value_date);
    put_if(o, "txnId", txn_id);
    o["narration"] = narration;
    put_if(o, "reference", reference);
    return o;
}

Json KavloTransactions::to_json() const {
    Json o = Json::object();
    put_if(o, "reordered", reordered);
    return o;
}

Json Transactions::to_json() const {
    Json list = Json::array();
    for (const Transaction& t : transaction) list.push_back(t.to_json());
    Json o = Json::object();
    put_if(o, "startDate", start_date);
    put_if(o, "endDate", end_date);
    o["transaction"] = std::move(list);
    put_if(o, "kavlo", kavlo);
    return o;
}

Json KavloDepositAccount::to_json() const {
    Json o = Json::object();
    put_if(o, "institutionName", institution_name);
    common.write_to(o);
    return o;
}

// type, maskedAccNumber and version are always written, with version widened to double.
Json DepositAccount::to_json() const {
    Json o = Json::object();
    o["type"] = fi_type_name(type);
    o["maskedAccNumber"] = masked_acc_number;
    o["version"] = static_cast<double>(version);
    put_if(o, "linkedAccRef", linked_acc_ref);
    put_if(o, "profile", profile);
    put_if(o, "summary", summary);
    put_if(o, "transactions", transactions);
    put_if(o, "kavlo", kavlo);
    return o;
}

// Null when no kavlo block exists; it does not create one.
const KavloRecordCommon* DepositAccount::kavlo_common() const { return kavlo ? &kavlo->common : nullptr; }

// Creates an empty kavlo block on first use and returns its record data for the caller to fill.
KavloRecordCommon& DepositAccount::ensure_kavlo_common() {
    if (!kavlo) kavlo.emplace();
    return kavlo->common;
}

}  // namespace kavlo
