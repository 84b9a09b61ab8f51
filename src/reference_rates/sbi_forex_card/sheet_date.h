// The day a rate sheet is for, and the time it was published, as printed beside DATE and TIME.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "error.h"
#include "models/time.h"
#include "reference_rates/sbi_forex_card/layout.h"

namespace kavlo::reference_rates::sbi_forex_card {

// Both as printed, that is in Indian Standard Time.
struct SheetDate {
    Date date;
    std::optional<std::chrono::seconds> time_of_day;  // whole minutes after midnight
};

// Reads the first page's DATE (required) and TIME (optional). A date that reads both day-first
// and month-first is settled by the document's creation date, else by a hyphen (day first).
Result<SheetDate> sheet_date(const std::vector<layout::Cell>& cells, const std::optional<Date>& creation_date);

}  // namespace kavlo::reference_rates::sbi_forex_card
