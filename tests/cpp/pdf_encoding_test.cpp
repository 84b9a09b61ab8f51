/*
 * Checks the PDF text-decoding tables and parsers. It covers glyph names turned into UTF-8, the
 * named base encodings indexed by byte code, standard-font lookup with aliases, substitutes and
 * widths, and creation dates parsed to a calendar day. Each test compares exact results for
 * literal inputs, so a changed expectation here means the decoder's behaviour changed.
 */
#include <gtest/gtest.h>

#include <string>

#include "decode/pdf/creation_date.h"
#include "decode/pdf/encodings.h"
#include "decode/pdf/standard_fonts.h"

namespace kavlo::pdf {
namespace {

TEST(GlyphNames, AdobeGlyphListRules) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The cases cover plain names and uniXXXX with upper-case hex only, several code units per
    // name and surrogates rejected. They also cover uXXXX up to the Unicode maximum, ligatures
    // split at underscores and suffixes after a dot dropped; unknown names give an empty string.
    for (Case c : {Case{"A", "A"}, Case{"Euro", "\xE2\x82\xAC"}, Case{"rupee", ""}, Case{"uni20B9", "\xE2\x82\xB9"},
                   Case{"uni00410042", "AB"}, Case{"uniD800", ""}, Case{"uni20b9", ""}, Case{"u1F600", "\xF0\x9F\x98\x80"},
                   Case{"u110000", ""}, Case{"f_f_i", "ffi"}, Case{"a.sc", "a"}, Case{".notdef", ""},
                   Case{"g123", ""}, Case{"", ""}}) {
        EXPECT_EQ(glyph_name_to_unicode(c.name), c.text) << c.name;
    }
    // The second argument enables an extra name table: a71 resolves only when it is true.
    EXPECT_EQ(glyph_name_to_unicode("a71", true), "\xE2\x97\x8F");
    EXPECT_EQ(glyph_name_to_unicode("a71", false), "");
}

TEST(BaseEncodings, NamesAndCodes) {
    ASSERT_NE(base_encoding("WinAnsiEncoding"), nullptr);
    EXPECT_STREQ(base_encoding("WinAnsiEncoding")[0x80], "Euro");
    EXPECT_STREQ(base_encoding("MacRomanEncoding")[0x80], "Adieresis");
    EXPECT_STREQ(base_encoding("PDFDocEncoding")[0xA0], "Euro");
    EXPECT_STREQ(standard_encoding()[0x27], "quoteright");
    EXPECT_STREQ(symbol_encoding()[0x61], "alpha");
    EXPECT_EQ(standard_encoding()[0x80], nullptr);
    // A name that is not a base encoding gives a null table, not a fallback.
    EXPECT_EQ(base_encoding("Identity-H"), nullptr);
}

TEST(StandardFonts, NamesAliasesAndWidths) {
    struct Case {
        const char* base_font;
        const char* standard;
    };
    for (Case c : {Case{"Helvetica", "Helvetica"}, Case{"ABCDEF+Arial,Bold", "Helvetica-Bold"},
                   Case{"TimesNewRomanPS-ItalicMT", "Times-Italic"}, Case{"CourierNew", "Courier"},
                   Case{"Symbol", "Symbol"}}) {
        auto* font = standard_font(c.base_font);
        ASSERT_NE(font, nullptr) << c.base_font;
        EXPECT_STREQ(font->name, c.standard);
    }
    EXPECT_EQ(standard_font("Calibri"), nullptr);
    EXPECT_EQ(standard_width(*standard_font("Helvetica"), "H"), 722);
    EXPECT_EQ(standard_width(*standard_font("Courier"), "W"), 600);
    EXPECT_EQ(standard_width(*standard_font("Helvetica"), "nosuchglyph"), std::nullopt);
    // The flags are PDF font-descriptor flags (1 fixed pitch, 2 serif, 64 italic); bold comes from
    // the -Bold in the name.
    EXPECT_STREQ(substitute_font("Calibri-Bold", 0)->name, "Helvetica-Bold");
    EXPECT_STREQ(substitute_font("Cambria", 2)->name, "Times-Roman");
    EXPECT_STREQ(substitute_font("Consolas", 1 | 64)->name, "Courier-Oblique");
}

TEST(CreationDate, DigitsAfterEveryLeadingPrefix) {
    using namespace date::literals;
    // Only year, month and day are kept, and the time and offset are ignored. A repeated D: prefix
    // is skipped, but leading space, seven digits, month 13, 29 February of a common year or a
    // non-digit byte all give nullopt.
    EXPECT_EQ(parse_creation_date("D:20240315093000+05'30'"), 2024_y / 3 / 15);
    EXPECT_EQ(parse_creation_date("D:D:20240229"), 2024_y / 2 / 29);
    EXPECT_EQ(parse_creation_date("D:2024031"), std::nullopt);
    EXPECT_EQ(parse_creation_date("D:20241345"), std::nullopt);
    EXPECT_EQ(parse_creation_date("D:20230229"), std::nullopt);
    EXPECT_EQ(parse_creation_date(" D:20240315"), std::nullopt);
    EXPECT_EQ(parse_creation_date("D:2024\xFF" "0315"), std::nullopt);
}

}  // namespace
}  // namespace kavlo::pdf
