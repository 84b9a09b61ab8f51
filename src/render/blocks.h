// The blocks that every account model shares, written once for all of them: the holder's
// personal details, the common fields of the "kavlo" record, the transactions block and the
// account's outer fields.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "model/kavlo_record.h"
#include "model/person.h"
#include "render/writer.h"

namespace kavlo::render {

// "name", "dob", "mobile", "landline", "address", "email", "pan", "ckycCompliance".
void write_person(Writer& w, const PersonDetails& person);
// "generatedDate", "generatedDateDerived" and "dateOnlyPaths" where present.
void write_record_common(Writer& w, const KavloRecordCommon& record);

// A transactions block: its period, the list and its own "kavlo" record. Every model's block has
// `start_date`, `end_date` and `transaction`; `Extra` writes what a model adds.
template <typename Transactions, typename Extra>
void write_transactions(Writer& w, const Transactions& block, Extra&& extra) {
    w.object([&] {
        w.field("startDate", block.start_date);
        w.field("endDate", block.end_date);
        w.field("transaction", block.transaction);
        extra();
    });
}

// An account's outer object: "maskedAccNumber", "type", the version and `rest`, with the
// account's date-only markers in force for everything inside.
template <typename Account, typename Rest>
void write_account(Writer& w, const Account& account, std::string_view type, Rest&& rest) {
    w.set_date_only_fields(kavlo_common(account));
    w.object([&] {
        w.field("type", type);
        w.field("maskedAccNumber", account.masked_acc_number);
        w.field("profile", account.profile);
        w.field("summary", account.summary);
        w.field("transactions", account.transactions);
        w.kavlo_field(account.kavlo);
        rest();
    });
    w.set_date_only_fields(nullptr);
}

}  // namespace kavlo::render
