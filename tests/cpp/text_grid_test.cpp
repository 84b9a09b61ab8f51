/*
 * Checks read_text_grid, which reads delimited text into a single Sheet of string cells under the
 * same WorkbookLimits as workbooks. It also checks Decoded, which opens text input this way and
 * refuses bytes that are neither text nor a known workbook.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/decoded.h"
#include "decode/workbook/text_grid.h"

namespace kavlo {
namespace {

// Flattens a sheet to each cell's display text, row by row, so a whole grid compares in one
// assertion.
std::vector<std::vector<std::string>> texts(const Sheet& sheet) {
    std::vector<std::vector<std::string>> rows;
    for (size_t r = 0; r < sheet.height; ++r) {
        rows.emplace_back();
        for (const Cell& cell : sheet.row(r)) rows.back().push_back(cell.display());
    }
    return rows;
}

TEST(TextGrid, RecordsAreRowsAndFieldsAreTextCells) {
    const std::string text =
        "\xEF\xBB\xBF"
        "  Date  ,Narration,,Amount\r\n"
        "\r\n"
        "01/04/24,\"12, MG ROAD\nBENGALURU\",,-1299.00\r\n"
        ",,,\r\n"
        "Page 1 of 2\r\n";
    const auto sheets = read_text_grid(text);
    ASSERT_TRUE(sheets.ok());
    ASSERT_EQ(sheets->sheets().size(), 1u);
    const Sheet& sheet = sheets->sheets().front();
    // Fields keep their padding; a blank line is no row, a row of empty fields is one.
    EXPECT_EQ(texts(sheet), (std::vector<std::vector<std::string>>{
                                {"  Date  ", "Narration", "", "Amount"},
                                {"01/04/24", "12, MG ROAD\nBENGALURU", "", "-1299.00"},
                                {"", "", "", ""},
                                {"Page 1 of 2", "", "", ""},
                            }));
    // Numeric-looking fields stay strings; no number is parsed out of them.
    EXPECT_EQ(sheet.at(1, 3).kind(), Cell::Kind::String);
    // head_text(2) takes the non-empty cells of the first two rows, trimmed and upper-cased, one
    // per line; the quoted newline stays inside its cell's text.
    EXPECT_EQ(sheets->head_text(2), "DATE\nNARRATION\nAMOUNT\n01/04/24\n12, MG ROAD\nBENGALURU\n-1299.00\n");
}

TEST(TextGrid, AnEmptyTextIsOneEmptySheet) {
    const auto sheets = read_text_grid("");
    ASSERT_TRUE(sheets.ok());
    ASSERT_EQ(sheets->sheets().size(), 1u);
    EXPECT_TRUE(sheets->sheets().front().empty());
}

TEST(TextGrid, BoundsEndTheOpenAsAWorkbooksDo) {
    WorkbookLimits rows;
    rows.rows = 2;
    // Three records against a bound of two rows.
    const auto too_long = read_text_grid("a\nb\nc\n", rows);
    ASSERT_FALSE(too_long.ok());
    EXPECT_EQ(too_long.error().text, "Failed to open workbook: the text has more than 2 rows");

    WorkbookLimits cells;
    cells.cells = 6;
    // Two rows of three fields fill exactly six cells; a four-field row widens the grid to 2 by 4,
    // eight cells.
    EXPECT_TRUE(read_text_grid("a,b,c\nd,e,f\n", cells).ok());
    EXPECT_FALSE(read_text_grid("a,b,c\nd,e,f,g\n", cells).ok());
}

TEST(TextGrid, TextInputOpensAsTheGridAndWorkbooksStayWorkbooks) {
    const std::string text = "Date,Narration\n01/04/2024,Tea\n";
    Decoded decoded({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, std::nullopt);
    ASSERT_TRUE(decoded.sheets().ok());
    EXPECT_EQ(decoded.sheets()->sheets().front().height, 2u);

    // The leading control bytes keep this from reading as text, and it is no workbook either.
    const std::string binary("\x01\x02not a workbook", 16);
    Decoded unknown({reinterpret_cast<const uint8_t*>(binary.data()), binary.size()}, std::nullopt);
    ASSERT_FALSE(unknown.sheets().ok());
    EXPECT_EQ(unknown.sheets().error().text, "Failed to open workbook: Cannot detect file format");
}

}  // namespace
}  // namespace kavlo
