// The envelope every parse returns, and its rendering in one of the two schemas.
#pragma once

#include <optional>

#include "base/error.h"
#include "base/format.h"
#include "base/sink.h"
#include "detect/detection.h"
#include "model/parsed.h"
#include "render/schema.h"

namespace kavlo {

struct Statement {
    Format format;
    Detection detection;
    Parsed data;  // the model and its validation report
};

namespace render {

// The seven-key envelope. The ReBIT schema cannot represent a rate sheet: that is an error, and
// nothing is written to the sink.
std::optional<KavloError> write_statement(Sink& sink, const Statement& statement, Schema schema);

}  // namespace render

}  // namespace kavlo
