// The envelope every parse returns, and the one correction applied to every parsed account.
#pragma once

#include <optional>

#include "detect/detection.h"
#include "error.h"
#include "models/parsed.h"
#include "models/schema.h"

namespace kavlo {

struct Statement {
    Format format;
    Detection detection;
    Parsed data;  // the model and its validation report

    // The seven-key envelope; the ReBIT schema cannot represent a rate sheet.
    Result<Json> to_json(Schema schema) const;
};

// Fills a missing generated date from the file's modification time (Unix seconds).
void apply_modified_timestamp_fallback(Account& account, std::optional<int64_t> modified_timestamp);

}  // namespace kavlo
