// Delimited text read as a workbook of one sheet: each record a row, each field a text cell.
// Banks offer some statements both as Excel and as a text download holding the same cells, so
// the workbook readers read the text unchanged.
#pragma once

#include <string_view>

#include "base/limits.h"
#include "decode/decode_error.h"
#include "decode/workbook/sheets.h"

namespace kavlo {

// Comma-separated records as base/csv reads them (a leading byte-order mark skipped, blank
// lines giving no row, quoted fields that may span lines). Fields stay as written, padding
// included; an empty field is an empty cell. Crossing a workbook bound fails as a workbook does.
Expected<Sheets, DecodeError> read_text_grid(std::string_view text, const WorkbookLimits& limits = {});

}  // namespace kavlo
