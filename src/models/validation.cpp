/*
 * Checks a statement's arithmetic at two levels and turns the result into JSON. check_row_balances
 * replays each transaction from the opening balance. declared_check and derived_check compare a
 * summary figure with the computed one. finalize moves checks from summary_level.unsorted into the
 * declared and derived groups, then sets the passed flags and the overall status that to_json
 * reports.
 */
#include "models/validation.h"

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
    // Example: figure 100.50 against computed 99.60 differs by 0.90 and passes; against 99.50 it
    // differs by 1.00 and fails.
    check.passed = difference.abs() < Decimal::from_int(1);
    // delta is figure minus computed and is kept only on failure, so its sign shows which side is
    // larger.
    if (!check.passed) check.delta = difference;
    check.note = std::move(note);
    return check;
}

bool all_passed(const std::vector<SummaryCheck>& checks) {
    return std::all_of(checks.begin(), checks.end(), [](const SummaryCheck& c) { return c.passed; });
}

std::string_view status_name(ValidationStatus status) {
    switch (status) {
        case ValidationStatus::Passed: return "passed";
        case ValidationStatus::Warning: return "warning";
        case ValidationStatus::Failed: return "failed";
    }
    // Reached only for a value outside the three enumerators, which is reported as failed.
    return "failed";
}

Json row_failure_json(const RowCheckFailure& failure) {
    // Row balances are written as exact decimal text, while summary figures go out as doubles.
    return {{"narration", failure.narration},
            {"row_index", failure.row_index},
            {"expected_balance", failure.expected_balance.to_string()},
            {"actual_balance", failure.actual_balance.to_string()},
            {"delta", failure.delta.to_string()}};
}

Json summary_check_json(const SummaryCheck& check) {
    Json out = {{"name", check.name},
                {"passed", check.passed},
                {"source", check.source == SummarySource::Declared ? "declared" : "derived"},
                {"computed", check.computed.to_double()}};
    // A derived check never has a declared figure, so it never gets this key.
    if (check.source == SummarySource::Declared && check.declared) out["declared"] = check.declared->to_double();
    if (check.delta) out["delta"] = check.delta->to_double();
    if (check.note) out["note"] = *check.note;
    return out;
}

Json sub_summary_json(const SubSummaryValidation& group) {
    Json checks = Json::array();
    for (const SummaryCheck& check : group.checks) checks.push_back(summary_check_json(check));
    return {{"checks", std::move(checks)}, {"passed", group.passed}};
}

}  // namespace

RowValidation check_row_balances(const Decimal& opening, const std::vector<BalanceRow>& rows) {
    RowValidation result;
    Decimal running = opening;
    for (size_t i = 0; i < rows.size(); ++i) {
        const BalanceRow& row = rows[i];
        // Example: from an opening balance of 1000, a debit of 200 expects 800; a printed 850
        // records a failure with delta -50, and checking continues from 850.
        running = row.is_credit ? running + row.amount : running - row.amount;
        // Balances must match exactly; unlike the summary checks, there is no slack here.
        if (running != row.balance) {
            result.failed_rows.push_back({row.narration, i, running, row.balance, running - row.balance});
            // Carry on from the printed balance so one wrong row is reported once, not on every later row.
            running = row.balance;
        }
    }
    // checked_rows counts every row, failed ones included; an empty list passes.
    result.checked_rows = rows.size();
    result.passed = result.failed_rows.empty();
    return result;
}

SummaryCheck SummaryCheck::declared_check(std::string name, const Decimal& declared, const Decimal& computed,
                                          std::optional<std::string> note) {
    SummaryCheck check = compare(std::move(name), SummarySource::Declared, declared, computed, std::move(note));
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
    summary.unsorted.clear();
    // all_of is true for an empty range, so a group with no checks passes.
    summary.declared.passed = all_passed(summary.declared.checks);
    summary.derived.passed = all_passed(summary.derived.checks);
    summary.passed = summary.declared.passed && summary.derived.passed;

    // A failed declared check fails the report, while a failed derived or row check only warns.
    // Example: all declared checks pass and one row mismatches, giving warning.
    if (!summary.declared.passed) overall = ValidationStatus::Failed;
    else if (!summary.derived.passed || !row_level.passed) overall = ValidationStatus::Warning;
    else overall = ValidationStatus::Passed;
}

Json ValidationReport::to_json() const {
    Json failed_rows = Json::array();
    for (const RowCheckFailure& failure : row_level.failed_rows) failed_rows.push_back(row_failure_json(failure));
    return {{"row_level",
             {{"failed_rows", std::move(failed_rows)},
              {"checked_rows", row_level.checked_rows},
              {"passed", row_level.passed}}},
            {"summary_level",
             {{"declared", sub_summary_json(summary_level.declared)},
              {"derived", sub_summary_json(summary_level.derived)},
              {"passed", summary_level.passed}}},
            {"overall", status_name(overall)}};
}

}  // namespace kavlo
