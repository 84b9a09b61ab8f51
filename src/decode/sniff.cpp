/*
 * Decides what kind of container the caller's bytes are. The signature checks come first.
 * Otherwise the bytes count as text only if three things hold after an optional UTF-8 byte order
 * mark is dropped: at most `limits.sniff_window` bytes are looked at, they are valid UTF-8, and
 * they hold no control bytes except tab, line feed and carriage return. Everything else is
 * Unknown.
 */
#include "decode/sniff.h"

#include <algorithm>
#include <array>

#include "base/utf8.h"

namespace kavlo {

namespace {

constexpr std::array<uint8_t, 8> kOle2Magic{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::array<uint8_t, 4> kZipMagic{0x50, 0x4B, 0x03, 0x04};
constexpr std::array<uint8_t, 4> kPdfMagic{0x25, 0x50, 0x44, 0x46};

template <size_t N>
bool starts_with(std::span<const uint8_t> bytes, const std::array<uint8_t, N>& magic) {
    // The length check comes first, so `std::equal` never reads past a span shorter than the
    // signature.
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Control bytes other than tab, line feed and carriage return mark a binary file.
bool is_binary_byte(uint8_t b) { return b < 9 || b == 11 || b == 12 || (b >= 14 && b <= 31); }

}  // namespace

Container sniff(std::span<const uint8_t> bytes, const TextLimits& limits) {
    if (starts_with(bytes, kOle2Magic)) return Container::Ole2;
    if (starts_with(bytes, kZipMagic)) return Container::Zip;
    if (starts_with(bytes, kPdfMagic)) return Container::Pdf;
    // The byte order mark is dropped only after the signature checks. A file holding nothing but
    // the mark is therefore empty here and Unknown.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
    if (bytes.empty()) return Container::Unknown;

    auto window = bytes.first(std::min(bytes.size(), limits.sniff_window));
    auto check = utf8::validate(window);
    if (!check.valid) {
        // Any bad sequence inside the window makes the bytes Unknown. A sequence that merely runs
        // off the end, as a multibyte character split by the window limit does, is forgiven, and
        // only the valid prefix before it is checked for control bytes.
        if (!check.truncated_at_end) return Container::Unknown;
        window = window.first(check.valid_prefix);
    }
    if (std::any_of(window.begin(), window.end(), is_binary_byte)) return Container::Unknown;
    return Container::Text;
}

}  // namespace kavlo
