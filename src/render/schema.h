// The two output schemas: the ReBIT shapes with dates as text, or everything the library reads
// (the "kavlo" records too) with dates as Unix seconds.
#pragma once

#include <optional>
#include <string_view>

namespace kavlo {

enum class Schema { Kavlo, Rebit };

// "rebit" in any ASCII letter case selects rebit; anything else (and nothing) selects kavlo.
Schema schema_from_name(const std::optional<std::string_view>& name);
std::string_view schema_name(Schema schema);

}  // namespace kavlo
