// The standard 14 fonts: which one a font name stands for, and their glyph widths.
#pragma once

#include <optional>
#include <string_view>

#include "decode/pdf/pdf_tables.h"

namespace kavlo::pdf {

// The standard font a BaseFont names, directly or by a common alias ("Arial,Bold" is
// Helvetica-Bold); a subset tag such as "ABCDEF+" is ignored. nullptr when there is none.
const tables::StandardFont* standard_font(std::string_view base_font);

// The standard font to measure a non-embedded font without widths by, from its descriptor
// flags (fixed pitch, serif) and name (bold, italic).
const tables::StandardFont* substitute_font(std::string_view base_font, long long flags);

std::optional<int> standard_width(const tables::StandardFont& font, std::string_view glyph_name);

}  // namespace kavlo::pdf
