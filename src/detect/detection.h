// Probe answers and the recorded decision of detection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "detect/container.h"
#include "detect/registry.h"
#include "json.h"

namespace kavlo {

enum class Strength : uint8_t { No, Weak, Strong };
enum class Confidence : uint8_t { Stated, Strong, Weak };

// What a format's probe says about the decoded input: a strength and a short fixed tag.
struct ProbeAnswer {
    Strength strength = Strength::No;
    std::string_view reason;

    static ProbeAnswer no() { return {}; }
    static ProbeAnswer weak(std::string_view reason) { return {Strength::Weak, reason}; }
    static ProbeAnswer strong(std::string_view reason) { return {Strength::Strong, reason}; }
};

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

    Json to_json() const;
};

}  // namespace kavlo
