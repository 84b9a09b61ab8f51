// CMaps: the ToUnicode map of a font (codes to text) and the encoding CMap of a composite font
// (byte strings to codes to CIDs), parsed from their PostScript-like stream text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavlo::pdf {

class ToUnicodeMap {
public:
    // The UTF-8 text of a code, or nothing when the map does not name it.
    std::optional<std::string> lookup(uint32_t code) const;
    bool empty() const { return singles_.empty() && ranges_.empty(); }

    // Reads bfchar and bfrange sections (a range may give its first target, which counts up
    // from there, or an array of targets). Targets are UTF-16BE, surrogate pairs included.
    // At most `max_operands` operands are read; `used` receives how many were. A target's
    // text is cut to `max_text_bytes` of UTF-8.
    static ToUnicodeMap parse(std::string_view data, size_t max_operands, size_t& used,
                              size_t max_text_bytes = SIZE_MAX);

private:
    struct Range {
        uint32_t low, high;
        std::u32string first;  // the target of `low`; later codes add to its last character
    };
    std::unordered_map<uint32_t, std::string> singles_;
    std::vector<Range> ranges_;  // sorted by low
    size_t max_text_bytes_ = SIZE_MAX;
};

class CodeToCid {
public:
    struct Code {
        uint32_t value;
        uint8_t length;  // bytes taken from the string
    };

    // Identity-H and Identity-V: two-byte codes that are their own CIDs.
    static CodeToCid identity();
    // An embedded CMap stream: codespace ranges, cidchar and cidrange sections, and usecmap of
    // an Identity CMap.
    static CodeToCid parse(std::string_view data, size_t max_operands, size_t& used);

    // The code starting at `pos` (which must be inside `bytes`), by the codespace ranges.
    Code next_code(std::string_view bytes, size_t pos) const;
    uint32_t cid(uint32_t code) const;

private:
    struct Codespace {
        uint32_t low, high;
        uint8_t length;
    };
    struct Range {
        uint32_t low, high, first_cid;
    };
    std::vector<Codespace> codespaces_;
    std::unordered_map<uint32_t, uint32_t> singles_;
    std::vector<Range> ranges_;  // sorted by low
    bool identity_fallback_ = false;
};

}  // namespace kavlo::pdf
