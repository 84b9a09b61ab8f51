// UTF-8 validation and lossy decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kavlo::utf8 {

struct Validation {
    bool valid = true;
    size_t valid_prefix = 0;        // bytes before the first fault
    bool truncated_at_end = false;  // the only fault is a sequence cut off by the end
};

Validation validate(std::span<const uint8_t> bytes);
// Where validation failed, by byte offset: "invalid byte sequence at byte offset 12" or
// "incomplete byte sequence at byte offset 12 (end of input)".
std::string describe_fault(const Validation& fault);
inline bool is_valid(std::string_view s) {
    return validate({reinterpret_cast<const uint8_t*>(s.data()), s.size()}).valid;
}

// Decodes UTF-8, replacing every invalid or cut-off sequence with U+FFFD.
std::string decode_lossy(std::span<const uint8_t> bytes);
inline std::string decode_lossy(std::string_view s) {
    return decode_lossy({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

// The text cut to at most `bytes`, at the start of a character, so that no sequence is split.
std::string_view cut(std::string_view text, size_t bytes);

// Appends the UTF-8 encoding of a code point (invalid code points become U+FFFD).
void append(std::string& out, char32_t cp);

}  // namespace kavlo::utf8
