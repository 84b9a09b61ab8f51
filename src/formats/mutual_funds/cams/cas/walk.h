// The consolidated account statement walk: every line of every page, once, in order, through
// a small state machine that hands scheme headers, transaction tables and closing lines to
// their readers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "decode/pdf/line_grouping.h"
#include "model/mutual_funds_account.h"
#include "model/validation.h"

namespace kavlo::mutual_funds::cas {

struct CasResult {
    MutualFundsAccount account;
    ValidationReport report;
};

// Never fails: a document it cannot make sense of gives an account with no profile, summary or
// transactions. `file_name` is the caller's, whole; a run of fourteen digits after an
// underscore in it is the statement's generation time.
CasResult parse_cas_lines(const std::vector<std::vector<pdf::Line>>& pages, const std::optional<std::string>& file_name);

}  // namespace kavlo::mutual_funds::cas
