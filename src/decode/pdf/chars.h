// Positioned characters of a PDF, in top-down page coordinates: fixed-size records whose
// texts live side by side in one buffer, so that a page of them costs two allocations and
// the buffers can be reused for the next page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavlo {

struct CharItem {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t text_offset = 0;  // the glyph's UTF-8 text in its Chars' buffer; empty when the
    uint32_t text_size = 0;    // code has no Unicode mapping
    bool upright = true;      // the glyph's baseline runs horizontally (it may still be slanted)
    bool line_start = false;  // the content started a new text line (Td, Tm, T*, ' or ") here
};

class Chars {
public:
    // Appends a character. Throws pdf::LimitExceeded when the texts would pass 4 GiB.
    void add(std::string_view text, double x0, double y0, double x1, double y1, bool upright, bool line_start);
    // Appends a character of another list, with its text.
    void add(const Chars& from, const CharItem& item);
    // Empties the list, keeping its buffers for the next page.
    void clear();
    void reserve(size_t chars, size_t text_bytes);

    std::string_view text(const CharItem& item) const { return {text_.data() + item.text_offset, item.text_size}; }
    // Every character's text in order, with nothing between them.
    std::string_view all_text() const { return text_; }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const CharItem& operator[](size_t i) const { return items_[i]; }
    const CharItem& front() const { return items_.front(); }
    const CharItem& back() const { return items_.back(); }
    std::vector<CharItem>::const_iterator begin() const { return items_.begin(); }
    std::vector<CharItem>::const_iterator end() const { return items_.end(); }

private:
    std::vector<CharItem> items_;
    std::string text_;
};

}  // namespace kavlo
