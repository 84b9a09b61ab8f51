/*
 * Validation, lossy decoding, encoding and cutting all rest on step(), which checks one sequence
 * against the well-formed byte ranges. validate() stops at the first bad sequence and reports its
 * offset; decode_lossy() replaces each bad stretch and goes on.
 */
#include "base/utf8.h"

namespace kavlo::utf8 {

namespace {

// Length of the well-formed sequence starting at bytes[i] (Unicode table 3-7), 0 if invalid,
// and whether the only problem is that the input ends inside it.
struct Step {
    size_t length = 0;
    bool cut_off = false;
};

// Only the first continuation byte has narrowed bounds: after E0 it must be A0..BF (no overlong
// forms), after ED 80..9F (no surrogates), after F4 80..8F (nothing past U+10FFFF).
Step step(std::span<const uint8_t> bytes, size_t i) {
    uint8_t b0 = bytes[i];
    if (b0 < 0x80) return {1, false};
    size_t need;
    uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) need = 1;
    else if (b0 == 0xE0) { need = 2; lo = 0xA0; }
    else if (b0 >= 0xE1 && b0 <= 0xEC) need = 2;
    else if (b0 == 0xED) { need = 2; hi = 0x9F; }
    else if (b0 >= 0xEE && b0 <= 0xEF) need = 2;
    else if (b0 == 0xF0) { need = 3; lo = 0x90; }
    else if (b0 >= 0xF1 && b0 <= 0xF3) need = 3;
    else if (b0 == 0xF4) { need = 3; hi = 0x8F; }
    else return {0, false};
    for (size_t k = 1; k <= need; ++k) {
        // Running out of input counts as cut off only when every byte present was acceptable; a
        // bad byte that is present fails first.
        if (i + k >= bytes.size()) return {0, true};
        uint8_t b = bytes[i + k];
        uint8_t l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
        if (b < l || b > h) return {0, false};
    }
    return {need + 1, false};
}

}  // namespace

Validation validate(std::span<const uint8_t> bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        Step s = step(bytes, i);
        // valid_prefix is then the offset where the failing sequence starts.
        if (s.length == 0) return {false, i, s.cut_off};
        i += s.length;
    }
    return {true, i, false};
}

std::string decode_lossy(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        Step s = step(bytes, i);
        if (s.length == 0) {
            out += "\xEF\xBF\xBD";
            // Skip the maximal invalid subpart: the lead byte plus any continuation bytes
            // that were still acceptable.
            size_t j = i + 1;
            if (bytes[i] >= 0xC2 && bytes[i] <= 0xF4) {
                while (j < bytes.size() && j < i + 4 && (bytes[j] & 0xC0) == 0x80) {
                    // A probe ending just after byte j that reads as cut off means j was still
                    // acceptable. E0 A0 41 gives one U+FFFD for E0 A0, then 'A'. E0 80 gives two,
                    // since 80 is below A0.
                    Step probe = step(bytes.first(j + 1), i);
                    if (!probe.cut_off) break;
                    ++j;
                }
            }
            i = j;
            continue;
        }
        out.append(reinterpret_cast<const char*>(bytes.data() + i), s.length);
        i += s.length;
    }
    return out;
}

void append(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form. For U+20AC the three-byte branch
    // writes E2 82 AC.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string describe_fault(const Validation& fault) {
    const std::string offset = std::to_string(fault.valid_prefix);
    return fault.truncated_at_end ? "incomplete byte sequence at byte offset " + offset + " (end of input)"
                                  : "invalid byte sequence at byte offset " + offset;
}

// When text is longer than bytes, text[end] exists; stepping back over continuation bytes lands on
// a sequence start. Cutting C3 A9 ("é") to one byte gives empty text.
std::string_view cut(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) return text;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace kavlo::utf8
