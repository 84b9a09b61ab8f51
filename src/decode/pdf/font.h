// Fonts as the text layer needs them: how a shown string splits into codes, and each code's
// Unicode text and advance width.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <qpdf/QPDFObjectHandle.hh>

#include "decode/pdf/stream_data.h"

namespace kavlo::pdf {

struct DecodedGlyph {
    uint32_t code = 0;
    uint8_t length = 1;  // bytes of the shown string this code took
    double width = 0;       // text-space advance per unit of font size
    std::string_view text;  // UTF-8, empty when the code has no Unicode mapping; valid until
                            // the font decodes its next glyph
};

class Font {
public:
    virtual ~Font() = default;
    // Decodes the glyph that starts at `pos` (inside `bytes`) and returns the position after it.
    virtual size_t next(std::string_view bytes, size_t pos, DecodedGlyph& out) = 0;
};

// Loads a font dictionary: simple fonts (Type1, MMType1, TrueType, Type3) and Type0 composite
// fonts. Anything that is not a dictionary gives the fallback font.
std::unique_ptr<Font> load_font(QPDFObjectHandle dict, StreamBudget& budget);

// Helvetica in the standard encoding: used where a content stream shows text without a font.
std::unique_ptr<Font> fallback_font();

}  // namespace kavlo::pdf
