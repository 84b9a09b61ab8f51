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

constexpr size_t kProbeRecords = 200;
constexpr size_t kMinimumFields = 3;  // section, kind and at least one column
// The fixed positions stop at field 11; a Trades header may name its columns further right,
// up to here.
constexpr size_t kFieldsRead = 32;

}  // namespace

// Records, not lines: some exports quote every field ("Statement","Header",...).
ProbeAnswer probe(Decoded& decoded) {
    size_t records = 0, counted = 0;
    csv::for_each_record(decoded.probe_text(), 2, [&](const csv::Record& record) {
        if (records++ >= kProbeRecords) return;
        if (record.size() == 2 && is_recognised(record[0], record[1])) ++counted;
    });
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
