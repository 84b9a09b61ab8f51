/*
 * Converts between Schema and its lowercase name; only "rebit", in any letter case, reads as
 * Schema::Rebit.
 */
#include "render/schema.h"

#include "base/text.h"

namespace kavlo {

Schema schema_from_name(const std::optional<std::string_view>& name) {
    return name && equals_ignore_ascii_case(*name, "rebit") ? Schema::Rebit : Schema::Kavlo;
}

std::string_view schema_name(Schema schema) { return schema == Schema::Rebit ? "rebit" : "kavlo"; }

}  // namespace kavlo
