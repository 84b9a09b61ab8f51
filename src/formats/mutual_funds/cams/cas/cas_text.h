// Small text rules the statement's readers share: figures as the statement prints them and the
// splitting of words that the PDF ran together.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/decimal.h"

namespace kavlo::mutual_funds::cas {

// A figure with its thousands separators removed; nothing when it does not read.
std::optional<Decimal> read_grouped_decimal(std::string_view text);
// The same, reading an unreadable figure as zero.
Decimal grouped_decimal_or_zero(std::string_view text);
// A table cell: its first white-space-separated piece, thousands separators removed and an
// accounting-style "(1,234.50)" read as negative.
std::optional<Decimal> read_cell_number(std::string_view cell);
// Re-inserts the spaces a PDF loses between words: "SwitchIn" -> "Switch In",
// "Purchase(SIP)" -> "Purchase (SIP)", "Instalment5" -> "Instalment 5".
std::string split_run_together_words(std::string_view text);
// The folio number of a folio line ("Folio No: 10235030 / 81  PAN: ...", "Folio No : 1234567/
// 89"), its sub-account suffix kept and its spaces collapsed ("10235030 / 81", "1234567/ 89");
// nothing on any other line.
std::optional<std::string> read_folio_number(std::string_view line);
// Whether the text starts with a dd-Mon-yyyy date.
bool starts_with_statement_date(std::string_view text);
// Byte position of the word "to", surrounded by spaces and in any ASCII case, or npos.
size_t find_to_separator(std::string_view text);

}  // namespace kavlo::mutual_funds::cas
