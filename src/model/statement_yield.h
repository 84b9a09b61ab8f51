// Nothing read is never a pass: a file that a reader took for its statement but from which it
// read no account number, transaction, holding or rate fails, whatever its (empty) checks say.
#pragma once

#include <optional>
#include <string_view>

#include "base/error.h"
#include "base/format.h"
#include "model/parsed.h"

namespace kavlo {

// Whether the value holds anything of a statement: an account number, a transaction, a holding
// or a rate. Balances and names alone are not enough: every reader has defaults for those.
bool holds_statement(const ParsedValue& value);

// The error for a result that holds nothing of a statement, naming the format and what the
// reader recognised: "unsupported" when the file names a kind of report that is not read,
// "parse_error" otherwise. `probe_reason` is the tag of the probe that chose the format, or
// nothing when the caller stated it. Nothing when the result holds a statement.
std::optional<KavloError> nothing_read_error(const Parsed& parsed, Format format,
                                             std::optional<std::string_view> probe_reason);

}  // namespace kavlo
