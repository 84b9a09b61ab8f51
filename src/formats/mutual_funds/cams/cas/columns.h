// The transaction table's columns, found from the heading line's word positions, and the
// cutting of a line's characters into cells by their horizontal position.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/pdf/line_grouping.h"

namespace kavlo::mutual_funds::cas {

// One column: the half-open range [left, right) of x positions, in PDF units.
struct CasColumn {
    std::string name;  // "Date", "Transaction", "Amount", "Units", "Price" or "Balance"
    double left = 0;
    double right = 0;
};

// The texts of a line's cells by column name; a column that received nothing has no entry.
struct Cells {
    std::map<std::string, std::string, std::less<>> texts;

    std::string_view get(std::string_view column) const;
};

// Four to six columns when the line is a transaction-table heading, nothing otherwise.
std::optional<std::vector<CasColumn>> detect_columns(const pdf::Line& line);

// A heading printed as a band: some statements stagger their heading words over baselines a
// few points apart ("Amount", "Price" and "Unit" above "Date", "Transaction" and "Units",
// "(INR)" and "Balance" below), so that no one line holds them all.
struct HeadingBand {
    std::vector<CasColumn> columns;
    size_t first = 0;  // the band's lines, [first, last], in the page's line list
    size_t last = 0;
};

// The heading band around line `at` of a page, when that line carries "Date" and "Transaction"
// but is no heading on its own, and the lines within a few points above and below complete it.
std::optional<HeadingBand> detect_heading_band(const std::vector<pdf::Line>& lines, size_t at);
Cells assign_cells(const Chars& chars, const std::vector<CasColumn>& columns);

}  // namespace kavlo::mutual_funds::cas
