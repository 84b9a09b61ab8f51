/*
 * Tests the readers for the bank's labelled statement heads, its online table layouts and sheet
 * date cells. Label/value pairs go row by row into one LabelledHeadReader, whose head collects the
 * fields, and period() reads whole period lines on its own. The table tests build TableColumns
 * from heading pieces, place a line's pieces with table_line, and turn a TableRow into a
 * Transaction with transaction_of. balance_on_day_checks compares a head's printed balance with
 * the transactions' running balances.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/dates.h"
#include "formats/bank_accounts/sbi/labelled_head.h"
#include "formats/bank_accounts/sbi/online.h"
#include "formats/bank_accounts/sbi/online_table.h"
#include "formats/bank_accounts/sbi/table.h"
#include "formats/common/sheet_text.h"

namespace kavlo::bank_accounts::sbi {
namespace {

// Dereferences without a check, so it is only given literals that parse.
Decimal dec(const char* text) { return *Decimal::parse(text); }

// Every pair goes to one reader in order, so state kept between rows, such as an address still
// being read, carries over.
LabelledHead read_head(const std::vector<std::pair<std::string, std::string>>& rows) {
    LabelledHeadReader reader;
    for (const auto& [label, value] : rows) reader.read(label, value);
    return reader.head;
}

// A colon may close the label or open the value, and a leading underscore, with or without a space
// after it, and the title before the name drop from values.
TEST(SbiLabelledHead, LabelsWithOrWithoutColonsAndUnderscoredNumbers) {
    const LabelledHead head = read_head({
        {"Account Name       :", "Mr. ASHA RAO"},
        {"Account Number     :", "_00000012345678901"},
        {"Branch", ":MG ROAD"},
        {"CIF No.", "_ 12345678901"},
        {"IFS (Indian Financial System) Code         :", "_SBIN0001234"},
        {"MICR Code", "560002001"},
        {"Nomination Registered    :", "Yes "},
        {"Interest Rate(% p.a.):", "2.7"},
    });
    EXPECT_EQ(head.holder_name, "ASHA RAO");
    EXPECT_EQ(head.account_number, "00000012345678901");
    EXPECT_EQ(head.branch, "MG ROAD");
    EXPECT_EQ(head.customer_id, "12345678901");
    EXPECT_EQ(head.ifsc, "SBIN0001234");
    EXPECT_EQ(head.micr, "560002001");
    EXPECT_EQ(head.nominee, HoldingNominee::Registered);
}

// Labels that are empty or only spaces continue the address; once the Date label is read, a blank
// label adds nothing.
TEST(SbiLabelledHead, AddressRunsOverBlankLabelsUntilTheNextLabel) {
    const LabelledHead head = read_head({
        {"Address            :", "12, MG ROAD"}, {"                   ", "INDIRANAGAR"}, {"", "BENGALURU"},
        {"Date", "1 May 2024"}, {"", "NOT AN ADDRESS"},
    });
    EXPECT_EQ(head.address_lines, (std::vector<std::string>{"12, MG ROAD", "INDIRANAGAR", "BENGALURU"}));
    EXPECT_EQ(head.statement_date, date::year{2024} / 5 / 1);
}

// The day comes from the label in every form, a two-digit year included; the amount comes from the
// value cell or from after INR, with digit grouping and sign kept. An empty value sets the day but
// leaves no balance.
TEST(SbiLabelledHead, BalanceOnADayInEachForm) {
    const std::pair<std::pair<std::string, std::string>, std::optional<const char*>> cases[] = {
        {{"Balance on 30 Apr 2024              :", "18962.25"}, "18962.25"},
        {{"Balance as on 30 Apr 2024", ":18,962.25"}, "18962.25"},
        {{"Balance as on 30 APR 2024 INR 18,962.25", ""}, "18962.25"},
        {{"Balance as on 30-Apr-24", "-120.50"}, "-120.50"},
        {{"Balance on 30 Apr 2024", ""}, std::nullopt},
    };
    for (const auto& [row, balance] : cases) {
        const LabelledHead head = read_head({row});
        EXPECT_EQ(head.balance_day, date::year{2024} / 4 / 30) << row.first;
        EXPECT_EQ(head.balance, balance ? std::optional(dec(*balance)) : std::nullopt) << row.first;
    }
}

// Month names in either case and days with or without a leading zero read; a period with numeric
// dates is refused.
TEST(SbiLabelledHead, PeriodLines) {
    for (const char* line :
         {"Account Statement from 1 Apr 2024 to 30 Apr 2024", "Search for 01 APR 2024 to 30 APR 2024"}) {
        LabelledHeadReader reader;
        EXPECT_TRUE(reader.period(line));
        EXPECT_EQ(reader.head.start_date, date::year{2024} / 4 / 1) << line;
        EXPECT_EQ(reader.head.end_date, date::year{2024} / 4 / 30) << line;
    }
    LabelledHeadReader reader;
    EXPECT_FALSE(reader.period("Statement From : 01-04-2024 to 30-04-2024"));
}

// Each entry is a 100 credit, so the balance before the first is 1100 - 100 = 1000, which day 1
// expects. Day 5 has two entries and takes the later, 1300; day 8 falls back to day 5.
TEST(SbiLabelledHead, BalanceOnADayIsTheLastPrintedOnOrBeforeIt) {
    const auto txn = [](int day, const char* balance) {
        Transaction t;
        t.type = TransactionType::Credit;
        t.amount = dec("100");
        t.current_balance = dec(balance);
        t.transaction_timestamp = ist_midnight(date::year{2024} / 4 / day);
        return t;
    };
    const std::vector<Transaction> txns{txn(2, "1100"), txn(5, "1200"), txn(5, "1300"), txn(9, "1400")};
    const std::pair<int, const char*> cases[] = {{1, "1000"}, {5, "1300"}, {8, "1300"}, {30, "1400"}};
    for (const auto& [day, balance] : cases) {
        LabelledHead head;
        head.balance_day = date::year{2024} / 4 / day;
        head.balance = dec(balance);
        const std::vector<SummaryCheck> checks = balance_on_day_checks(head, txns);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_TRUE(checks[0].passed) << day;
        EXPECT_EQ(checks[0].computed, dec(balance)) << day;
    }
    // A head with no balance day gives no check.
    EXPECT_TRUE(balance_on_day_checks(LabelledHead{}, txns).empty());
}

// Both the CIF and IFS code labels and a period line with month names are needed: ACCOUNT
// STATEMENT FROM gives Older, SEARCH FOR gives Newer.
TEST(SbiOnlineLayout, OnlyTheOnlinePeriodLinesWithTheBanksLabelsChooseAnOnlineLayout) {
    const std::pair<const char*, std::optional<OnlineLayout>> cases[] = {
        {"CIF NO. :1\nIFS CODE :SBIN0\nACCOUNT STATEMENT FROM 1 APR 2024 TO 30 APR 2024", OnlineLayout::Older},
        {"CIF NO. 1\nIFSC CODE SBIN0\nSEARCH FOR 01 APR 2024 TO 30 APR 2024", OnlineLayout::Newer},
        // The PDF layout read line by line: its period has numeric dates.
        {"CIF NUMBER : 1\nIFSC CODE : SBIN0\nMICR CODE : 5\nACCOUNT STATEMENT FROM : 01-04-2024 TO 30-04-2024",
         std::nullopt},
        {"ACCOUNT STATEMENT FROM 1 APR 2024 TO 30 APR 2024\nIFSC CODE X", std::nullopt},  // one label only
    };
    for (const auto& [text, layout] : cases) EXPECT_EQ(online_layout_of(text), layout) << text;
}

// The debit piece spans 385 to 430, so its middle, 407.5, lies left of the Debit heading at 410
// yet lands in Debit: a column reaches past its heading's own edges.
TEST(SbiOnlineTable, PiecesGoToTheColumnTheirMiddleLiesIn) {
    const auto piece = [](const char* text, double x0, double x1) { return Piece{text, x0, x1}; };
    const std::optional<TableColumns> columns = TableColumns::from_heading({
        piece("Txn Date", 30, 61), piece("Value", 85, 105), piece("Description", 140, 180),
        piece("Ref No./Cheque", 300, 355), piece("Debit", 410, 430), piece("Credit", 470, 495),
        piece("Balance", 535, 565),
    });
    ASSERT_TRUE(columns);
    const TableLine line = table_line({piece("2 Apr", 30, 52), piece("10 Apr", 85, 110), piece("ATM WDL", 140, 170),
                                       piece("ATM4160", 300, 330), piece("1,00,000.00", 385, 430),
                                       piece("19,062.25", 530, 565)},
                                      *columns, 0, 100);
    EXPECT_EQ(line[Column::Date], "2 Apr");
    EXPECT_EQ(line[Column::ValueDate], "10 Apr");
    EXPECT_EQ(line[Column::Details], "ATM WDL");
    EXPECT_EQ(line[Column::Reference], "ATM4160");
    EXPECT_EQ(line[Column::Debit], "1,00,000.00");
    EXPECT_EQ(line[Column::Credit], "");
    EXPECT_EQ(line[Column::Balance], "19,062.25");
    EXPECT_TRUE(starts_row(line));
    EXPECT_FALSE(TableColumns::from_heading({piece("Txn Date", 30, 61), piece("Debit", 410, 430)}));
}

// Continuation lines sit at page 1 y 60 and page 0 y 690 and 710; the narration is ordered by
// page, then y, around the main line at 700. The year on a continuation line completes the main
// line's day and month.
TEST(SbiOnlineTable, RowJoinsItsWrappedCellsTopToBottomAndAcrossPages) {
    const auto line = [](size_t page, double y, std::string date, std::string details, std::string debit = "",
                         std::string balance = "") {
        TableLine l;
        l.page = page;
        l.y = y;
        l.texts[static_cast<size_t>(Column::Date)] = std::move(date);
        l.texts[static_cast<size_t>(Column::Details)] = std::move(details);
        l.texts[static_cast<size_t>(Column::Debit)] = std::move(debit);
        // A dash reads as no credit, so the 600.00 debit decides the direction.
        l.texts[static_cast<size_t>(Column::Credit)] = "-";
        l.texts[static_cast<size_t>(Column::Balance)] = std::move(balance);
        return l;
    };
    const TableRow row{line(0, 700, "28 Apr", "TO TRANSFER-UPI/DR/1/", "600.00", "18,962.25"),
                       {line(1, 60, "", "RENT"), line(0, 690, "", "TRANSFER TO"), line(0, 710, "2024", "MEERA")}};
    const std::optional<Transaction> t = transaction_of(row);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->narration, "TRANSFER TO TO TRANSFER-UPI/DR/1/ MEERA RENT");
    EXPECT_EQ(t->transaction_timestamp, ist_midnight(date::year{2024} / 4 / 28));
    EXPECT_EQ((std::pair{t->type, t->amount}), (std::pair{TransactionType::Debit, dec("600")}));
    EXPECT_EQ(t->current_balance, dec("18962.25"));
    EXPECT_EQ(t->mode, TransactionMode::Upi);
    // A row with dashes for both debit and credit gives no transaction.
    EXPECT_FALSE(transaction_of(TableRow{line(0, 1, "1 Apr", "NO AMOUNTS", "-", "5.00"), {}}));
}

// Serial 1 is 1899-12-31, so day 0 is 1899-12-30; 45384.75 keeps only its whole day. A plain
// number cell, a negative serial and one past the calendar give nothing.
TEST(SheetSerialDate, DateCellsOnlyAndWithinTheCalendar) {
    EXPECT_EQ(sheet_text::serial_date(Cell::date_time(45384.75)), date::year{2024} / 4 / 2);
    EXPECT_EQ(sheet_text::serial_date(Cell::date_time(1)), date::year{1899} / 12 / 31);
    EXPECT_FALSE(sheet_text::serial_date(Cell::number(45384)));
    EXPECT_FALSE(sheet_text::serial_date(Cell::date_time(-5)));
    EXPECT_FALSE(sheet_text::serial_date(Cell::date_time(3e6)));
}

}  // namespace
}  // namespace kavlo::bank_accounts::sbi
