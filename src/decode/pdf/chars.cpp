/*
 * Stores characters as fixed records that address their text by offset and size in one shared
 * string.
 */
#include "decode/pdf/chars.h"

#include <limits>

#include "decode/pdf/limits.h"

namespace kavlo {

void Chars::add(std::string_view text, double x0, double y0, double x1, double y1, bool upright, bool line_start) {
    constexpr size_t kMaxText = std::numeric_limits<uint32_t>::max();
    // The check is written as a subtraction so it cannot overflow. Offsets and sizes are stored in
    // 32 bits.
    if (text.size() > kMaxText - text_.size()) throw pdf::LimitExceeded("a page's text is larger than 4 GiB");
    items_.push_back({x0, y0, x1, y1, static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(text.size()), upright,
                      line_start});
    text_.append(text);
}

void Chars::add(const Chars& from, const CharItem& item) {
    // The text is copied out of the other list's buffer, because its offset is only valid there.
    add(from.text(item), item.x0, item.y0, item.x1, item.y1, item.upright, item.line_start);
}

void Chars::clear() {
    items_.clear();
    text_.clear();
}

void Chars::reserve(size_t chars, size_t text_bytes) {
    items_.reserve(chars);
    text_.reserve(text_bytes);
}

}  // namespace kavlo
