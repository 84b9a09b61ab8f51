// The consolidated account statement walk: every line of every page, once, in order, through
// a small state machine that hands scheme headers, transaction tables and closing lines to
// their readers.
#pragma once

#include <memory>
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

// The statement read a page at a time: hand it every page's lines in order, then take the
// result. Of the lines handed over, only those of the scheme being read are kept. A statement
// whose first page names it a consolidated account summary is read as its holdings table.
class CasWalk {
public:
    // `file_name` is the caller's, whole; a run of fourteen digits after an underscore in it is
    // the statement's generation time.
    explicit CasWalk(const std::optional<std::string>& file_name);
    ~CasWalk();

    void page(std::vector<pdf::Line> lines);
    // Never fails: a document it cannot make sense of gives an account with no profile, summary
    // or transactions.
    CasResult finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kavlo::mutual_funds::cas
