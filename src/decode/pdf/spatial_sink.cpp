#include "decode/pdf/spatial_sink.h"

#include <cmath>

namespace kavlo::pdf {

void SpatialOutputDev::begin_page(int, const MediaBox& media_box) {
    out_.clear();
    page_height_ = media_box.top - media_box.bottom;
    pending_line_start_ = true;
}

void SpatialOutputDev::output_char(const Glyph& glyph) {
    const Matrix& m = glyph.transform;
    const double x0 = m.e;
    const double y0 = page_height_ - m.f;
    const double x1 = x0 + std::fabs(glyph.font_size * glyph.width * m.a);
    const double y1 = y0 + std::fabs(glyph.font_size * m.d);
    const bool upright = std::fabs(m.b) <= 0.5 && std::fabs(m.c) <= 0.5;
    out_.add(glyph.text, x0, y0, x1, y1, upright, pending_line_start_);
    pending_line_start_ = false;
}

}  // namespace kavlo::pdf
