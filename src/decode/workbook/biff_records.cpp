/*
 * Frames BIFF records. RecordWalker reads each 4-byte header, type then length, and hands out the
 * record's data as a span into the stream. SegmentReader reads a record together with its CONTINUE
 * records as one joined sequence, except that string characters carried over restart with a flag
 * byte. A failed read leaves the output unset and returns false, which callers treat as the end of
 * the data.
 */
#include "decode/workbook/biff_records.h"

#include "decode/workbook/byte_reader.h"
#include "decode/workbook/text_codec.h"

namespace kavlo::workbook::biff {

bool RecordWalker::next(Record& out) {
    // The position is checked against the size first, so the subtraction cannot wrap when the
    // starting offset lies beyond the stream.
    if (pos_ > stream_.size() || stream_.size() - pos_ < 4) return false;
    uint16_t type = le16(&stream_[pos_]);
    uint16_t len = le16(&stream_[pos_ + 2]);
    // A length past the stream's end fails without moving pos_, so every later call fails too.
    if (stream_.size() - pos_ - 4 < len) return false;
    out.type = type;
    out.data = stream_.subspan(pos_ + 4, len);
    pos_ += 4 + size_t{len};
    return true;
}

bool RecordWalker::peek_type(uint16_t& type) const {
    if (pos_ > stream_.size() || stream_.size() - pos_ < 4) return false;
    type = le16(&stream_[pos_]);
    return true;
}

void RecordWalker::take_continues(std::vector<std::span<const uint8_t>>& segments) {
    uint16_t type = 0;
    Record r;
    while (peek_type(type) && type == kContinue && next(r)) segments.push_back(r.data);
}

bool SegmentReader::settle() {
    // Empty segments are skipped as well, so a zero-length CONTINUE adds nothing.
    while (seg_ < segments_.size() && pos_ >= segments_[seg_].size()) {
        ++seg_;
        pos_ = 0;
    }
    return seg_ < segments_.size();
}

bool SegmentReader::u8(uint8_t& v) {
    if (!settle()) return false;
    v = segments_[seg_][pos_++];
    return true;
}

bool SegmentReader::u16(uint16_t& v) {
    uint8_t a, b;
    if (!u8(a) || !u8(b)) return false;
    v = static_cast<uint16_t>(a | (b << 8));
    return true;
}

bool SegmentReader::u32(uint32_t& v) {
    uint16_t a, b;
    if (!u16(a) || !u16(b)) return false;
    v = a | (uint32_t{b} << 16);
    return true;
}

bool SegmentReader::skip(uint64_t n) {
    while (n > 0) {
        if (!settle()) return false;
        uint64_t here = std::min<uint64_t>(n, segments_[seg_].size() - pos_);
        pos_ += static_cast<size_t>(here);
        n -= here;
    }
    return true;
}

bool SegmentReader::chars(size_t count, bool wide, std::string& out) {
    bool first = true;
    while (count > 0) {
        // A flag byte is read whenever the characters go on in another segment, and also when the
        // current segment is already used up at the start. For example, with 5 characters and 3
        // bytes left, 3 narrow characters are read, then the next segment's flag byte decides the
        // width of the last 2.
        if (!first || (seg_ < segments_.size() && pos_ >= segments_[seg_].size())) {
            // The characters go on in the next continuation, which restates the encoding.
            uint8_t flags;
            if (!u8(flags)) return false;
            wide = flags & 1;
        }
        first = false;
        if (!settle()) return false;
        auto seg = segments_[seg_].subspan(pos_);
        size_t width = wide ? 2 : 1;
        size_t here = std::min(count, seg.size() / width);
        if (here == 0) return false;  // half a wide character before the boundary
        if (wide) {
            append_utf16le(out, seg.first(here * 2));
        } else {
            append_latin1(out, seg.first(here));
        }
        pos_ += here * width;
        count -= here;
    }
    return true;
}

bool SegmentReader::unicode_string(bool short_length, std::string& out) {
    uint16_t count = 0;
    if (short_length) {
        uint8_t c8;
        if (!u8(c8)) return false;
        count = c8;
    } else if (!u16(count)) {
        return false;
    }
    uint8_t flags;
    if (!u8(flags)) return false;
    uint16_t runs = 0;
    uint32_t ext = 0;
    if ((flags & 0x08) && !u16(runs)) return false;
    if ((flags & 0x04) && !u32(ext)) return false;
    if (!chars(count, flags & 1, out)) return false;
    // Each formatting run takes 4 bytes and the phonetic block takes ext bytes, and both are
    // skipped across segments so the reader ends at the next string.
    return skip(uint64_t{runs} * 4 + ext);
}

}  // namespace kavlo::workbook::biff
