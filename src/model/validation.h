// The validation report: whether the parsed transactions reproduce the statement's own
// arithmetic. It never stops a parse.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/unreadable.h"

namespace kavlo {

enum class ValidationStatus { Passed, Warning, Failed };
enum class SummarySource { Declared, Derived };

// "passed", "warning", "failed".
std::string_view validation_status_name(ValidationStatus status);

struct RowCheckFailure {
    std::string narration;
    size_t row_index = 0;
    Decimal expected_balance;
    Decimal actual_balance;
    Decimal delta;
};

struct RowValidation {
    std::vector<RowCheckFailure> failed_rows;
    size_t checked_rows = 0;
    bool passed = true;
};

// One transaction row as the running-balance check sees it.
struct BalanceRow {
    Decimal amount;
    bool is_credit = false;
    Decimal balance;
    std::string narration;
};

RowValidation check_row_balances(const Decimal& opening, const std::vector<BalanceRow>& rows);

struct SummaryCheck {
    std::string name;
    bool passed = true;
    SummarySource source = SummarySource::Declared;
    std::optional<Decimal> declared;
    Decimal computed;
    std::optional<Decimal> delta;
    std::optional<std::string> note;

    // Passes when |figure - computed| < 1.0; delta kept only on failure.
    static SummaryCheck declared_check(std::string name, const Decimal& declared, const Decimal& computed,
                                       std::optional<std::string> note = std::nullopt);
    static SummaryCheck derived_check(std::string name, const Decimal& derived, const Decimal& computed,
                                      std::optional<std::string> note = std::nullopt);
};

struct SubSummaryValidation {
    std::vector<SummaryCheck> checks;
    bool passed = true;
};

struct SummaryValidation {
    SubSummaryValidation declared;
    SubSummaryValidation derived;
    bool passed = true;
    std::vector<SummaryCheck> unsorted;  // not serialised; empty after finalize
};

struct ValidationReport {
    RowValidation row_level;
    SummaryValidation summary_level;
    // Figures and dates the statement prints that could not be read (the first ones, and how
    // many in all): its arithmetic cannot be checked, so the report fails.
    unreadable::Notes unreadable;
    ValidationStatus overall = ValidationStatus::Passed;

    void add(SummaryCheck check) { summary_level.unsorted.push_back(std::move(check)); }
    void finalize();
    // Records what the reading noted as unreadable, after the reader finalised the report.
    void add_unreadable(unreadable::Notes notes);
};

}  // namespace kavlo
