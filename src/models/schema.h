// The two output schemas, produced from one rendering of a model by generic rewriting.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json.h"
#include "models/time.h"

namespace kavlo {

enum class Schema { Kavlo, Rebit };

// "rebit" in any ASCII letter case selects rebit; anything else (and nothing) selects kavlo.
Schema schema_from_name(const std::optional<std::string_view>& name);
std::string_view schema_name(Schema schema);

// Removes every "kavlo" record and turns the date-times at the date-only paths into IST dates.
void transform_to_rebit(Json& value, const std::vector<std::string>& date_only_paths, const std::string& path = {});
// Turns every date and date-time text into Unix seconds.
void transform_to_kavlo(Json& value);

// Reads an RFC 3339 date-time as the kavlo rewriting does: "T", "t" or a space before the time,
// any fraction dropped, "Z", "z" or a numeric offset; nothing when the text is not one.
std::optional<DateTime> parse_rfc3339(std::string_view text);

// Applies the schema's rewriting to a model's rendering.
Json render(Json model, Schema schema, const std::vector<std::string>& date_only_paths);

}  // namespace kavlo
