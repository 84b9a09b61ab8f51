/*
 * Tests the two CMap parsers. ToUnicodeMap maps character codes to UTF-8 text from bfchar and
 * bfrange sections. CodeToCid splits a byte string into codes by its codespace ranges and maps
 * each code to a CID. Both helpers pass an operand allowance of 1000 and throw away the used
 * count, which only StopsAtItsOperandAllowance inspects.
 */
#include <gtest/gtest.h>

#include <string>

#include "decode/pdf/cmap.h"

namespace kavlo::pdf {
namespace {

ToUnicodeMap parse_to_unicode(std::string_view data) {
    size_t used = 0;
    return ToUnicodeMap::parse(data, 1000, used);
}

CodeToCid parse_code_to_cid(std::string_view data) {
    size_t used = 0;
    return CodeToCid::parse(data, 1000, used);
}

TEST(ToUnicodeMap, CharsRangesArraysAndSurrogates) {
    auto map = parse_to_unicode(
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "3 beginbfchar <01> <0041> <02> <D83DDE00> <03> /Euro endbfchar\n"
        "2 beginbfrange <10> <12> <00E9> <20> <22> [<0066006C> <0058>] endbfrange\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end");
    // Code 02's target is a surrogate pair and decodes to a single four-byte UTF-8 character. Code
    // 03 names a glyph instead of giving hex, and resolves to a three-byte character.
    EXPECT_EQ(map.lookup(0x01), "A");
    EXPECT_EQ(map.lookup(0x02), "\xF0\x9F\x98\x80");
    EXPECT_EQ(map.lookup(0x03), "\xE2\x82\xAC");
    // A plain range adds the code's offset from the range start to the target. An array range
    // takes one entry per code, and an entry may hold more than one character, as with fl.
    EXPECT_EQ(map.lookup(0x11), "\xC3\xAA");  // U+00E9 + 1
    EXPECT_EQ(map.lookup(0x20), "fl");
    EXPECT_EQ(map.lookup(0x21), "X");
    EXPECT_EQ(map.lookup(0x22), std::nullopt);  // the array is shorter than the range
    EXPECT_EQ(map.lookup(0x13), std::nullopt);
    EXPECT_EQ(map.lookup(0x00), std::nullopt);
}

TEST(ToUnicodeMap, HugeRangesStayRangesAndOverflowIsReplaced) {
    // The 32-bit range is kept as one range rather than expanded entry by entry. Code n maps to
    // the start value plus n, so from code 2 on the result passes the last code point and the
    // replacement character is returned.
    auto map = parse_to_unicode("1 beginbfrange <00000000> <FFFFFFFF> <DBFFDFFE> endbfrange");
    EXPECT_EQ(map.lookup(0), "\xF4\x8F\xBF\xBE");   // U+10FFFE
    EXPECT_EQ(map.lookup(1), "\xF4\x8F\xBF\xBF");   // U+10FFFF
    EXPECT_EQ(map.lookup(2), "\xEF\xBF\xBD");       // past the last code point
    EXPECT_EQ(map.lookup(0xFFFFFFFF), "\xEF\xBF\xBD");
}

TEST(ToUnicodeMap, BrokenInputGivesWhatCanBeRead) {
    EXPECT_TRUE(parse_to_unicode("").empty());
    EXPECT_TRUE(parse_to_unicode("beginbfchar <01> endbfchar <<<< ((( [[[").empty());
    // Each bad entry is skipped on its own, so the bfchar section after the range is still read.
    auto map = parse_to_unicode("beginbfrange <05> <01> <0041> <0102030405> <0102030406> <0041> endbfrange "
                                   "beginbfchar <01> <D800> endbfchar");
    EXPECT_TRUE(map.lookup(0x03) == std::nullopt);  // reversed range and five-byte codes are dropped
    EXPECT_EQ(map.lookup(0x01), "\xEF\xBF\xBD");   // a lone surrogate
}

TEST(ToUnicodeMap, StopsAtItsOperandAllowance) {
    size_t used = 0;
    // With an allowance of 6 the array range is read whole, so code 02 maps to B. Parsing then
    // stops with used equal to the allowance.
    auto map = ToUnicodeMap::parse("beginbfrange <01> <02> [<0041> <0042>] endbfrange "
                                   "beginbfchar <03> <0043> <04> <0044> endbfchar", 6, used);
    EXPECT_EQ(used, 6u);
    EXPECT_EQ(map.lookup(0x02), "B");
    EXPECT_EQ(map.lookup(0x03), std::nullopt);  // the second section was cut off before its end
}

TEST(CodeToCid, CodespacesDecideCodeLengths) {
    // One-byte codes cover 00 to 80 and two-byte codes cover 8140 to FFFF, so A is one byte and
    // 0x81 opens a two-byte code. The cidrange gives 8141 the CID 500 + 1 = 501, and an unmapped
    // code such as 0x42 gets CID 0.
    auto map = parse_code_to_cid(
        "begincmap 2 begincodespacerange <00> <80> <8140> <FFFF> endcodespacerange\n"
        "1 begincidrange <8140> <817F> 500 endcidrange 1 begincidchar <41> 7 endcidchar endcmap");
    std::string bytes = "A\x81\x41\x81";
    auto first = map.next_code(bytes, 0);
    EXPECT_EQ(first.value, 0x41u);
    EXPECT_EQ(first.length, 1);
    EXPECT_EQ(map.cid(first.value), 7u);
    auto second = map.next_code(bytes, 1);
    EXPECT_EQ(second.value, 0x8141u);
    EXPECT_EQ(second.length, 2);
    EXPECT_EQ(map.cid(second.value), 501u);
    // The lead byte with no second byte is consumed alone, as a one-byte code.
    auto cut = map.next_code(bytes, 3);  // a lead byte at the end of the string
    EXPECT_EQ(cut.length, 1);
    EXPECT_EQ(map.cid(0x42), 0u);
}

TEST(CodeToCid, IdentityAndUsecmap) {
    auto identity = CodeToCid::identity();
    std::string bytes("\x12\x34\x56", 3);
    // Identity reads two bytes per code, high byte first, and returns the code itself as the CID;
    // a single trailing byte becomes a one-byte code.
    auto code = identity.next_code(bytes, 0);
    EXPECT_EQ(code.value, 0x1234u);
    EXPECT_EQ(code.length, 2);
    EXPECT_EQ(identity.cid(0x1234), 0x1234u);
    EXPECT_EQ(identity.next_code(bytes, 2).length, 1);

    // With usecmap, codes the cidchar section leaves out fall back to the identity mapping, while
    // the section's own entries override it.
    auto derived = parse_code_to_cid("/Identity-H usecmap 1 begincidchar <0041> 9 endcidchar");
    EXPECT_EQ(derived.cid(0x41), 9u);
    EXPECT_EQ(derived.cid(0x42), 0x42u);
}

TEST(ToUnicodeMap, TargetsAreCutToTheGlyphTextBound) {
    size_t used = 0;
    std::string target(4 * 100, '0');
    for (size_t i = 0; i < 100; ++i) target.replace(4 * i, 4, "00E9");  // é, two bytes each
    // The last argument, 9, bounds the bytes of one glyph's text. Each character takes two bytes,
    // so four characters (8 bytes) fit and a fifth would reach 10. Range targets are cut to the
    // same bound.
    auto map = ToUnicodeMap::parse("1 beginbfchar <01> <" + target + "> endbfchar 1 beginbfrange <02> <03> <" +
                                       target + "> endbfrange",
                                   1000, used, 9);
    EXPECT_EQ(map.lookup(0x01), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(map.lookup(0x03)->size(), 8u);  // cut at a character, never inside one
}

}  // namespace
}  // namespace kavlo::pdf
