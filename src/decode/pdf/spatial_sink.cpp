#include "decode/pdf/spatial_sink.h"

#include <cmath>

namespace kavlo::pdf {

namespace {

// A glyph is upright when its baseline runs horizontally, whatever the slant of its upright
// strokes: fake italics shear the text matrix ([s 0 0.32s s x y]) but keep the baseline flat.
// Only a baseline at an angle (a diagonal watermark, a marker up the margin) is rotated; a tilt
// of up to about ten degrees still reads as a line of text.
constexpr double kMaxBaselineSlope = 0.18;

bool baseline_is_horizontal(const Matrix& m) { return std::fabs(m.b) <= kMaxBaselineSlope * std::fabs(m.a); }

}  // namespace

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
    out_.add(glyph.text, x0, y0, x1, y1, baseline_is_horizontal(m), pending_line_start_);
    pending_line_start_ = false;
}

}  // namespace kavlo::pdf
