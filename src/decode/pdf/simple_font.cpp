// Simple fonts: one byte per code, an encoding that names each code's glyph, and widths from
// the font's Widths array or, for fonts without one, the standard 14 metrics.
#include <array>

#include "base/utf8.h"
#include "decode/pdf/encodings.h"
#include "decode/pdf/font_loaders.h"
#include "decode/pdf/objects.h"
#include "decode/pdf/standard_fonts.h"

namespace kavlo::pdf {

namespace {

using GlyphNames = std::array<std::string, 256>;

// Decoding is a table lookup. The text and width of all 256 codes are fixed when the font is
// loaded, and every call consumes exactly one byte.
class SimpleFont final : public Font {
public:
    SimpleFont(std::array<std::string, 256> texts, std::array<double, 256> widths)
        : texts_(std::move(texts)), widths_(widths) {}

    // pos must index a byte of bytes. The byte is read as unsigned char, so a code such as 0xE9
    // indexes entry 233 rather than going negative. The returned position is where the next glyph
    // starts.
    size_t next(std::string_view bytes, size_t pos, DecodedGlyph& out) override {
        auto code = static_cast<unsigned char>(bytes[pos]);
        out = {code, 1, widths_[code], texts_[code]};
        return pos + 1;
    }

private:
    std::array<std::string, 256> texts_;
    std::array<double, 256> widths_;
};

// Used when the font names no known base encoding. The Symbol and ZapfDingbats standard fonts get
// their own encodings; every other font, non-standard fonts included, gets the standard encoding.
EncodingTable default_encoding(const tables::StandardFont* standard) {
    if (standard && std::string_view(standard->name) == "Symbol") return symbol_encoding();
    if (standard && std::string_view(standard->name) == "ZapfDingbats") return zapf_dingbats_encoding();
    return standard_encoding();
}

// The glyph name of every code: the base encoding, then the Differences array over it.
GlyphNames glyph_names(QPDFObjectHandle dict, const tables::StandardFont* standard) {
    auto encoding = dict_key(dict, "/Encoding");
    // /Encoding may be a name, or a dictionary whose /BaseEncoding names the base. An unknown or
    // missing name leaves base null, and the next line then picks the default.
    auto base_name = encoding.isDictionary() ? name_value(encoding.getKey("/BaseEncoding")) : name_value(encoding);
    EncodingTable base = base_name ? base_encoding(*base_name) : nullptr;
    if (!base) base = default_encoding(standard);
    GlyphNames names;
    for (int code = 0; code < 256; ++code) {
        // Codes the base leaves unnamed stay empty strings.
        if (base[code]) names[code] = base[code];
    }
    auto differences = dict_key(encoding, "/Differences");
    if (!differences.isArray()) return names;
    // Starting at -1 puts any names that come before the first integer out of range, so they are
    // skipped.
    long long code = -1;
    for (auto& item : differences.aitems()) {
        if (auto start = integer_value(item)) {
            code = *start;
        } else if (auto name = name_value(item)) {
            // Each name takes the current code and advances it by one, so [32 /space /exclam]
            // names codes 32 and 33. Once the code leaves 0..255, every name is skipped until the
            // next integer resets it.
            if (code >= 0 && code < 256) names[code++] = *name;
        }
    }
    return names;
}

// Glyph-space width to text space: 1/1000 for ordinary fonts, the FontMatrix for Type3.
double width_scale(QPDFObjectHandle dict) {
    if (name_value(dict_key(dict, "/Subtype")) != "Type3") return 0.001;
    auto matrix = dict_key(dict, "/FontMatrix");
    // Only the first FontMatrix entry is used. For [0.01 0 0 0.01 0 0], a width of 500 becomes 5
    // text-space units.
    if (matrix.isArray() && matrix.getArrayNItems() == 6) {
        if (auto a = number_value(matrix.getArrayItem(0))) return *a;
    }
    return 0.001;
}

std::array<double, 256> glyph_widths(QPDFObjectHandle dict, const GlyphNames& names,
                                     const tables::StandardFont* standard) {
    auto descriptor = dict_key(dict, "/FontDescriptor");
    // Codes that neither the Widths array nor the metrics cover keep this value, which is 0 when
    // the descriptor has no entry.
    double missing = number_value(dict_key(descriptor, "/MissingWidth")).value_or(0);
    std::array<double, 256> widths;
    widths.fill(missing);
    auto array = dict_key(dict, "/Widths");
    if (array.isArray()) {
        long long first = integer_value(dict_key(dict, "/FirstChar")).value_or(0);
        int count = array.getArrayNItems();
        // Entry i is the width of code FirstChar + i. With FirstChar 32 and 95 entries, codes 32
        // to 126 are set; entries that would land below 0 or above 255 are dropped.
        for (int i = 0; i < count && first + i < 256; ++i) {
            if (first + i < 0) continue;
            if (auto width = number_value(array.getArrayItem(i))) widths[first + i] = *width;
        }
    } else {
        // Only the standard 14 may leave their widths out; for any other font the nearest
        // standard font by style gives better positions than no widths at all.
        long long flags = integer_value(dict_key(descriptor, "/Flags")).value_or(0);
        auto base_font = name_value(dict_key(dict, "/BaseFont")).value_or("");
        const tables::StandardFont* metrics = standard ? standard : substitute_font(base_font, flags);
        for (int code = 0; code < 256; ++code) {
            // A code whose glyph name the metrics lack, or that has no name, keeps the missing
            // width.
            if (auto width = standard_width(*metrics, names[code])) widths[code] = *width;
        }
    }
    double scale = width_scale(dict);
    // The scale applies to both paths, including the missing width.
    for (double& width : widths) width *= scale;
    return widths;
}

}  // namespace

// Builds the glyph names first, because the fallback text and the standard widths are both looked
// up by glyph name.
std::unique_ptr<Font> load_simple_font(QPDFObjectHandle dict, StreamBudget& budget) {
    auto base_font = name_value(dict_key(dict, "/BaseFont")).value_or("");
    const tables::StandardFont* standard = standard_font(base_font);
    bool zapf = standard && std::string_view(standard->name) == "ZapfDingbats";
    auto names = glyph_names(dict, standard);
    // The ToUnicode map is read through the document's stream budget.
    auto to_unicode = read_to_unicode(dict, budget);
    std::array<std::string, 256> texts;
    for (int code = 0; code < 256; ++code) {
        auto mapped = to_unicode.lookup(static_cast<uint32_t>(code));
        // A ToUnicode mapping wins. Otherwise the glyph name is turned into text, with the
        // ZapfDingbats flag passed along, and the result is cut to the per-glyph byte limit.
        texts[code] = mapped ? std::move(*mapped)
                             : std::string(utf8::cut(glyph_name_to_unicode(names[code], zapf),
                                                     budget.limits().glyph_text_bytes));
    }
    return std::make_unique<SimpleFont>(std::move(texts), glyph_widths(dict, names, standard));
}

}  // namespace kavlo::pdf
