// The day a rate sheet is for, and the time it was published, as printed beside DATE and TIME.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "base/error.h"
#include "base/time.h"
#include "formats/reference_rates/sbi_forex_card/cells.h"

namespace kavlo::reference_rates::sbi_forex_card {

// Both as printed, that is in Indian Standard Time.
struct SheetDate {
    Date date;
    std::optional<std::chrono::seconds> time_of_day;  // whole minutes after midnight
};

// Reads the first page's DATE (required) and TIME (optional). A date that reads both day-first
// and month-first is settled by the document's creation date, else by a hyphen (day first).
Result<SheetDate> sheet_date(const std::vector<Cell>& cells, const std::optional<Date>& creation_date);

}  // namespace kavlo::reference_rates::sbi_forex_card
