#include "formats/intl_stocks/ibkr/reader.h"

#include <string>
#include <string_view>

#include "base/csv.h"
#include "base/utf8.h"
#include "formats/intl_stocks/ibkr/assembly.h"
#include "formats/intl_stocks/ibkr/records.h"
#include "formats/intl_stocks/ibkr/sections.h"

namespace kavlo::intl_stocks::ibkr {

namespace {

constexpr size_t kProbeLines = 200;
constexpr size_t kMinimumFields = 3;  // section, kind and at least one column
// The fixed positions stop at field 11; a Trades header may name its columns further right,
// up to here.
constexpr size_t kFieldsRead = 32;

// A probe line counts when the text before its first comma is a section name and the text
// up to its second comma (or the line's end) a record kind. No quoting is honoured here.
bool line_counts(std::string_view line) {
    const size_t first = line.find(',');
    if (first == std::string_view::npos) return false;
    std::string_view rest = line.substr(first + 1);
    rest = rest.substr(0, rest.find(','));
    return is_recognised(line.substr(0, first), rest);
}

}  // namespace

ProbeAnswer probe(Decoded& decoded) {
    std::string_view text = decoded.probe_text();
    size_t counted = 0;
    for (size_t line_number = 0; line_number < kProbeLines && !text.empty(); ++line_number) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (line_counts(line)) ++counted;
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    if (counted >= 2) return ProbeAnswer::strong("ibkr-section-grid");
    if (counted == 1) return ProbeAnswer::weak("ibkr-single-section");
    return ProbeAnswer::no();
}

Result<Parsed> parse(Decoded& decoded, const ParseRequest&) {
    const std::span<const uint8_t> bytes = decoded.bytes();
    const utf8::Validation validation = utf8::validate(bytes);
    if (!validation.valid) return KavloError::invalid_format("Invalid UTF-8: " + utf8::describe_fault(validation));

    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    StatementTables tables;
    csv::for_each_record(text, kFieldsRead, [&](const csv::Record& record) {
        if (record.size() >= kMinimumFields) read_record(record, tables);
    });
    if (!tables.recognised)
        return KavloError::invalid_format("Not an IBKR activity statement: no recognised section header");
    return assemble(tables);
}

}  // namespace kavlo::intl_stocks::ibkr
