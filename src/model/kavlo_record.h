// The fields every account model's "kavlo" extension record carries.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/time.h"

namespace kavlo {

// A date-time field that a statement printed as a day alone. The ReBIT schema writes such a
// field as that day in IST; the record lists the fields by their paths.
enum class DateOnlyField : uint8_t { GeneratedDate, TransactionTimestamp, TxnDate, ValueDate, TransactionDateTime };

// "kavlo.generatedDate", "transactions.transaction.txnDate", ...
std::string_view date_only_path(DateOnlyField field);

struct KavloRecordCommon {
    std::optional<DateTime> generated_date;
    std::optional<bool> generated_date_derived;
    std::vector<DateOnlyField> date_only_fields;  // in order of first addition

    // Adds a field once, keeping the order of first addition.
    void add_date_only(DateOnlyField field);
    bool is_date_only(DateOnlyField field) const;
    // A generated date the statement does not print but the file or the caller suggests: that
    // day at midnight IST, marked as derived and as a date alone.
    void set_derived_generated_date(const Date& day);
};

// The common record of a model whose extension record is `account.kavlo`, or null.
template <typename Account>
const KavloRecordCommon* kavlo_common(const Account& account) {
    return account.kavlo ? &account.kavlo->common : nullptr;
}
// The common record, creating the extension record (every optional field absent) if missing.
template <typename Account>
KavloRecordCommon& ensure_kavlo_common(Account& account) {
    if (!account.kavlo) account.kavlo.emplace();
    return account.kavlo->common;
}

}  // namespace kavlo
