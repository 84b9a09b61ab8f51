/*
 * Maps each date-only field to its schema path and keeps a record's list of date-only fields
 * without duplicates. `set_derived_generated_date` sets the generated date, marks it derived and
 * lists it through `add_date_only`, which relies on the linear search in `is_date_only`.
 */
#include "model/kavlo_record.h"

#include <algorithm>

#include "base/dates.h"

namespace kavlo {

std::string_view date_only_path(DateOnlyField field) {
    switch (field) {
        case DateOnlyField::GeneratedDate: return "kavlo.generatedDate";
        case DateOnlyField::TransactionTimestamp: return "transactions.transaction.transactionTimestamp";
        case DateOnlyField::TxnDate: return "transactions.transaction.txnDate";
        case DateOnlyField::ValueDate: return "transactions.transaction.valueDate";
        case DateOnlyField::TransactionDateTime: return "transactions.transaction.transactionDateTime";
    }
    // Reached only for a value that no case names.
    return "";
}

void KavloRecordCommon::add_date_only(DateOnlyField field) {
    // A field already listed is skipped, so each field appears once and keeps the position of its
    // first addition.
    if (!is_date_only(field)) date_only_fields.push_back(field);
}

bool KavloRecordCommon::is_date_only(DateOnlyField field) const {
    return std::find(date_only_fields.begin(), date_only_fields.end(), field) != date_only_fields.end();
}

void KavloRecordCommon::set_derived_generated_date(const Date& day) {
    generated_date = ist_midnight(day);
    generated_date_derived = true;
    add_date_only(DateOnlyField::GeneratedDate);
}

}  // namespace kavlo
