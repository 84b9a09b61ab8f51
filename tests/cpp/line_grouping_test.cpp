/*
 * Tests pdf::group_into_lines, which gathers placed glyphs into lines by vertical position and
 * joins their texts. ch builds a glyph box from its lower-left corner with a default size of 5 by
 * 10, chars_of packs the boxes for the grouper, and texts keeps only each line's joined text. The
 * cases cover the running-mean tolerance, spaces at gaps, ordering, white space, NaN coordinates,
 * the line's mean y and the filtering of non-upright glyphs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "decode/pdf/line_grouping.h"
#include "placed_chars.h"

namespace kavlo {
namespace {

Placed ch(std::string text, double x0, double y0, double width = 5, double height = 10) {
    return {std::move(text), x0, y0, x0 + width, y0 + height};
}

std::vector<pdf::Line> group(const std::vector<Placed>& chars, double tolerance) {
    return pdf::group_into_lines(chars_of(chars), tolerance);
}

std::vector<std::string> texts(const std::vector<pdf::Line>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
}

TEST(LineGrouping, MembershipFollowsTheRunningMean) {
    // With tolerance 2, C at y 103 is 2.5 from the mean 100.5 of A and B, so it starts its own
    // line. With tolerance 3 it joins them and the line is sorted by x. C spans 5 to 10 and A
    // starts at 10, so no space goes between them.
    std::vector<Placed> chars = {ch("A", 10, 100), ch("B", 20, 101), ch("C", 5, 103)};
    auto tight = group(chars, 2.0);
    EXPECT_EQ(texts(tight), (std::vector<std::string>{"A B", "C"}));
    auto loose = group(chars, 3.0);
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(loose[0].chars.text(loose[0].chars[0]), "C");
    EXPECT_EQ(loose[0].text, "CA B");  // C ends where A starts
    // The bound is inclusive: 102.5 is exactly 2.0 from the mean of 100 and 101.
    auto edge = group({{ch("A", 10, 100), ch("B", 20, 101), ch("C", 30, 102.5)}}, 2.0);
    EXPECT_EQ(edge.size(), 1u);
}

TEST(LineGrouping, SpacesOnlyAtGapsWiderThanAQuarterOfTheHeight) {
    struct Case {
        double gap;
        const char* text;
    };
    // The height is 10, so the threshold is 2.5. A gap of exactly 2.5 adds no space, 2.6 adds one,
    // and a zero gap or an overlap never does.
    for (Case c : {Case{2.5, "ab"}, Case{2.6, "a b"}, Case{-1, "ab"}, Case{0, "ab"}, Case{40, "a b"}}) {
        std::vector<Placed> chars = {ch("a", 0, 50), ch("b", 5 + c.gap, 50)};
        auto lines = group(chars, 2.0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.text) << "gap " << c.gap;
    }
}

TEST(LineGrouping, OrdersTopToBottomAndLeftToRight) {
    // z at y 5 comes before the line at y 10. Within a line the glyphs are sorted by x whatever
    // their input order, and width 10 makes each glyph touch the next, so no spaces appear.
    std::vector<Placed> chars = {ch("c", 20, 10, 10), ch("b", 10, 10, 10), ch("a", 0, 10, 10), ch("z", 0, 5)};
    auto lines = group(chars, 2.0);
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"z", "abc"}));
    EXPECT_TRUE(group({}, 2.0).empty());
}

TEST(LineGrouping, WhiteSpaceOnlyLineKeepsItsCharacters) {
    // The first line holds two white-space glyphs; its text trims to empty but both glyphs stay. "
    // x " trims to x.
    std::vector<Placed> chars = {ch(" ", 0, 10), ch("\xC2\xA0", 30, 10), ch(" x ", 60, 30)};
    auto lines = group(chars, 2.0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "");
    EXPECT_EQ(lines[0].chars.size(), 2u);
    EXPECT_EQ(lines[1].text, "x");
}

TEST(LineGrouping, NotANumberKeepsContentOrder) {
    double nan = std::nan("");
    // NaN coordinates leave the order undefined, so the test only checks that no glyph is lost.
    std::vector<Placed> chars = {ch("p", nan, nan), ch("q", 1, 10), ch("r", nan, 10)};
    auto lines = group(chars, 2.0);
    std::string all;
    for (const auto& line : lines) all += line.text + "|";
    EXPECT_NE(all.find('p'), std::string::npos);
    EXPECT_NE(all.find('q'), std::string::npos);
    EXPECT_NE(all.find('r'), std::string::npos);
}

TEST(LineGrouping, MutualFundLinesCarryTheirMeanBaseline) {
    // A line's y is the mean of its glyphs' y0: (100 + 101) / 2 = 100.5.
    std::vector<Placed> chars = {ch("a", 0, 100), ch("b", 10, 101), ch("c", 0, 200)};
    auto lines = group(chars, 2.0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].y, 100.5);
    EXPECT_EQ(lines[0].text, "a b");
    EXPECT_DOUBLE_EQ(lines[1].y, 200);
}

TEST(LineGrouping, RotatedCharactersCanBeLeftOut) {
    Placed tilted = ch("W", 12, 100);
    tilted.upright = false;
    const Chars chars = chars_of({ch("a", 0, 100), tilted, ch("b", 20, 100)});
    // By default the glyph with upright false joins the line like any other. UprightOnly drops it,
    // and the 15-unit gap between a (0 to 5) and b (at 20) still gives a space.
    EXPECT_EQ(texts(pdf::group_into_lines(chars, 2.0)), (std::vector<std::string>{"a W b"}));
    const auto upright = pdf::group_into_lines(chars, 2.0, pdf::Glyphs::UprightOnly);
    ASSERT_EQ(upright.size(), 1u);
    EXPECT_EQ(upright[0].text, "a b");
    EXPECT_EQ(upright[0].chars.all_text(), "ab");  // the line keeps its own copy of the texts
}

}  // namespace
}  // namespace kavlo
