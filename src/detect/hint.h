// The format that a file's name suggests, from the institutions' default download names.
#pragma once

#include <optional>
#include <string_view>

#include "base/format.h"

namespace kavlo::hint {

std::optional<Format> from_filename(std::optional<std::string_view> file_name);

}  // namespace kavlo::hint
