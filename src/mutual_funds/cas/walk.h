// The consolidated account statement walk: every line of every page, once, in order, through
// a small state machine that hands scheme headers, transaction tables and closing lines to
// their readers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/mutual_funds_account.h"
#include "models/validation.h"
#include "mutual_funds/layout.h"

namespace kavlo::mutual_funds::cas {

struct CasResult {
    MutualFundsAccount account;
    ValidationReport report;
};

// Never fails: a document it cannot make sense of gives an account with no profile, summary or
// transactions. `file_name` is the caller's, whole; a run of fourteen digits after an
// underscore in it is the statement's generation time.
CasResult parse_cas_lines(const std::vector<std::vector<layout::Line>>& pages, const std::optional<std::string>& file_name);

}  // namespace kavlo::mutual_funds::cas
