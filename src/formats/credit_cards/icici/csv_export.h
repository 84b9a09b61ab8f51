// The CSV shape of the ICICI Bank card statement: a short "Label:","value" preamble, then a
// fixed seven-column transaction table in which card-number lines separate each card's rows.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/csv.h"
#include "base/error.h"
#include "formats/reader.h"
#include "model/parsed.h"

namespace kavlo::credit_cards::icici {

enum class CsvRowKind { Transaction, RangeDated, Other };

// Hands the text's records to `visit` one at a time, every field trimmed of white space and
// no more fields kept than tell a table row from a wider record.
void for_each_csv_record(std::string_view text, const std::function<void(const csv::Record&)>& visit);
bool is_csv_header(const csv::Record& record);
CsvRowKind csv_row_kind(const csv::Record& record);

ProbeAnswer probe_csv(std::string_view text);
Result<Parsed> parse_csv(std::span<const uint8_t> bytes);

}  // namespace kavlo::credit_cards::icici
