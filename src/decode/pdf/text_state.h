// The part of the graphics state the text layer keeps: the CTM and the text state parameters,
// saved and restored together by q and Q.
#pragma once

#include "decode/pdf/font.h"
#include "decode/pdf/matrix.h"

namespace kavlo::pdf {

struct TextParams {
    double char_spacing = 0;      // Tc
    double word_spacing = 0;      // Tw
    double horizontal_scale = 1;  // Tz / 100
    double leading = 0;           // TL
    double rise = 0;              // Ts
    double font_size = 0;         // Tf
    int render_mode = 0;          // Tr; every mode is reported, invisible text included
    Font* font = nullptr;         // owned by the walk's font cache; null until Tf
};

struct GraphicsState {
    Matrix ctm;
    TextParams text;
};

}  // namespace kavlo::pdf
