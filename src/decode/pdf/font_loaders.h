// The loaders behind load_font, one per kind of font, and the parts they share.
#pragma once

#include <memory>

#include <qpdf/QPDFObjectHandle.hh>

#include "decode/pdf/cmap.h"
#include "decode/pdf/font.h"

namespace kavlo::pdf {

std::unique_ptr<Font> load_simple_font(QPDFObjectHandle dict, StreamBudget& budget);
std::unique_ptr<Font> load_composite_font(QPDFObjectHandle dict, StreamBudget& budget);

// The font's ToUnicode stream, parsed; empty when it has none.
ToUnicodeMap read_to_unicode(QPDFObjectHandle dict, StreamBudget& budget);

}  // namespace kavlo::pdf
