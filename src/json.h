// The JSON value model: nlohmann::json keeps object keys in a std::map, so every object lists
// its keys in ascending byte order, which is the order Python callers see.
#pragma once

#include <nlohmann/json.hpp>

namespace kavlo {
using Json = nlohmann::json;
}
