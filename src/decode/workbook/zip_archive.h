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
#include "decode/workbook/byte_source.h"

struct zip;
struct zip_file;

namespace kavlo::workbook {

class ZipArchive {
public:
    // Why a part could not be read: it is absent or unreadable, or it crossed a bound.
    enum class Fault { Missing, TooLarge };

    static std::optional<ZipArchive> open(std::span<const uint8_t> bytes, const WorkbookLimits& limits);

    bool has(std::string_view name) const;
    // The part's inflated bytes, at most `max_bytes` of them. Names are matched exactly first,
    // then ignoring ASCII case, as the package formats treat part names.
    Expected<std::vector<char>, Fault> read(std::string_view name, uint64_t max_bytes = UINT64_MAX);

    // A part read a piece at a time, for parts walked as a stream: it inflates no further
    // than the part's and the archive's bounds, and only as far as the reader asks.
    class Stream : public ByteSource {
    public:
        Expected<size_t, DecodeError> read(char* out, size_t size) override;
        ~Stream() override;

    private:
        friend class ZipArchive;
        Stream(ZipArchive& zip, zip_file* file, std::string name, uint64_t allowed)
            : zip_(zip), file_(file), name_(std::move(name)), allowed_(allowed) {}
        ZipArchive& zip_;
        zip_file* file_;
        std::string name_;
        uint64_t allowed_;
        uint64_t inflated_ = 0;
    };
    Expected<std::unique_ptr<Stream>, Fault> stream(std::string_view name);

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    ZipArchive(zip* archive, const WorkbookLimits& limits) : archive_(archive), limits_(&limits) {}
    int64_t locate(std::string_view name) const;
    // What one more part may inflate to, or TooLarge when its declared size is already beyond.
    Expected<uint64_t, Fault> allowance(int64_t index, uint64_t max_bytes) const;

    std::unique_ptr<zip, Closer> archive_;
    const WorkbookLimits* limits_;
    uint64_t inflated_ = 0;
};

// The failure of a part that crossed its bound, which ends the open.
DecodeError part_too_large(std::string_view part);

// A part name relative to the folder of `base` ("xl/workbook.xml" + "worksheets/s.xml" gives
// "xl/worksheets/s.xml"); a leading slash makes it absolute, ".." climbs one folder.
std::string resolve_part(std::string_view base, std::string_view target);

}  // namespace kavlo::workbook
