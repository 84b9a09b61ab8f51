// How workbook readers turn cells into text and amounts, shared by every bank and card reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/error.h"
#include "base/time.h"
#include "decode/decoded.h"

namespace kavlo::sheet_text {

// Some banks' exports pad cells with NUL characters; most readers drop them.
enum class Nuls { Remove, Keep };

// The cell's display text, NULs removed (unless kept), trimmed of white space.
std::string cell_text(const Cell& cell, Nuls nuls = Nuls::Remove);
// Every cell of one row of the sheet's used range, as cell_text.
std::vector<std::string> row_texts(const Sheet& sheet, size_t row, Nuls nuls = Nuls::Remove);
// As row_texts, into `texts`, reusing its strings: a scan over every row of a long statement
// then allocates next to nothing.
void read_row_texts(const Sheet& sheet, size_t row, std::vector<std::string>& texts, Nuls nuls = Nuls::Remove);

// The calendar day of a date cell (a spreadsheet serial shown as a date); nothing for any other
// cell or a serial outside the calendar.
std::optional<Date> serial_date(const Cell& cell);

// Amount text: trimmed, every "," removed, read as an exact decimal.
std::optional<Decimal> read_amount(std::string_view text);
// An amount that does not read counts as zero.
Decimal amount_or_zero(std::string_view text);

// The upper-cased text of the first sheet's first rows (Sheets::head_text), which workbook
// probes search; nothing when the workbook does not open. A text file's comes from its first
// bytes alone, so that recognising a long text never lays all of it out.
std::optional<std::string> head_text(Decoded& decoded, size_t max_rows);

// The workbook's first sheet; a workbook that does not open gives its decode error, one
// without sheets "No sheets found in workbook".
Result<const Sheet*> first_sheet(Decoded& decoded);

}  // namespace kavlo::sheet_text
