/*
 * Stores strings back to back in one buffer with a running end offset per string, so string i
 * spans from the previous string's end to its own.
 */
#include "decode/workbook/string_table.h"

#include "base/utf8.h"
#include "decode/workbook/grid.h"

namespace kavlo::workbook {

Expected<bool, DecodeError> StringTable::add(std::string_view text) {
    // The count bound is checked before the text is cut, and the byte bound after the cut, on the
    // cut length.
    if (ends_.size() >= limits_->cells)
        return bound_crossed("the shared string table holds more than " + std::to_string(limits_->cells) +
                             " strings");
    text = utf8::cut(text, limits_->cell_text_bytes);
    if (text_.size() + text.size() > limits_->text_bytes)
        return bound_crossed("the shared strings hold more than " + std::to_string(limits_->text_bytes) +
                             " bytes of text");
    text_ += text;
    ends_.push_back(text_.size());
    return true;
}

std::string_view StringTable::at(size_t i) const {
    // Example: adding "ab", "" and "cde" gives text "abcde" and ends 2, 2, 5, so at(1) is "" and
    // at(2) is "cde".
    const size_t begin = i == 0 ? 0 : static_cast<size_t>(ends_[i - 1]);
    return std::string_view(text_).substr(begin, static_cast<size_t>(ends_[i]) - begin);
}

}  // namespace kavlo::workbook
