// The forex card rate sheet reader's pieces on constructed characters and cells.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/reference_rates/sbi_forex_card/cells.h"
#include "formats/reference_rates/sbi_forex_card/columns.h"
#include "formats/reference_rates/sbi_forex_card/continuation.h"
#include "formats/reference_rates/sbi_forex_card/currency_rows.h"
#include "formats/reference_rates/sbi_forex_card/page_text.h"
#include "formats/reference_rates/sbi_forex_card/sheet_date.h"
#include "model/rate_sheet.h"
#include "placed_chars.h"
#include "rendered.h"

namespace kavlo::reference_rates::sbi_forex_card {
namespace {

// Open column bounds: the outermost columns and every written-order column use these extremes as
// left and right.
constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kHighest = std::numeric_limits<double>::max();

// A 10-unit-high character of width 5 at (x, baseline y).
Placed ch(const char* text, double x, double y, double width = 5, bool upright = true, bool line_start = false) {
    // The baseline becomes y0 and the top is y + 10, so every character is 10 high; upright false
    // marks a rotated glyph, and line_start mimics the reader's new-line flag.
    return Placed{text, x, y, x + width, y + 10, upright, line_start};
}

// A cell whose middle is `ymid`, 10 units high.
Cell cell(const char* text, double x0, double x1, double ymid) { return Cell{text, x0, x1, ymid - 5, ymid}; }

std::vector<std::string> texts(const std::vector<Cell>& cells) {
    std::vector<std::string> out;
    for (const Cell& c : cells) out.push_back(c.text);
    return out;
}

// The gap limit is inclusive at a quarter of the character height, 10 / 4 = 2.5. Y's gap, 33.0 -
// 30.5 = 2.5, joins, while X's 40.6 - 38.0 = 2.6 does not. Z starts at 35 against the previous
// right edge 45.6, a backward step of 10.6.
TEST(ForexCells, JoinsCloseCharactersAndSplitsAtLineStartsBaselinesAndGaps) {
    Chars chars = chars_of({
        ch("T", 10, 100, 5, true, true), ch("T", 15.5, 100),  // gap 0.5: joins
        ch("B", 20.5, 100, 5, true, true),                    // starts a line for the reader
        ch("U", 25.5, 102.5),                  // baseline 2.5 away
        ch("Y", 33.0, 102.5),                  // gap 2.5 = a quarter of the height: joins
        ch("X", 40.6, 102.5),                  // gap 2.6: new cell
        ch("Z", 35, 102.5),                    // overlaps by 10.6, more than the height: new cell
    });
    std::vector<Cell> cells = read_cells(chars);
    EXPECT_EQ(texts(cells), (std::vector<std::string>{"TT", "B", "UY", "X", "Z"}));
    // A joined cell's x1 is its last character's right edge, 15.5 + 5, not the first's.
    EXPECT_DOUBLE_EQ(cells[0].x1, 20.5);
    // ymid is half-way up the characters: baseline 102.5 plus 5.
    EXPECT_DOUBLE_EQ(cells[2].ymid, 107.5);
    EXPECT_DOUBLE_EQ(cells[2].x0, 25.5);
}

TEST(ForexCells, RotatedAndUnplaceableCharactersCloseTheCellAndAreDropped) {
    double nan = std::nan("");
    // W is rotated and Q has a NaN x0. Each one ends the cell being built and is itself left out,
    // so the touching characters fall into three cells.
    Chars chars = chars_of({ch("R", 10, 100), ch("A", 15, 100), ch("W", 16, 100, 5, false), ch("T", 20, 100),
                            ch("E", 25, 100), Placed{"Q", nan, 100, 30, 110}, ch("S", 30, 100)});
    std::vector<Cell> cells = read_cells(chars);
    EXPECT_EQ(texts(cells), (std::vector<std::string>{"RA", "TE", "S"}));
}

// Lines come out by ascending middle, and a cell joins the current line by comparing its middle
// with the previous cell's, not the line's first. Text is upper-cased and space-joined within a
// line, with lines separated by newlines.
TEST(ForexPageText, LinesFollowMiddlesComparedWithThePreviousCell) {
    std::vector<Cell> cells = {cell("rates", 50, 80, 120), cell("Date", 10, 30, 100), cell("x", 40, 45, 101.5),
                               cell("y", 60, 65, 103), cell("sbi", 10, 30, 120)};
    // y is 1.5 from x though 3 from Date, so it stays on their line.
    EXPECT_EQ(page_text(cells), "DATE X Y\nSBI RATES");
    // No cells give an empty string, not a newline.
    EXPECT_EQ(page_text({}), "");
}

TEST(ForexPageText, NormalizeJoinsWordsWithSingleSpacesUpperCased) {
    // The non-breaking space counts as whitespace, like tab and newline.
    EXPECT_EQ(normalize("  tt\u00a0 buy\n"), "TT BUY");
    EXPECT_EQ(normalize(" \t "), "");
}

// The label is matched case-insensitively as a prefix of a cell. The value is the rest of that
// cell after colons and spaces, or else the next cell on its line, trimmed.
TEST(ForexLabelled, ReadsTheValueInTheLabelCellOrTheNextCellOfTheLine) {
    EXPECT_EQ(labelled({cell("Date: 05/03/2025", 10, 90, 100)}, "DATE"), "05/03/2025");
    EXPECT_EQ(labelled({cell("Date :: ", 10, 40, 100), cell(" 05/03/2025 ", 50, 90, 101)}, "DATE"), "05/03/2025");
    // Matching is by prefix, not by whole word, so DATED leaves D as the value.
    EXPECT_EQ(labelled({cell("DATED", 10, 40, 100)}, "DATE"), "D");
    // The label's line has nothing after it: the search goes on to a later label.
    EXPECT_EQ(labelled({cell("Date", 10, 40, 100), cell("x", 50, 60, 110), cell("date 1/2/24", 10, 60, 120)}, "DATE"),
              "1/2/24");
    EXPECT_EQ(labelled({cell("Dat", 10, 40, 100)}, "DATE"), std::nullopt);
    // A label with nothing after it on its line and no later label gives nullopt.
    EXPECT_EQ(labelled({cell("Time", 10, 40, 100)}, "TIME"), std::nullopt);
}

// A minimal header: a Date label and value on the line at middle 80, plus a Time pair at 90 when
// time is given.
std::vector<Cell> dated(const char* date, const char* time = nullptr) {
    std::vector<Cell> cells = {cell("Date", 400, 420, 80), cell(date, 430, 480, 80)};
    if (time) {
        cells.push_back(cell("Time", 400, 420, 90));
        cells.push_back(cell(time, 430, 480, 90));
    }
    return cells;
}

Date ymd(int y, unsigned m, unsigned d) { return Date{date::year{y}, date::month{m}, date::day{d}}; }

// When both day-first and month-first readings are real days, a hyphen chooses day first, or the
// creation date must equal one of the readings. If only one reading is a real day it wins, and a
// two-digit year such as 25 reads as 2025.
TEST(ForexSheetDate, ResolvesDayFirstAndMonthFirstReadings) {
    struct Case {
        const char* printed;
        std::optional<Date> created;
        Date expected;
    };
    const Case cases[] = {
        {"05-03-2025", std::nullopt, ymd(2025, 3, 5)},     // a hyphen reads day first
        {"05/03/2025", ymd(2025, 5, 3), ymd(2025, 5, 3)},  // the creation date decides
        {"05/03/2025", ymd(2025, 3, 5), ymd(2025, 3, 5)},
        {"13/03/25", std::nullopt, ymd(2025, 3, 13)},      // only day first is a real day
        {"03/13/2025", std::nullopt, ymd(2025, 3, 13)},    // only month first is
        {"07.07.2024", std::nullopt, ymd(2024, 7, 7)},     // both readings agree
        {"1/4/2020", ymd(2020, 1, 4), ymd(2020, 1, 4)},
    };
    for (const Case& c : cases) {
        auto got = sheet_date(dated(c.printed), c.created);
        ASSERT_TRUE(got.ok()) << c.printed << ": " << got.error().message();
        EXPECT_EQ(got->date, c.expected) << c.printed;
        // dated without a time adds no Time cell, so no time of day is read.
        EXPECT_EQ(got->time_of_day, std::nullopt);
    }
}

// Messages carry the error's Parse Error prefix. A creation date that matches neither reading
// leaves the date ambiguous instead of choosing one, and the message lists the day-first reading
// first.
TEST(ForexSheetDate, FailsWithTheSheetsMessages) {
    struct Case {
        std::vector<Cell> cells;
        std::optional<Date> created;
        const char* message;
    };
    // Mixed separators, a month name and a three-digit year are unreadable; 31/02 is no real day
    // whichever way it is read.
    const Case cases[] = {
        {{cell("Time 9:00", 10, 50, 100)}, std::nullopt, "SBI forex card rate sheet prints no date"},
        {dated("05-03/2025"), std::nullopt, "SBI forex card rate sheet prints an unreadable date"},
        {dated("5 March 2025"), std::nullopt, "SBI forex card rate sheet prints an unreadable date"},
        {dated("05/03/202"), std::nullopt, "SBI forex card rate sheet prints an unreadable date"},
        {dated("31/02/2025"), std::nullopt, "SBI forex card rate sheet prints a date that is not a real day"},
        {dated("05/03/2025"), std::nullopt,
         "SBI forex card rate sheet prints '05/03/2025', which is 2025-03-05 or 2025-05-03 and nothing in the file "
         "says which"},
        {dated("05.03.2025"), ymd(2025, 1, 1),
         "SBI forex card rate sheet prints '05.03.2025', which is 2025-03-05 or 2025-05-03 and nothing in the file "
         "says which"},
    };
    for (const Case& c : cases) {
        auto got = sheet_date(c.cells, c.created);
        ASSERT_FALSE(got.ok()) << c.message;
        EXPECT_EQ(got.error().kind(), ErrorKind::Parse);
        EXPECT_EQ(got.error().message(), std::string("Parse Error: ") + c.message);
    }
}

// A time takes : or . between hours and minutes, and may have AM/PM in any case, with or without
// dots, after leading text. 12 AM is midnight and 12 PM is noon. An out-of-range hour or minute,
// or no digits at all, drops the time without failing the date.
TEST(ForexSheetDate, ReadsTheTimeOrLeavesItOut) {
    struct Case {
        const char* printed;
        std::optional<int> seconds;
    };
    const Case cases[] = {
        {"02.30 PM", 14 * 3600 + 30 * 60}, {"12:05 AM", 5 * 60},  {"9.30 A.M.", 9 * 3600 + 30 * 60},
        {"12:00 pm", 12 * 3600},           {"at 23:59", 23 * 3600 + 59 * 60},
        {"9:75", std::nullopt},            {"24:00", std::nullopt}, {"noon", std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = sheet_date(dated("05-03-2025", c.printed), std::nullopt);
        ASSERT_TRUE(got.ok()) << c.printed;
        std::optional<int> seconds;
        // time_of_day counts seconds since midnight, for example 02.30 PM gives 14 × 3600 + 30 ×
        // 60 = 52200.
        if (got->time_of_day) seconds = static_cast<int>(got->time_of_day->count());
        EXPECT_EQ(seconds, c.seconds) << c.printed;
    }
}

// Keys are lower-cased words joined by single underscores, with runs of punctuation and spaces
// treated as one separator and none at the ends; a heading of only punctuation gives an empty key.
TEST(ForexColumns, KeysAndRateNames) {
    EXPECT_EQ(key_of("TT BUY"), "tt_buy");
    EXPECT_EQ(key_of("T.T. BUY"), "t_t_buy");
    EXPECT_EQ(key_of(" -- "), "");
    EXPECT_EQ(key_of("CARD\u00a0SELL 2"), "card_sell_2");
    // Only whole rate names pass: a suffix like buying, a bare buy, the four-part a_b_c_d_sell and
    // a date key all fail.
    for (const char* key : {"tt_buy", "forex_card_sell", "currency_notes_tt_buy"}) EXPECT_TRUE(names_a_rate(key)) << key;
    for (const char* key : {"tt_buying", "buy", "a_b_c_d_sell", "rate_date", ""}) EXPECT_FALSE(names_a_rate(key)) << key;
}

std::vector<std::string> keys(const Columns& columns) {
    std::vector<std::string> out;
    for (const Column& c : columns.columns) out.push_back(c.key);
    return out;
}

// CARD and BUY are stacked with overlapping x ranges and read as one card_buy heading spanning 200
// to 225. CURRENCY names no rate and is left out, and NOTE above the heading line is not a column.
// Boundaries lie half-way between neighbours: (130 + 150) / 2 = 140 and (225 + 250) / 2 = 237.5.
TEST(ForexColumns, PlacesSeparateHeadingsAndSplitsTheGapsBetweenThem) {
    std::vector<Cell> cells = {cell("CURRENCY", 10, 60, 100), cell("TT BUY", 100, 130, 100),
                               cell("TT SELL", 150, 180, 100), cell("CARD", 200, 225, 95), cell("BUY", 202, 220, 106),
                               cell("BILL SELL", 250, 290, 100), cell("NOTE", 150, 170, 85)};
    auto got = columns(cells);
    ASSERT_TRUE(got.ok()) << got.error().message();
    EXPECT_TRUE(got->positioned);
    EXPECT_EQ(keys(*got), (std::vector<std::string>{"tt_buy", "tt_sell", "card_buy", "bill_sell"}));
    const auto& c = got->columns;
    EXPECT_EQ(c[0].left, kLowest);
    EXPECT_DOUBLE_EQ(c[0].right, 140);
    EXPECT_DOUBLE_EQ(c[1].left, 140);
    EXPECT_DOUBLE_EQ(c[2].x0, 200);
    EXPECT_DOUBLE_EQ(c[2].x1, 225);
    EXPECT_DOUBLE_EQ(c[2].right, 237.5);
    EXPECT_EQ(c[3].right, kHighest);
}

// Headings meeting at 130 are one heading whose key joins both texts.
TEST(ForexColumns, TouchingHeadingsFormOneColumn) {
    auto got = columns({cell("TT BUY", 100, 130, 100), cell("TT SELL", 130, 160, 100)});
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(keys(*got), (std::vector<std::string>{"tt_buy_tt_sell"}));
}

// When the result falls back, positioned is false and every column gets x0 = x1 = 100 and open
// bounds.
TEST(ForexColumns, FallsBackToTheWrittenOrder) {
    // BILL and SELL stand apart, so by position they read as two headings that name no rate.
    auto split = columns({cell("TT BUY", 100, 130, 100), cell("BILL", 150, 165, 100), cell("SELL", 175, 195, 100)});
    ASSERT_TRUE(split.ok()) << split.error().message();
    EXPECT_FALSE(split->positioned);
    EXPECT_EQ(keys(*split), (std::vector<std::string>{"tt_buy", "bill_sell"}));
    for (const Column& c : split->columns) {
        EXPECT_DOUBLE_EQ(c.x0, 100);
        EXPECT_DOUBLE_EQ(c.x1, 100);
        EXPECT_EQ(c.left, kLowest);
        EXPECT_EQ(c.right, kHighest);
    }
}

// The columns call fails when no TT BUY heading exists or when a rate key appears twice. It also
// fails when a heading that names no rate, such as a lone TT or RATE DATE, cannot be recovered by
// written order; the message gives that heading's key.
TEST(ForexColumns, FailsWithTheSheetsMessages) {
    struct Case {
        std::vector<Cell> cells;
        const char* message;
    };
    const Case cases[] = {
        {{cell("TT SELL", 100, 130, 100)}, "SBI forex card rate sheet has no TT BUY column heading"},
        {{cell("TT BUY", 100, 130, 100), cell("TT BUY", 150, 180, 100)},
         "SBI forex card rate sheet prints the column 'tt_buy' twice"},
        {{cell("TT BUY", 100, 130, 100), cell("TT", 150, 160, 100), cell("SELL", 170, 190, 100),
          cell("NOTE", 200, 220, 100)},
         "Could not place the column headings on this SBI forex card rate sheet; read 'tt' as one heading"},
        {{cell("TT BUY", 100, 130, 100), cell("RATE DATE", 150, 190, 100)},
         "Could not place the column headings on this SBI forex card rate sheet; read 'rate_date' as one heading"},
    };
    for (const Case& c : cases) {
        auto got = columns(c.cells);
        ASSERT_FALSE(got.ok()) << c.message;
        EXPECT_EQ(got.error().kind(), ErrorKind::Parse);
        EXPECT_EQ(got.error().message(), std::string("Parse Error: ") + c.message);
    }
}

// Cells are taken in band order and accumulated until their key names a rate. The result is
// nullopt if a key repeats, if words are still pending at the end, or if nothing names a rate.
TEST(ForexColumns, WrittenOrderReadingNeedsDistinctRatesAndNothingPending) {
    std::vector<Cell> cells = {cell("TT", 0, 1, 0),   cell("BUY", 0, 1, 0),  cell("TT BUY", 0, 1, 0),
                               cell("X", 0, 1, 0),    cell("BILL", 0, 1, 0), cell("SELL", 0, 1, 0),
                               cell("NOTE", 0, 1, 0)};
    // Selects cells by index so each case gives its band as pointers into cells.
    auto band = [&](std::initializer_list<size_t> which) {
        std::vector<const Cell*> out;
        for (size_t i : which) out.push_back(&cells[i]);
        return out;
    };
    EXPECT_EQ(columns_in_written_order(band({0, 1, 4, 5})), (std::vector<std::string>{"tt_buy", "bill_sell"}));
    EXPECT_EQ(columns_in_written_order(band({0, 1, 6})), std::nullopt);  // NOTE left pending
    EXPECT_EQ(columns_in_written_order(band({0, 1, 2})), std::nullopt);  // tt_buy twice
    EXPECT_EQ(columns_in_written_order(band({2, 3})), std::nullopt);     // X left pending
    EXPECT_EQ(columns_in_written_order(band({1})), std::nullopt);        // buy alone is no rate
    EXPECT_EQ(columns_in_written_order({}), std::nullopt);
}

// Codes in parentheses are read only from the sentence containing the quoted-in-terms-of phrase,
// so (EUR) in the earlier sentence is skipped.
TEST(ForexPerHundred, ReadsTheCodesOfTheLeadingSentence) {
    auto got = per_hundred_currencies({cell("Note: the rate of (EUR) is fixed. Rates for Japanese Yen (JPY) and Thai "
                                            "Baht (THB) are quoted in terms of 100 FC units.",
                                            10, 500, 700)});
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(*got, (std::set<std::string>{"JPY", "THB"}));

    struct Case {
        const char* note;
        const char* message;
    };
    // A note without the phrase fails, and so does any unit count other than exactly 100,
    // including the zero-padded 0100.
    const Case cases[] = {
        {"Rates are per unit.", "SBI forex card rate sheet does not say which currencies are quoted per hundred units"},
        {"(JPY) quoted in terms of 1000 fc units",
         "SBI forex card rate sheet quotes some currencies per 1000 units, which is not a size this reads"},
        {"(JPY) quoted in terms of 0100 fc units",
         "SBI forex card rate sheet quotes some currencies per 0100 units, which is not a size this reads"},
    };
    for (const Case& c : cases) {
        auto failed = per_hundred_currencies({cell(c.note, 10, 500, 700)});
        ASSERT_FALSE(failed.ok()) << c.note;
        EXPECT_EQ(failed.error().message(), std::string("Parse Error: ") + c.message);
    }
}

// Headings TT BUY (100-130) and TT SELL (150-180) on the line at 100; boundary at 140.
Columns two_columns() {
    auto got = columns({cell("TT BUY", 100, 130, 100), cell("TT SELL", 150, 180, 100)});
    return *got;
}

// Each code cell anchors a row, and name words to its left on the same line form the name, which
// is the code alone when there are none. A figure loses its thousands separators, as with
// 1,234.50. A zero figure is dropped rather than stored.
TEST(ForexRows, GathersNamesAndFiguresByNearnessAndPosition) {
    std::vector<Cell> cells = {
        cell("TT BUY", 100, 130, 100),   cell("TT SELL", 150, 180, 100),
        cell("UNITED STATES", 10, 40, 120), cell("DOLLAR", 42, 60, 120), cell("USD/INR", 65, 85, 120),
        cell("1,234.50", 155, 178, 125),  cell("83.2500", 88, 99, 128),  // 12 left of the heading: still a figure
        cell("EUR", 65, 80, 140),        cell("90.1", 110, 125, 149),   cell("0.00", 160, 175, 140),
        cell("x", 87, 99, 140),          // neither a figure nor a name
        cell("JPY", 65, 80, 160),        cell("55.5", 110, 125, 160),   cell("56", 160, 175, 160),
        cell("77", 160, 175, 169.5),     // 9.5 from JPY, nearest of all: joins no row
        cell("EUR", 120, 130, 190),      // a bare code inside the table is no code
    };
    // JPY is in the per-hundred set, so its row gets unit 100 and the others unit 1.
    auto got = currency_rows(cells, two_columns(), {"JPY"});
    ASSERT_TRUE(got.ok()) << got.error().message();
    EXPECT_FALSE(got->matched_by_order);
    const auto& rows = got->rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].currency, "USD");
    EXPECT_EQ(rows[0].name, "UNITED STATES DOLLAR");
    EXPECT_EQ(rows[0].unit, 1u);
    EXPECT_EQ(rows[0].rates.at("tt_buy").to_string(), "83.2500");
    EXPECT_EQ(rows[0].rates.at("tt_sell").to_string(), "1234.50");
    EXPECT_EQ(rows[1].name, "EUR");
    EXPECT_EQ(rows[1].rates.size(), 1u);  // its 0.00 is left out
    EXPECT_EQ(rows[1].rates.at("tt_buy").to_string(), "90.1");
    EXPECT_EQ(rows[2].unit, 100u);
    EXPECT_EQ(rows[2].rates.at("tt_sell").to_string(), "56");
}

// 83.25 starts at 87, 13 left of the heading's 100 and one past the 12 accepted above. It is not a
// figure, so USD has one figure for two columns and the sheet fails.
TEST(ForexRows, AFigureThirteenLeftOfTheHeadingsIsNone) {
    std::vector<Cell> cells = {cell("TT BUY", 100, 130, 100), cell("TT SELL", 150, 180, 100),
                               cell("USD/INR", 20, 40, 120), cell("83.25", 87, 99, 120), cell("84", 160, 170, 120)};
    auto got = currency_rows(cells, two_columns(), {});
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().message(), "Parse Error: SBI forex card rate sheet prints 1 USD figures across 2 columns");
}

// EUR's 90 and 91 centre at 106 and 125, both left of 140, so position matching fails. Every row
// is then matched by printed order, left to right, which also gives USD 83 before 84.
TEST(ForexRows, TwoFiguresInOneColumnSwitchTheSheetToPrintedOrder) {
    std::vector<Cell> cells = {cell("TT BUY", 100, 130, 100), cell("TT SELL", 150, 180, 100),
                               cell("USD/INR", 20, 40, 120), cell("84", 160, 170, 120), cell("83", 110, 120, 120),
                               cell("EUR/INR", 20, 40, 140), cell("90", 101, 111, 140), cell("91", 120, 130, 140)};
    auto got = currency_rows(cells, two_columns(), {});
    ASSERT_TRUE(got.ok()) << got.error().message();
    EXPECT_TRUE(got->matched_by_order);
    // By order the figures keep their left-to-right order: 83 then 84.
    EXPECT_EQ(got->rows[0].rates.at("tt_buy").to_string(), "83");
    EXPECT_EQ(got->rows[1].rates.at("tt_sell").to_string(), "91");
}

// With written-order columns, figures follow the order the cells are listed in, not their x: 84
// comes first and becomes tt_buy.
TEST(ForexRows, WrittenOrderColumnsTakeFiguresInPageOrder) {
    Columns written{{{"tt_buy", 100, 100, kLowest, kHighest}, {"tt_sell", 100, 100, kLowest, kHighest}}, false};
    std::vector<Cell> cells = {cell("USD/INR", 20, 40, 120), cell("84", 160, 170, 120), cell("83", 110, 120, 120)};
    auto got = currency_rows(cells, written, {});
    ASSERT_TRUE(got.ok());
    EXPECT_TRUE(got->matched_by_order);
    EXPECT_EQ(got->rows[0].rates.at("tt_buy").to_string(), "84");
}

// USD and GBP share middle 120, so both become rows. The figures go to the first, leaving GBP with
// 0 for 2 columns, which fails. A page with headings but no currency gives no rows and succeeds.
TEST(ForexRows, CodesOnOneMiddleMakeTwoRowsAndTheSecondGetsNothing) {
    std::vector<Cell> cells = {cell("TT BUY", 100, 130, 100), cell("TT SELL", 150, 180, 100),
                               cell("USD/INR", 20, 40, 120), cell("GBP/INR", 45, 60, 120), cell("83", 110, 120, 120),
                               cell("84", 160, 170, 120)};
    auto got = currency_rows(cells, two_columns(), {});
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().message(), "Parse Error: SBI forex card rate sheet prints 0 GBP figures across 2 columns");
    auto none = currency_rows({cell("TT BUY", 100, 130, 100)}, two_columns(), {});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->rows.empty());
}

TEST(ForexRows, MatchingHelpers) {
    std::vector<Column> cols = two_columns().columns;
    Cell a = cell("1", 139, 140.9, 0), b = cell("2", 140, 141, 0);  // centres 139.95 and 140.5
    auto placed = by_position({{&a, Decimal::from_int(1)}, {&b, Decimal::from_int(2)}}, cols);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->at("tt_buy"), Decimal::from_int(1));
    EXPECT_EQ(placed->at("tt_sell"), Decimal::from_int(2));
    EXPECT_FALSE(by_position({{&a, Decimal::from_int(1)}}, cols));
    EXPECT_TRUE(by_position({}, {}));
    EXPECT_FALSE(by_printed_order({{&a, Decimal::from_int(1)}}, cols));
}

// From page 0, page 2 repeats the title with x0 at -400 instead of 100. Its PC BUY and 82 are
// shifted by 100 - (-400) = 500 and appended, and its note is not carried over. Page 1's lone
// heading is not included, and starting from page 1 yields only its own cell.
TEST(ForexContinuation, AddsTheShiftedRightPartOfALaterPage) {
    std::vector<std::vector<Cell>> pages = {
        {cell("RATES (To be used as reference rates)", 100, 400, 50), cell("TT BUY", 100, 130, 100),
         cell("USD/INR", 20, 40, 120), cell("83", 110, 120, 120)},
        {cell("TT BUY", 100, 130, 100)},  // a table of its own
        {cell("RATES (To be used as reference rates)", -400, -100, 50), cell("PC BUY", 10, 40, 100),
         cell("82", 20, 30, 120), cell("note", -50, 20, 150)},
    };
    std::vector<Cell> cells = with_continuations(pages, 0);
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells[4].text, "PC BUY");
    EXPECT_DOUBLE_EQ(cells[4].x0, 510);
    EXPECT_DOUBLE_EQ(cells[5].x1, 530);
    EXPECT_EQ(with_continuations(pages, 1).size(), 1u);
}

// Rates render as JSON numbers, so 83.2500 compares as 83.25, and the parsed object lists keys
// sorted. The date is the IST midnight in Unix seconds: 1741132800 - 19800 = 1741113000.
TEST(RateSheetModel, RendersRatesAsNumbersAndLeavesOutAbsentKeys) {
    RateSheet sheet;
    sheet.date = ymd(2025, 3, 5);
    sheet.columns = {"tt_sell", "tt_buy"};
    sheet.currencies.push_back(
        {"JPY", "JAPANESE YEN", 100, {{"tt_sell", *Decimal::parse("83.2500")}, {"tt_buy", *Decimal::parse("82.1")}}});
    Json plain = rendered(sheet);
    EXPECT_EQ(plain.dump(), R"({"columns":["tt_sell","tt_buy"],"currencies":[{"currency":"JPY","name":"JAPANESE YEN",)"
                            R"("rates":{"tt_buy":82.1,"tt_sell":83.25},"unit":100}],"date":1741113000})");
    sheet.published_at = DateTime{date::sys_days{ymd(2025, 3, 5)}} + std::chrono::hours{9};
    sheet.figures_matched_by_order = true;
    Json full = rendered(sheet);
    // 1741132800 + 9 × 3600 = 1741165200, with no IST shift applied to the timestamp.
    EXPECT_EQ(full["publishedAt"], 1741165200);
    EXPECT_EQ(full["figuresMatchedByOrder"], true);
}

}  // namespace
}  // namespace kavlo::reference_rates::sbi_forex_card
