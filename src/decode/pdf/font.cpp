/*
 * Chooses a loader by font subtype and reads ToUnicode maps, charging the stream budget for the
 * bytes read and the cmap work done.
 */
#include "decode/pdf/font.h"

#include "decode/pdf/font_loaders.h"
#include "decode/pdf/objects.h"

namespace kavlo::pdf {

ToUnicodeMap read_to_unicode(QPDFObjectHandle dict, StreamBudget& budget) {
    auto stream = dict_key(dict, "/ToUnicode");
    if (!stream.isStream()) return {};
    size_t used = 0;
    // The map is parsed against the remaining cmap allowance, and only the amount actually used is
    // charged afterward.
    auto map = ToUnicodeMap::parse(budget.read(stream), budget.cmap_allowance(), used, budget.limits().glyph_text_bytes);
    budget.charge_cmap(used);
    return map;
}

std::unique_ptr<Font> load_font(QPDFObjectHandle dict, StreamBudget& budget) {
    if (!dict.isDictionary()) return fallback_font();
    if (name_value(dict_key(dict, "/Subtype")) == "Type0") return load_composite_font(dict, budget);
    return load_simple_font(dict, budget);
}

std::unique_ptr<Font> fallback_font() {
    auto dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    dict.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Helvetica"));
    static const PdfLimits kDefaults;
    // The budget has zero bytes, so loading this synthetic dictionary reads no stream.
    StreamBudget no_streams(0, kDefaults);
    return load_simple_font(dict, no_streams);
}

}  // namespace kavlo::pdf
