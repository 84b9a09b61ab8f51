/*
 * Checks the printed portfolio summary against the parsed holdings. Costs and market values are
 * summed per fund house, then each printed row is compared with those sums, and finally the
 * TOTAL_PORTFOLIO row is compared with the sum over the matched fund houses. Each comparison
 * becomes a SummaryCheck that passes within one rupee. add_holding_value_checks separately
 * compares each holding's current value with its units times its NAV.
 */
#include "formats/mutual_funds/cams/cas/summary_checks.h"

#include "base/text.h"

namespace kavlo::mutual_funds::cas {

namespace {

struct Totals {
    Decimal invested;
    Decimal current;
};

// Sums per fund house; a holding without a fund house counts under the empty name.
std::map<std::string, Totals> totals_by_amc(const std::vector<MfHolding>& holdings) {
    std::map<std::string, Totals> out;
    for (const MfHolding& h : holdings) {
        // The entry is created before the kavlo check, so a holding without kavlo still gives its
        // fund house a zero row that a printed row can match.
        Totals& totals = out[h.amc.value_or("")];
        if (!h.kavlo) continue;
        totals.invested += h.kavlo->total_invested.value_or(Decimal());
        totals.current += h.kavlo->current_value;
    }
    return out;
}

std::string check_name(const std::string& row, std::string_view suffix) {
    std::string name = row + std::string(suffix);
    for (char& c : name)
        if (c == ' ') c = '_';
    return to_lower(name);
}

// Printed figures are rounded to the paisa per scheme, so a rupee of difference still agrees.
SummaryCheck compare(std::string name, const Decimal& declared, const Decimal& computed, std::string note) {
    SummaryCheck check;
    check.name = std::move(name);
    check.source = SummarySource::Declared;
    check.declared = declared;
    check.computed = computed;
    check.delta = declared - computed;
    // The bound is inclusive: a declared 1000.50 against a computed 999.75 gives a delta of 0.75
    // and passes, while a delta of 1.01 fails.
    check.passed = check.delta->abs() <= Decimal::from_int(1);
    check.note = std::move(note);
    return check;
}

}  // namespace

void add_summary_checks(const std::map<std::string, ValidationData>& printed, const std::vector<MfHolding>& holdings,
                        ValidationReport& report) {
    // Without a printed summary no checks are added, not even the overall ones.
    if (printed.empty()) return;
    const std::map<std::string, Totals> derived = totals_by_amc(holdings);
    Totals matched;
    for (const auto& [row, figures] : printed) {
        // The grand-total row is compared after the loop, against the matched sums.
        if (row == kTotalPortfolio) continue;
        const auto found = derived.find(row);
        if (found == derived.end()) {
            SummaryCheck missing = compare(check_name(row, "_invested_match"), figures.cost_value, Decimal(),
                                           "amc: " + row + " (no parsed schemes found)");
            // Forced to fail even when the printed cost is within a rupee of the computed zero.
            missing.passed = false;
            report.add(std::move(missing));
            continue;
        }
        const Totals& totals = found->second;
        // Only fund houses that the summary prints add to these sums.
        matched.invested += totals.invested;
        matched.current += totals.current;
        report.add(compare(check_name(row, "_invested_match"), figures.cost_value, totals.invested, "amc: " + row));
        report.add(compare(check_name(row, "_value_match"), figures.market_value, totals.current, "amc: " + row));
    }
    // Fund houses the printed summary does not list stay out of the overall figures.
    if (const auto total = printed.find(std::string(kTotalPortfolio)); total != printed.end()) {
        report.add(compare("overall_invested_match", total->second.cost_value, matched.invested, "overall portfolio"));
        report.add(compare("overall_value_match", total->second.market_value, matched.current, "overall portfolio"));
    }
}

void add_holding_value_checks(const std::vector<MfHolding>& holdings, const std::optional<Decimal>& printed_total,
                              ValidationReport& report) {
    Decimal sum;
    for (const MfHolding& h : holdings) {
        if (!h.kavlo) continue;
        const std::string folio = h.folio_no.value_or("");
        // The scheme code is preferred to the name; check_name turns spaces into underscores and
        // lowercases the result.
        const std::string scheme = h.scheme_code ? *h.scheme_code : h.kavlo->scheme_name.value_or("");
        report.add(compare(check_name(folio + " " + scheme, "_value_match"), h.kavlo->current_value,
                           (h.units * h.nav).round_dp(2), "folio: " + folio + ", units x nav"));
        sum += h.kavlo->current_value;
    }
    // With no printed total, only the per-holding checks are added.
    if (printed_total) report.add(compare("overall_value_match", *printed_total, sum, "overall portfolio"));
}

}  // namespace kavlo::mutual_funds::cas
