// Bounds-checked little-endian reading of a byte span: every read past the end fails
// instead of touching memory it should not.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace kavlo::workbook {

inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint64_t le64(const uint8_t* p) { return uint64_t{le32(p)} | (uint64_t{le32(p + 4)} << 32); }
inline double le_double(const uint8_t* p) {
    uint64_t bits = le64(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    size_t remaining() const { return data_.size() - pos_; }
    bool u8(uint8_t& v) { return take(1) && (v = data_[pos_ - 1], true); }
    bool u16(uint16_t& v) { return take(2) && (v = le16(&data_[pos_ - 2]), true); }
    bool u32(uint32_t& v) { return take(4) && (v = le32(&data_[pos_ - 4]), true); }
    bool f64(double& v) { return take(8) && (v = le_double(&data_[pos_ - 8]), true); }
    // The next n bytes; false (and no move) when fewer remain.
    bool bytes(size_t n, std::span<const uint8_t>& out) {
        if (!take(n)) return false;
        out = data_.subspan(pos_ - n, n);
        return true;
    }

private:
    bool take(size_t n) {
        if (n > remaining()) return false;
        pos_ += n;
        return true;
    }
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

}  // namespace kavlo::workbook
