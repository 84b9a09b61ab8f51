// The published registry rows: what formats() lists for every format of the closed list.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/container.h"
#include "base/format.h"

namespace kavlo {

struct FormatInfo {
    Format format;
    std::string_view extension;
    bool password_protected;
    std::string_view download_url;
    std::string_view download_path;
    std::span<const Container> containers;
    uint16_t rank;  // tie-break between probes of equal strength; lower first

    std::string_view id() const { return format_id(format); }
    Category category() const { return format_category(format); }
    std::string_view institution() const { return format_institution(format); }
    // Whether the format's reader is part of this build.
    bool enabled() const;
    bool accepts(Container container) const;

    static const FormatInfo& from(Format f);
};

// The rows sorted by category, institution and identifier.
std::vector<const FormatInfo*> formats();

}  // namespace kavlo
