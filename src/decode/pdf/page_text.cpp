#include "decode/pdf/page_text.h"

#include <cmath>

namespace kavlo::pdf {

void PlainTextSink::begin_page(int, const MediaBox& media_box) {
    page_height_ = media_box.top - media_box.bottom;
}

void PlainTextSink::output_char(const Glyph& glyph) {
    const Matrix& m = glyph.transform;
    double x = m.e;
    double y = page_height_ - m.f;
    // The glyph's size on the page: the geometric mean of the transformed (size, size)
    // vector's components. Rotated text makes one component negative; its magnitude counts.
    double size = std::fabs(glyph.font_size) * std::sqrt(std::fabs((m.a + m.c) * (m.b + m.d)));
    if (word_start_) {
        double rise = std::fabs(y - last_baseline_);
        if (rise > 1.5 * size) text_ += '\n';
        if (rise > 0.5 * size && x < last_end_) text_ += '\n';
        if (x > last_end_ + 0.1 * size) text_ += ' ';
    }
    text_.append(glyph.text);
    word_start_ = false;
    last_baseline_ = y;
    last_end_ = x + glyph.width * size;
}

}  // namespace kavlo::pdf
