// The receiver of a content walk: the page and glyph callbacks of the text layer.
#pragma once

#include <string_view>

#include "decode/pdf/matrix.h"

namespace kavlo::pdf {

struct MediaBox {
    double left = 0, bottom = 0, right = 612, top = 792;
};

struct Glyph {
    Matrix transform;       // [Tz/100 0 0 1 0 Ts] × Tm × CTM; the font size is not included
    double width = 0;       // advance in text-space units per unit of font size
    double spacing = 0;     // character (and word) spacing added after the glyph
    double font_size = 0;
    std::string_view text;  // UTF-8; empty when the code has no Unicode mapping
};

class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void begin_page(int page_number, const MediaBox& media_box) = 0;
    virtual void output_char(const Glyph& glyph) = 0;
    virtual void begin_word() = 0;  // a shown string starts a text run
    virtual void end_line() = 0;    // Td, TD, Tm, T*, ' and "
    virtual void end_page() = 0;
};

}  // namespace kavlo::pdf
