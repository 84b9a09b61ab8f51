// What a format parser hands back: an account model (or a rate sheet) and its validation report.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json.h"
#include "models/time.h"
#include "models/validation.h"

namespace kavlo {

// The fields every account model's "kavlo" extension record carries.
struct KavloRecordCommon {
    std::optional<DateTime> generated_date;
    std::optional<bool> generated_date_derived;
    std::vector<std::string> date_only_paths;  // written only when not empty

    // Adds a path once, keeping the order of first addition.
    void add_date_only_path(const std::string& path);
    // Writes "generatedDate", "generatedDateDerived" and "dateOnlyPaths" where present.
    void write_to(Json& object) const;
};

// A rendered model: a ReBIT-shaped JSON object with the library's own records under "kavlo".
class ParsedValue {
public:
    virtual ~ParsedValue() = default;
    virtual Json to_json() const = 0;
};

// One of the four account models; the rate sheet is a ParsedValue but not an Account.
class Account : public ParsedValue {
public:
    // The extension record's common fields, or null when the model has no extension record.
    virtual const KavloRecordCommon* kavlo_common() const = 0;
    // Creates the extension record (every optional field absent) when it is missing.
    virtual KavloRecordCommon& ensure_kavlo_common() = 0;
};

struct Parsed {
    std::unique_ptr<ParsedValue> value;
    ValidationReport validation;
};

}  // namespace kavlo
