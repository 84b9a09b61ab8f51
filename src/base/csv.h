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

// Reads the records of the text, handing each to `visit` in turn, and keeps only the first
// `max_fields` fields of each (the rest is read and dropped): a reader that needs a few fixed
// columns so holds one short record at a time, whatever the input looks like; nothing keeps
// every record, since a line of a million commas is a million fields.
//
// A leading byte-order mark is skipped, blank lines give no record, and a record that is not
// valid UTF-8 (judged on the fields kept) cannot be read and is dropped. Quoting is lenient as
// spreadsheet exports need: a quote inside an unquoted field is kept as text, text after a
// closing quote joins the field, and an unclosed quote runs to the end of the input.
void for_each_record(std::string_view text, size_t max_fields, const std::function<void(Record&)>& visit);

}  // namespace kavlo::csv
