/*
 * Splits text into CSV records one at a time. for_each_record skips a byte-order mark and stray
 * line ends, and read_record consumes one record through its line end. Only records whose kept
 * fields are all valid UTF-8 reach the visitor. Each record is built afresh, so at most one record
 * of max_fields fields is held at a time.
 */
#include "base/csv.h"

#include <cstdint>

#include "base/utf8.h"

namespace kavlo::csv {

namespace {

bool is_line_end(char c) { return c == '\n' || c == '\r'; }

bool record_is_utf8(const Record& record) {
    for (const std::string& field : record)
        if (!utf8::is_valid(field)) return false;
    return true;
}

// Reads one record starting at `pos`, keeping at most `max_fields` fields; leaves `pos` after
// its line end.
Record read_record(std::string_view text, size_t& pos, size_t max_fields) {
    Record record;
    std::string field;
    bool quoted = false;
    while (pos < text.size()) {
        char c = text[pos];
        if (quoted) {
            ++pos;
            if (c != '"') {
                field += c;
            } else if (pos < text.size() && text[pos] == '"') {
                field += '"';
                ++pos;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == ',') {
            if (record.size() < max_fields) record.push_back(std::move(field));
            field.clear();
            ++pos;
        } else if (is_line_end(c)) {
            ++pos;
            if (c == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
            break;
        } else if (c == '"' && field.empty()) {
            quoted = true;
            ++pos;
        } else {
            field += c;
            ++pos;
        }
    }
    // The last field is added even when empty, so "a," yields two fields.
    if (record.size() < max_fields) record.push_back(std::move(field));
    return record;
}

}  // namespace

void for_each_record(std::string_view text, size_t max_fields, const std::function<void(Record&)>& visit) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t pos = 0;
    while (pos < text.size()) {
        if (is_line_end(text[pos])) {
            ++pos;
            continue;
        }
        Record record = read_record(text, pos, max_fields);
        if (record_is_utf8(record)) visit(record);
    }
}

}  // namespace kavlo::csv
