/*
 * Builds and settles a validation report. `check_row_balances` replays rows from an opening
 * balance. Summary checks made with `declared_check` or `derived_check` are added to an unsorted
 * list. `finalize` must run after all checks are added: it sorts them by source and sets the pass
 * flags and the overall status. `add_unreadable` can mark the report failed at any point.
 */
#include "model/validation.h"

#include <algorithm>

namespace kavlo {

namespace {

SummaryCheck compare(std::string name, SummarySource source, const Decimal& figure, const Decimal& computed,
                     std::optional<std::string> note) {
    // One currency unit of slack: a difference of exactly 1.00 already fails.
    const Decimal difference = figure - computed;
    SummaryCheck check;
    check.name = std::move(name);
    check.source = source;
    check.computed = computed;
    // For example, a figure of 100.50 against a computed 99.60 differs by 0.90 and passes, while
    // 101.00 against 100.00 differs by 1.00 and fails with delta 1.00.
    check.passed = difference.abs() < Decimal::from_int(1);
    // The delta is kept only on failure and is figure minus computed.
    if (!check.passed) check.delta = difference;
    check.note = std::move(note);
    return check;
}

bool all_passed(const std::vector<SummaryCheck>& checks) {
    // An empty group counts as passed, since all_of is true on an empty range.
    return std::all_of(checks.begin(), checks.end(), [](const SummaryCheck& c) { return c.passed; });
}

}  // namespace

std::string_view validation_status_name(ValidationStatus status) {
    switch (status) {
        case ValidationStatus::Passed: return "passed";
        case ValidationStatus::Warning: return "warning";
        case ValidationStatus::Failed: return "failed";
    }
    // Reached only for a value outside the three enumerators, which is then reported as failed.
    return "failed";
}

RowValidation check_row_balances(const Decimal& opening, const std::vector<BalanceRow>& rows) {
    RowValidation result;
    Decimal running = opening;
    for (size_t i = 0; i < rows.size(); ++i) {
        const BalanceRow& row = rows[i];
        // Credits add to the running balance and debits subtract from it.
        running = row.is_credit ? running + row.amount : running - row.amount;
        if (running != row.balance) {
            // Records the row's narration, index, expected balance, printed balance and their
            // difference. For example, with an opening balance of 100, a 50 credit printed as 160
            // records expected 150, printed 160 and difference -10.
            result.failed_rows.push_back({row.narration, i, running, row.balance, running - row.balance});
            // Carry on from the printed balance so one wrong row is reported once, not on every later row.
            running = row.balance;
        }
    }
    // Counts every row, whether it passed or failed.
    result.checked_rows = rows.size();
    result.passed = result.failed_rows.empty();
    return result;
}

SummaryCheck SummaryCheck::declared_check(std::string name, const Decimal& declared, const Decimal& computed,
                                          std::optional<std::string> note) {
    SummaryCheck check = compare(std::move(name), SummarySource::Declared, declared, computed, std::move(note));
    // Only declared checks record the statement's own figure.
    check.declared = declared;
    return check;
}

SummaryCheck SummaryCheck::derived_check(std::string name, const Decimal& derived, const Decimal& computed,
                                         std::optional<std::string> note) {
    // The derived figure is compared but not recorded.
    return compare(std::move(name), SummarySource::Derived, derived, computed, std::move(note));
}

void ValidationReport::finalize() {
    SummaryValidation& summary = summary_level;
    for (SummaryCheck& check : summary.unsorted)
        (check.source == SummarySource::Declared ? summary.declared : summary.derived).checks.push_back(std::move(check));
    // Clearing the moved-from entries keeps a second call from sorting them again.
    summary.unsorted.clear();
    summary.declared.passed = all_passed(summary.declared.checks);
    summary.derived.passed = all_passed(summary.derived.checks);
    summary.passed = summary.declared.passed && summary.derived.passed;

    // A failed declared check or any unreadable value fails the report. A failed derived check or
    // a row mismatch only raises a warning.
    if (!summary.declared.passed || unreadable.count > 0) overall = ValidationStatus::Failed;
    else if (!summary.derived.passed || !row_level.passed) overall = ValidationStatus::Warning;
    else overall = ValidationStatus::Passed;
}

void ValidationReport::add_unreadable(unreadable::Notes notes) {
    // The unreadable count and values accumulate across calls.
    unreadable.count += notes.count;
    for (unreadable::Value& value : notes.values) unreadable.values.push_back(std::move(value));
    // Marks the report failed immediately, before finalize runs; finalize also yields Failed while
    // the count stays above zero.
    if (unreadable.count > 0) overall = ValidationStatus::Failed;
}

}  // namespace kavlo
