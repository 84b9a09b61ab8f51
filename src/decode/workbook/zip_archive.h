// A zip archive read from memory through libzip, with every inflated part capped.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "base/limits.h"

struct zip;

namespace kavlo::workbook {

class ZipArchive {
public:
    // Why a part could not be read: it is absent or unreadable, or it crossed a bound.
    enum class Fault { Missing, TooLarge };

    static std::optional<ZipArchive> open(std::span<const uint8_t> bytes, const WorkbookLimits& limits);

    bool has(std::string_view name) const;
    // The part's inflated bytes. Names are matched exactly first, then ignoring ASCII case,
    // as the package formats treat part names.
    Expected<std::vector<char>, Fault> read(std::string_view name);

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    ZipArchive(zip* archive, const WorkbookLimits& limits) : archive_(archive), limits_(&limits) {}
    int64_t locate(std::string_view name) const;

    std::unique_ptr<zip, Closer> archive_;
    const WorkbookLimits* limits_;
    uint64_t inflated_ = 0;
};

// A part name relative to the folder of `base` ("xl/workbook.xml" + "worksheets/s.xml" gives
// "xl/worksheets/s.xml"); a leading slash makes it absolute, ".." climbs one folder.
std::string resolve_part(std::string_view base, std::string_view target);

}  // namespace kavlo::workbook
