// The CSV shape of the ICICI Bank card statement: a short "Label:","value" preamble, then a
// fixed seven-column transaction table in which card-number lines separate each card's rows.
#pragma once

#include <cstdint>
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

// The text's records with every field trimmed of white space.
std::vector<csv::Record> csv_records(std::string_view text);
bool is_csv_header(const csv::Record& record);
CsvRowKind csv_row_kind(const csv::Record& record);

ProbeAnswer probe_csv(std::string_view text);
Result<Parsed> parse_csv(std::span<const uint8_t> bytes);

}  // namespace kavlo::credit_cards::icici
