// What a format's reader hands back: an account model (or a rate sheet) and its validation report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "model/credit_card_account.h"
#include "model/deposit_account.h"
#include "model/equity_account.h"
#include "model/mutual_funds_account.h"
#include "model/rate_sheet.h"
#include "model/validation.h"

namespace kavlo {

// One of the four account models, or a rate sheet (which is no account).
using ParsedValue = std::variant<DepositAccount, CreditCardAccount, MutualFundsAccount, EquityAccount, RateSheet>;

// What a reader recognised in a file when that says more than its format does: the error for a
// file from which nothing of a statement was read names it.
struct Recognition {
    std::string what;          // a noun phrase; empty leaves the format's own name
    bool unread_kind = false;  // the file names a kind of report that the reader does not read
};

struct Parsed {
    Parsed(ParsedValue value, ValidationReport validation, Recognition recognised = {})
        : value(std::move(value)), validation(std::move(validation)), recognised(std::move(recognised)) {}

    ParsedValue value;
    ValidationReport validation;
    Recognition recognised;
};

// Fills an account's missing generated date from the file's modification time (Unix seconds);
// a rate sheet has none.
void apply_modified_timestamp_fallback(Parsed& parsed, std::optional<int64_t> modified_timestamp);

}  // namespace kavlo
