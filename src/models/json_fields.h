// How the models write their fields: optional fields are left out when absent, never null;
// amounts are numbers, dates "%Y-%m-%d" and date-times RFC 3339 text, nested blocks their own
// rendering.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "decimal.h"
#include "json.h"
#include "models/time.h"

namespace kavlo::fields {

inline Json to_value(const std::string& text) { return text; }
inline Json to_value(const Decimal& amount) { return amount.to_double(); }
inline Json to_value(const Date& day) { return format_date(day); }
inline Json to_value(const DateTime& instant) { return format_date_time(instant); }
template <typename T>
    requires std::is_arithmetic_v<T>
Json to_value(T number) {
    return number;
}
template <typename Block>
    requires requires(const Block& block) { block.to_json(); }
Json to_value(const Block& block) {
    return block.to_json();
}

template <typename T>
void put_if(Json& object, const char* key, const std::optional<T>& value) {
    if (value) object[key] = to_value(*value);
}

// An enumeration written through its naming function.
template <typename Enum, typename Namer>
void put_if(Json& object, const char* key, const std::optional<Enum>& value, Namer name) {
    if (value) object[key] = name(*value);
}

template <typename T>
Json list_json(const std::vector<T>& items) {
    Json list = Json::array();
    for (const T& item : items) list.push_back(to_value(item));
    return list;
}

}  // namespace kavlo::fields
