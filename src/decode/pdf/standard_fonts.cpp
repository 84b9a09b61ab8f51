/*
 * Maps a font name to one of the standard 14 metrics tables and looks up glyph widths in those
 * tables. standard_font strips a subset tag from the name and tries an exact table name. If that
 * fails, it folds the name and compares it against a fixed alias list. substitute_font instead
 * builds a family and style from descriptor flags and words in the name. standard_width does a
 * binary search, so each font's width rows must be sorted by glyph name.
 */
#include "decode/pdf/standard_fonts.h"

#include <algorithm>
#include <string>

namespace kavlo::pdf {

namespace {

// Names PDF writers use for the standard fonts, matched after spaces, commas and hyphens are
// dropped and letters lower-cased.
struct Alias {
    std::string_view folded;
    std::string_view standard;
};

// Keys must already be folded, because they are only compared with folded(). Values must be exact
// table names, or by_name returns nullptr. For example, "Arial,Bold" folds to "arialbold" and so
// resolves to Helvetica-Bold.
const Alias kAliases[] = {
    {"courier", "Courier"},
    {"couriernew", "Courier"},
    {"courierbold", "Courier-Bold"},
    {"couriernewbold", "Courier-Bold"},
    {"courieroblique", "Courier-Oblique"},
    {"courieritalic", "Courier-Oblique"},
    {"couriernewitalic", "Courier-Oblique"},
    {"courierboldoblique", "Courier-BoldOblique"},
    {"courierbolditalic", "Courier-BoldOblique"},
    {"couriernewbolditalic", "Courier-BoldOblique"},
    {"helvetica", "Helvetica"},
    {"arial", "Helvetica"},
    {"arialmt", "Helvetica"},
    {"helveticabold", "Helvetica-Bold"},
    {"arialbold", "Helvetica-Bold"},
    {"arialboldmt", "Helvetica-Bold"},
    {"helveticaoblique", "Helvetica-Oblique"},
    {"helveticaitalic", "Helvetica-Oblique"},
    {"arialitalic", "Helvetica-Oblique"},
    {"arialitalicmt", "Helvetica-Oblique"},
    {"helveticaboldoblique", "Helvetica-BoldOblique"},
    {"helveticabolditalic", "Helvetica-BoldOblique"},
    {"arialbolditalic", "Helvetica-BoldOblique"},
    {"arialbolditalicmt", "Helvetica-BoldOblique"},
    {"timesroman", "Times-Roman"},
    {"times", "Times-Roman"},
    {"timesnewroman", "Times-Roman"},
    {"timesnewromanps", "Times-Roman"},
    {"timesnewromanpsmt", "Times-Roman"},
    {"timesbold", "Times-Bold"},
    {"timesnewromanbold", "Times-Bold"},
    {"timesnewromanpsboldmt", "Times-Bold"},
    {"timesitalic", "Times-Italic"},
    {"timesnewromanitalic", "Times-Italic"},
    {"timesnewromanpsitalicmt", "Times-Italic"},
    {"timesbolditalic", "Times-BoldItalic"},
    {"timesnewromanbolditalic", "Times-BoldItalic"},
    {"timesnewromanpsbolditalicmt", "Times-BoldItalic"},
    {"symbol", "Symbol"},
    {"zapfdingbats", "ZapfDingbats"},
};

std::string_view without_subset_tag(std::string_view name) {
    // A tag is exactly six ASCII capitals and a plus, with at least one character after it.
    // "ABCDEF+Arial" becomes "Arial", while "ABCDEF+" and "abcdef+Arial" are kept whole.
    if (name.size() > 7 && name[6] == '+' &&
        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; })) {
        name.remove_prefix(7);
    }
    return name;
}

std::string folded(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Only ASCII capitals are lowered; every other byte passes through unchanged.
        if (c == ' ' || c == ',' || c == '-') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

const tables::StandardFont* by_name(std::string_view name) {
    // A linear scan; the first table entry with this exact name is returned.
    for (const auto& font : tables::standard_fonts) {
        if (font.name == name) return &font;
    }
    return nullptr;
}

}  // namespace

const tables::StandardFont* standard_font(std::string_view base_font) {
    auto name = without_subset_tag(base_font);
    // An exact table name wins before any folding, so the canonical names need no alias entries.
    if (auto* exact = by_name(name)) return exact;
    auto key = folded(name);
    for (const auto& alias : kAliases) {
        if (alias.folded == key) return by_name(alias.standard);
    }
    return nullptr;
}

const tables::StandardFont* substitute_font(std::string_view base_font, long long flags) {
    constexpr long long kFixedPitch = 1, kSerif = 2, kItalic = 64, kForceBold = 1 << 18;
    auto key = folded(without_subset_tag(base_font));
    // Style words are matched anywhere in the folded name, so "ArialSemibold" counts as bold, and
    // "Oblique" counts as italic just as "Italic" does.
    bool bold = (flags & kForceBold) || key.find("bold") != std::string::npos;
    bool italic = (flags & kItalic) || key.find("italic") != std::string::npos ||
                  key.find("oblique") != std::string::npos;
    static const std::string_view kFamilies[3][4] = {
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    };
    // Fixed pitch outranks serif, and neither flag selects Helvetica. The column adds 1 for bold
    // and 2 for italic, so flags 2 | 64 select row 1, column 2: Times-Italic.
    int family = (flags & kFixedPitch) ? 2 : (flags & kSerif) ? 1 : 0;
    return by_name(kFamilies[family][(bold ? 1 : 0) + (italic ? 2 : 0)]);
}

std::optional<int> standard_width(const tables::StandardFont& font, std::string_view glyph_name) {
    auto end = font.widths + font.size;
    // lower_bound needs the rows sorted by name under the same byte-wise order that string_view's
    // < uses.
    auto it = std::lower_bound(font.widths, end, glyph_name,
                               [](const tables::NamedWidth& row, std::string_view key) { return row.name < key; });
    // lower_bound only finds the first row not less than the name, so an exact match still has to
    // be confirmed.
    if (it == end || it->name != glyph_name) return std::nullopt;
    return it->width;
}

}  // namespace kavlo::pdf
