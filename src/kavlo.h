// The core operations behind the Python module: parse, detect and the registry.
#pragma once

#include <string_view>

#include "detect/detection.h"
#include "error.h"
#include "json.h"
#include "models/statement.h"
#include "request.h"

namespace kavlo {

inline constexpr std::string_view kVersion = "0.8.1";

Result<Statement> parse(const ParseRequest& request);
Result<Detection> detect(const ParseRequest& request);
// The registry rows in published order.
Json formats_json();

}  // namespace kavlo
