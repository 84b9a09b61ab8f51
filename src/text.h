// Small text helpers shared by every reader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavlo::text {

// Full Unicode lower- and upper-casing (root locale).
std::string to_lower(std::string_view s);
std::string to_upper(std::string_view s);
// Pieces between every occurrence of the separator (empty pieces kept).
std::vector<std::string_view> split(std::string_view s, char separator);

}  // namespace kavlo::text
