// What the module layer hands to the core for one call. It borrows the caller's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/format.h"
#include "base/limits.h"

namespace kavlo {

struct ParseRequest {
    std::span<const uint8_t> bytes;
    std::optional<std::string> password;
    std::optional<std::string> filename;
    std::optional<int64_t> modified_timestamp;
    std::optional<Format> format;  // stated by the caller; always absent for detect()
    Limits limits;
};

}  // namespace kavlo
