/*
 * Reads the holdings table of a consolidated account summary a line at a time, moving through
 * three phases: before the heading, inside the table, and after the total line. Inside the table
 * each line is first tried as a complete row. A line that is neither a row nor furniture is taken
 * as the wrapped end of the previous row's scheme name. holdings() then turns each stored row into
 * an MfHolding by parsing its scheme text as a scheme header and copying in the printed units,
 * NAV, NAV date and market value.
 */
#include "formats/mutual_funds/cams/cas/summary_table.h"

#include <re2/re2.h>

#include "base/dates.h"
#include "base/text.h"
#include "formats/mutual_funds/cams/cas/cas_text.h"
#include "formats/mutual_funds/cams/cas/scheme_header.h"

namespace kavlo::mutual_funds::cas {

namespace {

// Heading lines, page furniture and the lines below the table that are no part of a row.
bool is_furniture(std::string_view lower) {
    return contains(lower, "scheme name") || contains(lower, "(inr)") || contains(lower, "casws") ||
           starts_with(lower, "page ") || is_summary_title(lower);
}

}  // namespace

bool is_summary_title(std::string_view lower_text) { return contains(lower_text, "consolidated account summary"); }

void SummaryTable::line(const pdf::Line& line) {
    const std::string_view text = trim(line.text);
    // Once the total is read every later line is ignored, so text below the table can never join a
    // row.
    if (text.empty() || where_ == Where::AfterTotal) return;
    const std::string lower = to_lower(text);
    // The heading is recognised by naming both the folio and the market value column, and it is
    // not itself a row.
    if (contains(lower, "folio no") && contains(lower, "market value")) {
        where_ = Where::InTable;
        return;
    }
    if (where_ != Where::InTable) return;
    if (starts_with(lower, "total")) {
        // A "Total" line whose last token does not read as a grouped number falls through and is
        // tried as a row or a wrapped name.
        if (const auto total = read_grouped_decimal(split_whitespace(text).back())) {
            total_ = total;
            where_ = Where::AfterTotal;
            return;
        }
    }
    // A non-row line that comes before any row has nothing to join and is dropped.
    if (read_row(text) || is_furniture(lower) || rows_.empty()) return;
    // A long scheme name wraps onto a line that holds only the rest of the name.
    rows_.back().scheme += ' ';
    rows_.back().scheme += text;
}

bool SummaryTable::read_row(std::string_view text) {
    // The scheme group is lazy, so the six fields at the right bind first, e.g. "12345 / 67 X-Some
    // Fund 1,234.567 15-Jan-2024 45.6789 56,390.12 CAMS"; the folio may carry a "/ digits" suffix
    // and the value may print without decimals.
    static const RE2 row(
        R"(^([A-Za-z0-9]+(?:\s*/\s*\d+)?)\s+(\S.*?)\s+([\d,]+\.\d+)\s+(\d{2}-[A-Za-z]{3}-\d{4})\s+([\d,]+\.\d+)\s+)"
        R"(([\d,]+(?:\.\d{1,2})?)\s+([A-Za-z]+)$)");
    std::string folio, scheme, units, nav_date, nav, value, registrar;
    if (!RE2::FullMatch(text, row, &folio, &scheme, &units, &nav_date, &nav, &value, &registrar)) return false;
    // Figures that fail to read become zero instead of dropping the row, and the registrar is
    // stored upper-cased.
    rows_.push_back({collapse_whitespace(folio), std::move(scheme), grouped_decimal_or_zero(units),
                     parse_indian_date(nav_date), grouped_decimal_or_zero(nav), grouped_decimal_or_zero(value),
                     to_upper(registrar)});
    return true;
}

std::vector<MfHolding> SummaryTable::holdings() const {
    std::vector<MfHolding> out;
    out.reserve(rows_.size());
    for (const Row& row : rows_) {
        // Scheme text goes through the same header parser as a full statement's header, with no
        // AMC; units and NAV are copied into both of their fields because no transactions exist to
        // derive them.
        MfHolding h = parse_scheme_header(row.folio, "", {row.scheme});
        h.registrar = row.registrar;
        h.units = row.units;
        h.closing_units = row.units;
        h.nav = row.nav;
        h.rate = row.nav;
        h.kavlo->current_value = row.value;
        h.kavlo->nav_date = row.nav_date;
        out.push_back(std::move(h));
    }
    return out;
}

}  // namespace kavlo::mutual_funds::cas
