// A scheme's transaction table: rows into transactions, tax lines into fees, wrapped
// descriptions onto the row above, and the printed unit balance checked row by row.
#pragma once

#include <optional>
#include <vector>

#include "decode/pdf/line_grouping.h"
#include "formats/mutual_funds/cams/cas/columns.h"
#include "model/mutual_funds_account.h"
#include "model/validation.h"

namespace kavlo::mutual_funds::cas {

// `lines` are the scheme's table lines in document order, the opening balance line first.
// A printed unit balance that disagrees with the running one is recorded in the report's row
// level and announced with one warning line on standard error.
std::vector<MfTransaction> parse_transactions(const MfHolding& holding, const std::vector<pdf::Line>& lines,
                                              const std::optional<std::vector<CasColumn>>& columns,
                                              ValidationReport& report);

}  // namespace kavlo::mutual_funds::cas
