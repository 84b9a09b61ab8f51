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

struct zip;

namespace kavlo::workbook {

class ZipArchive {
public:
    // A part's XML tree takes up to 16 times its bytes (64 per node), so one part stays within
    // about two gigabytes; 128 MiB holds a sheet of several hundred thousand rows.
    static constexpr uint64_t kMaxPartBytes = 128ull << 20;     // one inflated part
    static constexpr uint64_t kMaxArchiveBytes = 512ull << 20;  // all parts read from one archive

    // Why a part could not be read: it is absent or unreadable, or it crossed a bound.
    enum class Fault { Missing, TooLarge };

    static std::optional<ZipArchive> open(std::span<const uint8_t> bytes);

    bool has(std::string_view name) const;
    // The part's inflated bytes. Names are matched exactly first, then ignoring ASCII case,
    // as the package formats treat part names.
    Expected<std::vector<char>, Fault> read(std::string_view name);

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    explicit ZipArchive(zip* archive) : archive_(archive) {}
    int64_t locate(std::string_view name) const;

    std::unique_ptr<zip, Closer> archive_;
    uint64_t inflated_ = 0;
};

// A part name relative to the folder of `base` ("xl/workbook.xml" + "worksheets/s.xml" gives
// "xl/worksheets/s.xml"); a leading slash makes it absolute, ".." climbs one folder.
std::string resolve_part(std::string_view base, std::string_view target);

}  // namespace kavlo::workbook
