// A reader of compound documents (the OLE2 container of legacy Office files), from memory.
// Only what a workbook needs: find a stream of the root storage and read it whole.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavlo::workbook {

class CompoundFile {
public:
    // The container's header, allocation tables and directory; nothing when the bytes are
    // no compound document or its tables cannot be read.
    static std::optional<CompoundFile> open(std::span<const uint8_t> bytes);

    // The bytes of the root storage's stream of this name (compared ignoring ASCII case, as
    // the container does), cut short where its allocation chain ends early or loops.
    std::optional<std::vector<uint8_t>> read_stream(std::string_view name) const;

private:
    struct Entry {
        std::string name;  // ASCII-folded to upper case; other characters kept as '?'
        uint8_t type = 0;
        uint32_t left = 0, right = 0, child = 0, start = 0;
        uint64_t size = 0;
    };

    explicit CompoundFile(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool read_header();
    bool read_fat();
    bool read_directory();
    bool read_mini_fat();
    const Entry* find_root_child(std::string_view name) const;
    // Follows a chain in `table` from `start`, at most `limit` links, stopping at a loop or
    // an entry outside the table.
    std::vector<uint32_t> chain(const std::vector<uint32_t>& table, uint32_t start, size_t limit) const;
    std::vector<uint8_t> read_chain(uint32_t start, uint64_t size) const;
    std::vector<uint8_t> read_mini_chain(uint32_t start, uint64_t size) const;
    std::span<const uint8_t> sector(uint32_t index) const;

    std::span<const uint8_t> bytes_;
    uint32_t sector_size_ = 512;
    uint32_t mini_cutoff_ = 4096;
    uint32_t first_dir_ = 0, first_mini_fat_ = 0, first_difat_ = 0, difat_count_ = 0, fat_count_ = 0;
    size_t sector_count_ = 0;  // sectors present in the bytes
    std::vector<uint32_t> fat_, mini_fat_;
    std::vector<Entry> entries_;
    std::vector<uint8_t> mini_stream_;
};

}  // namespace kavlo::workbook
