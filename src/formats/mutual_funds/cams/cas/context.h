// What the statement walk carries from line to line and from page to page.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/decimal.h"
#include "decode/pdf/line_grouping.h"
#include "formats/mutual_funds/cams/cas/columns.h"
#include "model/mutual_funds_account.h"
#include "model/validation.h"

namespace kavlo::mutual_funds::cas {

// The printed summary row key of the statement's grand total.
inline constexpr std::string_view kTotalPortfolio = "TOTAL_PORTFOLIO";

// One row of the printed portfolio summary.
// The statement's period as its first page prints it; a side that is no date is absent.
struct StatementPeriod {
    std::optional<Date> from;
    std::optional<Date> to;
};

struct ValidationData {
    Decimal cost_value;
    Decimal market_value;
};

// The investor's name, address and mobile number from the top left of page 1.
struct InvestorBlock {
    std::optional<std::string> name;
    std::vector<std::string> address_lines;
    std::optional<std::string> mobile;
};

struct Idle {};
struct PortfolioSummary {};
struct SchemeHeader {
    std::string folio;
    std::vector<pdf::Line> header_lines;
};
struct SchemeTransactions {
    std::vector<pdf::Line> lines;
    MfHolding holding;
};
using ParserState = std::variant<Idle, PortfolioSummary, SchemeHeader, SchemeTransactions>;

struct CasContext {
    std::string amc;
    std::optional<std::vector<CasColumn>> columns;
    std::optional<std::string> pan;
    std::optional<std::string> kyc;
    std::optional<std::string> pan_kyc;
    std::optional<StatementPeriod> period;
    std::map<std::string, ValidationData> printed_summary;       // ascending byte order of names
    std::vector<MfHolding> holdings;
    std::vector<MfTransaction> transactions;
    ValidationReport report;
    InvestorBlock investor;
    MutualFundsAccount account;
};

}  // namespace kavlo::mutual_funds::cas
