// The recorded decision of detection: which format was chosen, how surely, and the rivals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/container.h"
#include "base/format.h"

namespace kavlo {

enum class Confidence : uint8_t { Stated, Strong, Weak };

std::string_view confidence_name(Confidence c);

struct Candidate {
    std::string_view reason;
    Format format;
    Strength strength;
};

struct FileInfo {
    std::optional<std::string> name;
    uint64_t size = 0;
    std::optional<int64_t> modified_timestamp;
};

struct Detection {
    FileInfo file;
    std::vector<Candidate> candidates;  // the other formats that answered, best first
    std::string_view reason;
    Confidence confidence = Confidence::Stated;
    Container container = Container::Unknown;
    Format format = Format::BaHdfc;
    std::optional<Format> filename_hint;
};

}  // namespace kavlo
