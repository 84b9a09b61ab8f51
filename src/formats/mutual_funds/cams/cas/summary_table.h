// The holdings table of a consolidated account summary: one row per scheme held ("<folio>
// <code>-<scheme name> <units> <NAV date> <NAV> <market value> <registrar>", a long name
// wrapping onto a line of its own), closed by the printed total. Such a statement prints no
// transactions, costs or ISINs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/time.h"
#include "decode/pdf/line_grouping.h"
#include "model/mutual_funds_account.h"

namespace kavlo::mutual_funds::cas {

// Whether a page-1 line names the statement a consolidated account summary.
bool is_summary_title(std::string_view lower_text);

class SummaryTable {
public:
    void line(const pdf::Line& line);

    // The holdings in printed order, with their folio, scheme, units, NAV and market value.
    std::vector<MfHolding> holdings() const;
    const std::optional<Decimal>& printed_total() const { return total_; }

private:
    struct Row {
        std::string folio;
        std::string scheme;  // code and name, wrapped parts joined
        Decimal units;
        std::optional<Date> nav_date;
        Decimal nav;
        Decimal value;
        std::string registrar;
    };
    enum class Where { BeforeHeading, InTable, AfterTotal };

    bool read_row(std::string_view text);

    Where where_ = Where::BeforeHeading;
    std::vector<Row> rows_;
    std::optional<Decimal> total_;
};

}  // namespace kavlo::mutual_funds::cas
