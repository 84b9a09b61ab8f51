// CSV records: comma-separated, double-quote quoting with doubled quotes inside quoted fields,
// records of any length, no header record.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavlo::csv {

using Record = std::vector<std::string>;

// Reads every record of the text. A leading byte-order mark is skipped, blank lines give no
// record, and a record that is not valid UTF-8 cannot be read and is dropped. Quoting is
// lenient as spreadsheet exports need: a quote inside an unquoted field is kept as text, text
// after a closing quote joins the field, and an unclosed quote runs to the end of the input.
std::vector<Record> read_records(std::string_view text);

// Reads the records as read_records does, handing each to `visit` in turn instead of keeping
// them all, and keeps only the first `max_fields` fields of each (the rest is read and
// dropped; whether a record is valid UTF-8 is judged on the fields kept). A reader that needs
// a few fixed columns so holds one short record at a time, whatever the input looks like.
void for_each_record(std::string_view text, size_t max_fields, const std::function<void(Record&)>& visit);

}  // namespace kavlo::csv
