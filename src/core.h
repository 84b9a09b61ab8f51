// The core operations over typed values, wiring the reader table, detection and rendering. The
// public API in kavlo.h wraps them; tests and fuzz targets call them directly.
#pragma once

#include "base/error.h"
#include "base/request.h"
#include "detect/detection.h"
#include "render/statement.h"

namespace kavlo::core {

Result<Statement> parse(const ParseRequest& request);
Result<Detection> detect(const ParseRequest& request);

}  // namespace kavlo::core
