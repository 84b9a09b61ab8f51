// Classifies the caller's bytes into a container kind by their first bytes.
#pragma once

#include <cstdint>
#include <span>

#include "base/container.h"
#include "base/limits.h"

namespace kavlo {

Container sniff(std::span<const uint8_t> bytes, const TextLimits& limits = {});

}  // namespace kavlo
