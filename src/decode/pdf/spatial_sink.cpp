#include "decode/pdf/spatial_sink.h"

#include <cmath>

namespace kavlo::pdf {

void SpatialOutputDev::begin_page(int, const MediaBox& media_box) {
    chars_.clear();
    line_starts_.clear();
    page_height_ = media_box.top - media_box.bottom;
    pending_line_start_ = true;
}

void SpatialOutputDev::output_char(const Glyph& glyph) {
    const Matrix& m = glyph.transform;
    CharItem item;
    item.text.assign(glyph.text);
    item.x0 = m.e;
    item.y0 = page_height_ - m.f;
    item.x1 = item.x0 + std::fabs(glyph.font_size * glyph.width * m.a);
    item.y1 = item.y0 + std::fabs(glyph.font_size * m.d);
    item.upright = std::fabs(m.b) <= 0.5 && std::fabs(m.c) <= 0.5;
    chars_.push_back(std::move(item));
    line_starts_.push_back(pending_line_start_);
    pending_line_start_ = false;
}

void SpatialOutputDev::end_page() {
    layout_.pages.push_back(std::move(chars_));
    layout_.line_starts.push_back(std::move(line_starts_));
    chars_.clear();
    line_starts_.clear();
}

}  // namespace kavlo::pdf
