// BIFF record framing: the record walk over a workbook stream, and a reader of data that a
// record continues in following CONTINUE records (shared strings, long formula texts).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kavlo::workbook::biff {

inline constexpr uint16_t kContinue = 0x003C;

struct Record {
    uint16_t type = 0;
    std::span<const uint8_t> data;
};

// Walks records from an offset; a record whose length runs past the stream ends the walk.
class RecordWalker {
public:
    RecordWalker(std::span<const uint8_t> stream, size_t offset) : stream_(stream), pos_(offset) {}
    bool next(Record& out);
    // The CONTINUE records right after the current one, consumed.
    void take_continues(std::vector<std::span<const uint8_t>>& segments);

private:
    bool peek_type(uint16_t& type) const;
    std::span<const uint8_t> stream_;
    size_t pos_;
};

// Reads a record's data with its continuations as one sequence, except that characters of a
// string that run over into a continuation restart with an encoding flag byte there.
class SegmentReader {
public:
    explicit SegmentReader(std::vector<std::span<const uint8_t>> segments) : segments_(std::move(segments)) {}

    bool u8(uint8_t& v);
    bool u16(uint16_t& v);
    bool u32(uint32_t& v);
    bool skip(uint64_t n);
    // `count` characters, one byte each (Latin-1) or two (UTF-16LE) as `wide` says.
    bool chars(size_t count, bool wide, std::string& out);
    // A BIFF8 string with a 16-bit (or 8-bit) length, its flags, and rich or phonetic
    // extras, which are skipped.
    bool unicode_string(bool short_length, std::string& out);

private:
    bool settle();  // moves past exhausted segments; false at the end
    std::vector<std::span<const uint8_t>> segments_;
    size_t seg_ = 0, pos_ = 0;
};

}  // namespace kavlo::workbook::biff
