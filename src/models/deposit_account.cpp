#include "models/deposit_account.h"

namespace kavlo {

namespace {

// Optional fields are left out of the rendering when absent, never written as null.
void put(Json& object, const char* key, const std::optional<std::string>& value) {
    if (value) object[key] = *value;
}
void put(Json& object, const char* key, const std::optional<Decimal>& value) {
    if (value) object[key] = value->to_double();
}
void put(Json& object, const char* key, const std::optional<Date>& value) {
    if (value) object[key] = format_date(*value);
}
void put(Json& object, const char* key, const std::optional<DateTime>& value) {
    if (value) object[key] = format_date_time(*value);
}
void put(Json& object, const char* key, const std::optional<bool>& value) {
    if (value) object[key] = *value;
}
template <typename Block>
void put(Json& object, const char* key, const std::optional<Block>& value) {
    if (value) object[key] = value->to_json();
}

}  // namespace

std::string_view fi_type_name(FiType) { return "deposit"; }

std::string_view holders_type_name(HoldersType t) { return t == HoldersType::Single ? "SINGLE" : "JOINT"; }

std::string_view account_type_name(AccountType t) { return t == AccountType::Savings ? "SAVINGS" : "CURRENT"; }

std::string_view summary_facility_name(SummaryFacility f) { return f == SummaryFacility::Od ? "OD" : "CC"; }

std::string_view status_types_name(StatusTypes s) { return s == StatusTypes::Active ? "ACTIVE" : "INACTIVE"; }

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
    put(o, "customerId", customer_id);
    return o;
}

Json Holder::to_json() const {
    Json o = Json::object();
    o["name"] = name;
    put(o, "dob", dob);
    put(o, "mobile", mobile);
    if (nominee) o["nominee"] = holding_nominee_name(*nominee);
    put(o, "landline", landline);
    put(o, "address", address);
    put(o, "email", email);
    put(o, "pan", pan);
    put(o, "ckycCompliance", ckyc_compliance);
    put(o, "kavlo", kavlo);
    return o;
}

Json Holders::to_json() const {
    Json list = Json::array();
    for (const Holder& h : holder) list.push_back(h.to_json());
    return Json{{"type", holders_type_name(type)}, {"holder", std::move(list)}};
}

Json Profile::to_json() const { return Json{{"holders", holders.to_json()}}; }

Json Pending::to_json() const {
    Json o = Json::object();
    if (transaction_type) o["transactionType"] = transaction_type_name(*transaction_type);
    o["amount"] = amount.to_double();
    return o;
}

Json KavloSummary::to_json() const {
    Json o = Json::object();
    put(o, "openingBalance", opening_balance);
    put(o, "accountProduct", account_product);
    return o;
}

Json Summary::to_json() const {
    Json o = Json::object();
    put(o, "pending", pending);
    o["currentBalance"] = current_balance.to_double();
    put(o, "currency", currency);
    put(o, "exchgeRate", exchge_rate);
    put(o, "balanceDateTime", balance_date_time);
    if (type) o["type"] = account_type_name(*type);
    put(o, "branch", branch);
    if (facility) o["facility"] = summary_facility_name(*facility);
    put(o, "ifscCode", ifsc_code);
    put(o, "micrCode", micr_code);
    put(o, "openingDate", opening_date);
    put(o, "currentOdLimit", current_od_limit);
    put(o, "drawingLimit", drawing_limit);
    if (status) o["status"] = status_types_name(*status);
    put(o, "kavlo", kavlo);
    return o;
}

Json Transaction::to_json() const {
    Json o = Json::object();
    o["type"] = transaction_type_name(type);
    if (mode) o["mode"] = transaction_mode_name(*mode);
    o["amount"] = amount.to_double();
    o["currentBalance"] = current_balance.to_double();
    put(o, "transactionTimestamp", transaction_timestamp);
    put(o, "valueDate", value_date);
    put(o, "txnId", txn_id);
    o["narration"] = narration;
    put(o, "reference", reference);
    return o;
}

Json KavloTransactions::to_json() const {
    Json o = Json::object();
    put(o, "reordered", reordered);
    return o;
}

Json Transactions::to_json() const {
    Json list = Json::array();
    for (const Transaction& t : transaction) list.push_back(t.to_json());
    Json o = Json::object();
    put(o, "startDate", start_date);
    put(o, "endDate", end_date);
    o["transaction"] = std::move(list);
    put(o, "kavlo", kavlo);
    return o;
}

Json KavloDepositAccount::to_json() const {
    Json o = Json::object();
    put(o, "institutionName", institution_name);
    common.write_to(o);
    return o;
}

Json DepositAccount::to_json() const {
    Json o = Json::object();
    o["type"] = fi_type_name(type);
    o["maskedAccNumber"] = masked_acc_number;
    o["version"] = static_cast<double>(version);
    put(o, "linkedAccRef", linked_acc_ref);
    put(o, "profile", profile);
    put(o, "summary", summary);
    put(o, "transactions", transactions);
    put(o, "kavlo", kavlo);
    return o;
}

const KavloRecordCommon* DepositAccount::kavlo_common() const { return kavlo ? &kavlo->common : nullptr; }

KavloRecordCommon& DepositAccount::ensure_kavlo_common() {
    if (!kavlo) kavlo.emplace();
    return kavlo->common;
}

}  // namespace kavlo
