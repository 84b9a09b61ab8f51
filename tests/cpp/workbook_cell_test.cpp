/*
 * Exercises the workbook building blocks: format_float and Cell display, head_text over the first
 * sheet, and date format detection. It also covers GridBuilder with one Budget shared by all
 * sheets of a workbook, the shared StringTable, and Cell's inline and heap text storage. Limits
 * come from WorkbookLimits, and each refusal is an error whose text begins with Failed to open
 * workbook.
 */
#include <gtest/gtest.h>

#include <limits>

#include "decode/workbook/grid.h"
#include "decode/workbook/number_format.h"
#include "decode/workbook/sheets.h"
#include "decode/workbook/string_table.h"

namespace kavlo {
namespace {

TEST(FormatFloat, ShortestRoundTripWithoutExponent) {
    const std::pair<double, const char*> cases[] = {
        {2, "2"},
        {0.1, "0.1"},
        {12345.67, "12345.67"},
        {1e-7, "0.0000001"},
        {-3.5, "-3.5"},
        {0, "0"},
        {1e21, "1000000000000000000000"},
        {123456789012345680.0, "123456789012345680"},
        {0.30000000000000004, "0.30000000000000004"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(format_float(value), text) << value;
    // The smallest subnormal double prints in full, 323 zeros after the point, since no exponent
    // is used.
    EXPECT_EQ(format_float(5e-324), "0." + std::string(323, '0') + "5");
    // A date-time cell displays its raw serial number, not a formatted date.
    EXPECT_EQ(Cell::date_time(45306.5).display(), "45306.5");
    EXPECT_EQ(Cell::integer(-42).display(), "-42");
    EXPECT_EQ(Cell::boolean(false).display(), "false");
}

Sheet one_row(std::string name, std::vector<Cell> cells) {
    Sheet s;
    s.name = std::move(name);
    s.height = cells.empty() ? 0 : 1;
    s.width = cells.size();
    s.cells = std::move(cells);
    return s;
}

TEST(HeadText, OneLinePerNonEmptyCellUpperCased) {
    Sheets book({one_row("A", {Cell::string("  Hdfc Bank Ltd \t"), Cell::number(12345), Cell()}),
                 one_row("B", {Cell::string("other sheet")})});
    // Only the first sheet is read; its cells are trimmed and upper-cased, and the empty cell is
    // skipped.
    EXPECT_EQ(book.head_text(40), "HDFC BANK LTD\n12345\n");
    EXPECT_EQ(book.head_text(0), "");

    // NULs go, Unicode white space trims, upper-casing is the full mapping.
    Sheets unicode({one_row("A", {Cell::string(std::string("\xC2\xA0stra\xC3\x9F" "e\0x", 11)), Cell::string(" ")})});
    EXPECT_EQ(unicode.head_text(1), "STRASSEX\n");

    Sheets empty_first({one_row("A", {}), one_row("B", {Cell::string("x")})});
    EXPECT_EQ(empty_first.head_text(10), "");
    EXPECT_EQ(Sheets({}).head_text(10), "");

    // Probes read no more than the bound of the first rows' text: a huge cell cannot make them
    // scan megabytes.
    Sheets huge({one_row("A", {Cell::string("bank"), Cell::string(std::string(5000, 'x')), Cell::string("late")})}, 10);
    // The second argument bounds the text read: 4 bytes of bank plus 6 of the long cell make 10,
    // so the rest of that cell and late are dropped.
    EXPECT_EQ(huge.head_text(1), "BANK\nXXXXXX\n");
}

TEST(DateFormats, TokensOutsideQuotesAndBrackets) {
    using workbook::is_date_format_code;
    // A code is a date when a date or time letter stands outside quoted text, square brackets and
    // backslash escapes; the false cases hide theirs inside one of those.
    for (const char* code : {"dd/mm/yyyy", "[$-409]d-mmm-yy", "h:mm AM/PM", "[h]:mm:ss", "yyyy\"年\""})
        EXPECT_TRUE(is_date_format_code(code)) << code;
    for (const char* code : {"General", "0.00", "#,##0.00;[Red]-#,##0.00", "0.00 \"days\"", "[$USD] #,##0", "\\d0", "@"})
        EXPECT_FALSE(is_date_format_code(code)) << code;
    // Built-in format ids are checked apart from codes: 14 is a date id, 4 is not.
    EXPECT_TRUE(workbook::is_date_format_id(14));
    EXPECT_FALSE(workbook::is_date_format_id(4));
}

TEST(GridBuilder, UsedRangeAndBounds) {
    using workbook::Budget;
    using workbook::GridBuilder;
    WorkbookLimits limits;
    limits.cells = 100;
    Budget budget{limits};
    GridBuilder grid(budget);
    ASSERT_TRUE(grid.put(5, 3, Cell::number(1)));
    ASSERT_TRUE(grid.put(2, 4, Cell::string("a")));
    ASSERT_TRUE(grid.put(9, 0, Cell()));  // empty cells never widen the range
    ASSERT_TRUE(grid.put(5, 3, Cell::number(2)));
    // The used range covers rows 2 to 5 and columns 3 to 4, so it is 4 high and 2 wide.
    auto sheet = grid.finish("S");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->first_row, 2u);
    EXPECT_EQ(sheet->first_col, 3u);
    EXPECT_EQ(sheet->height, 4u);
    EXPECT_EQ(sheet->width, 2u);
    EXPECT_EQ(sheet->at(3, 0).display(), "2");  // the later cell at one place wins
    // budget.cells counts the cells laid out so far: 4 by 2 = 8.
    EXPECT_EQ(budget.cells, 8u);

    // The budget is the workbook's: a second sheet gets only what the first left.
    GridBuilder far(budget);
    ASSERT_TRUE(far.put(0, 0, Cell::number(1)));
    // 10 by 10 = 100 cells on top of the 8 already used would exceed the limit of 100.
    auto refused = far.put(9, 9, Cell::number(1));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().recognised());
    EXPECT_EQ(refused.error().text,
              "Failed to open workbook: a sheet spans 10 rows by 10 columns, more than the 100 cells a workbook may lay out");

    // Text too long to sit inside its cell counts with the allocator's overhead; a text past the
    // bound on one cell is cut at a character boundary.
    WorkbookLimits small_text;
    small_text.text_bytes = 40;
    small_text.cell_text_bytes = 20;
    Budget text{small_text};
    GridBuilder texts(text);
    ASSERT_TRUE(texts.put(0, 0, Cell::string("inside")));
    ASSERT_TRUE(texts.put(0, 1, Cell::string("twenty bytes, then \xC3\xA9")));
    // inside sits within the cell and costs nothing. The 21-byte text is cut to 19 bytes, keeping
    // the two-byte character out, and counts 19 plus 16 of overhead.
    EXPECT_EQ(text.text_bytes, 19u + 16u);
    // 20 + 16 more would take 35 to 71, past the limit of 40.
    EXPECT_FALSE(texts.put(0, 2, Cell::string("twenty bytes of text")));
    auto cut = texts.finish("T");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->at(0, 1).text(), "twenty bytes, then ");
}

TEST(GridBuilder, SheetsOfAWorkbookAreBounded) {
    WorkbookLimits limits;
    limits.sheets = 2;
    workbook::Budget budget{limits};
    // finish counts sheets on the shared budget, so the third sheet is refused.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(workbook::GridBuilder(budget).finish("S"));
    auto third = workbook::GridBuilder(budget).finish("S");
    ASSERT_FALSE(third);
    EXPECT_EQ(third.error().text, "Failed to open workbook: the workbook has more than 2 sheets");
}

TEST(StringTable, StringsEndToEndWithinTheCountAndTextBounds) {
    WorkbookLimits limits;
    limits.cells = 3;
    limits.text_bytes = 10;
    limits.cell_text_bytes = 4;
    workbook::StringTable table(limits);
    ASSERT_TRUE(table.add(""));
    ASSERT_TRUE(table.add("abcdef"));  // cut to the bound on one cell's text
    // Five bytes cut at four end exactly after both two-byte characters.
    ASSERT_TRUE(table.add("\xC3\xA9\xC3\xA9x"));
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at(0), "");
    EXPECT_EQ(table.at(1), "abcd");
    EXPECT_EQ(table.at(2), "\xC3\xA9\xC3\xA9");
    auto refused = table.add("x");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "Failed to open workbook: the shared string table holds more than 3 strings");

    limits.cells = 100;
    workbook::StringTable texts(limits);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(texts.add("abcd"));
    // Shared strings count raw bytes with no overhead: 4 + 4 + 4 = 12 is past the 10-byte limit.
    auto full = texts.add("abcd");
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error().text, "Failed to open workbook: the shared strings hold more than 10 bytes of text");
}

TEST(Cell, HoldsShortTextInsideAndLongTextOnTheHeap) {
    // Sixteen bytes hold an 8-byte text inline, while 100 bytes go to the heap and are counted
    // there.
    EXPECT_EQ(sizeof(Cell), 16u);
    const Cell short_text = Cell::string("12345678");
    const Cell long_text = Cell::error(std::string(100, 'x'));
    EXPECT_EQ(short_text.heap_bytes(), 0u);
    EXPECT_EQ(long_text.heap_bytes(), 100u);

    Cell copy = long_text;
    Cell moved = std::move(copy);
    EXPECT_EQ(moved.text(), long_text.text());
    EXPECT_EQ(moved.kind(), Cell::Kind::Error);
    EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from cell is empty
    moved = short_text;
    EXPECT_EQ(moved.display(), "12345678");
    moved = Cell::number(2.5);
    EXPECT_EQ(moved.display(), "2.5");
    EXPECT_EQ(moved.text(), "");

    // Cut at a character boundary: the two bytes of "é" stay together or go together.
    const Cell accented = Cell::string("caf\xC3\xA9s");
    EXPECT_EQ(accented.cut(4).text(), "caf");
    EXPECT_EQ(accented.cut(5).text(), "caf\xC3\xA9");
    EXPECT_EQ(accented.cut(50).text(), accented.text());
}

}  // namespace
}  // namespace kavlo
