/*
 * Tests the card statement CSV reader: how single rows are classified, how probe_csv grades a
 * whole text, and what parse_csv renders for good, empty, malformed and cut-off input. Row text is
 * appended to the fixed preamble and heading strings, viewed as bytes and passed to parse_csv.
 * data_of renders the resulting CreditCardAccount to Json so each test can compare fields one by
 * one. Failure cases check both the error kind and the exact message text.
 */
#include <gtest/gtest.h>

#include "formats/credit_cards/icici/csv_export.h"
#include "model/credit_card_account.h"
#include "rendered.h"

namespace kavlo::credit_cards::icici {
namespace {

// Quoted preamble in the export's layout: CRLF line ends, an address field with a raw newline
// inside its quotes, and runs of spaces. The holder checks show that the spaces collapse and that
// the title before the name is dropped.
const std::string kPreamble =
    "\"Accountno:\",\"0000000017020131\"\r\n"
    "\"Customer Name:\",\"MR  Ravi   Kumar\"\r\n"
    "\"Address:\",\" 12  MG Road,\n Pune \"\r\n"
    "\"Transaction Details:\"\r\n";
// Seven-column heading row. The probe needs it after the preamble, and a text holding only this
// line still parses (see HeadingOnTheFirstLineAndNoTransactions).
const std::string kHeading =
    "\"Date\",\"Sr.No.\",\"Transaction Details\",\"Reward Point Header\",\"Intl.Amount\",\"Amount(in Rs)\","
    "\"BillingAmountSign\"\r\n";

// Views the string's bytes without copying, so the span is only usable while text lives; parse
// passes a string that outlives the call.
std::span<const uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

Result<Parsed> parse(const std::string& text) { return parse_csv(bytes_of(text)); }

// Parses and renders in one step. On failure it records a test failure carrying the parser's
// message and returns an empty Json, so the caller's field checks report mismatches.
Json data_of(const std::string& text) {
    Result<Parsed> parsed = parse(text);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message());
    // std::get throws std::bad_variant_access if the parsed value holds some other alternative.
    return parsed.ok() ? rendered(std::get<CreditCardAccount>(parsed->value)) : Json();
}

TEST(IciciCardCsv, RowKinds) {
    // Seven fields with a dd/mm/yyyy date and a last field that is empty, CR or DR make a
    // Transaction, and the marker is case-sensitive, so Cr gives Other. A dd-Mon-yy date gives
    // RangeDated whatever the marker. Six or eight fields, or a year-first date, give Other.
    const std::pair<csv::Record, CsvRowKind> cases[] = {
        {{"05/03/2024", "1", "Shop", "2", "0", "10.00", ""}, CsvRowKind::Transaction},
        {{"05/03/2024", "1", "Shop", "2", "0", "10.00", "CR"}, CsvRowKind::Transaction},
        {{"05/03/2024", "1", "Shop", "2", "0", "10.00", "DR"}, CsvRowKind::Transaction},
        {{"05/03/2024", "1", "Shop", "2", "0", "10.00", "Cr"}, CsvRowKind::Other},
        {{"05-Mar-24", "1", "Shop", "2", "0", "10.00", ""}, CsvRowKind::RangeDated},
        {{"05-Mar-24", "1", "Shop", "2", "0", "10.00", "CR"}, CsvRowKind::RangeDated},
        {{"05/03/2024", "1", "Shop", "2", "0", "10.00", "", ""}, CsvRowKind::Other},
        {{"05/03/2024", "1", "Shop", "2", "0", "10.00"}, CsvRowKind::Other},
        {{"2024-03-05", "1", "Shop", "2", "0", "10.00", ""}, CsvRowKind::Other},
    };
    // The message shows the first field and the field count, which tell the cases apart.
    for (const auto& [record, kind] : cases) EXPECT_EQ(csv_row_kind(record), kind) << record[0] << "/" << record.size();
}

TEST(IciciCardCsv, ProbeAnswers) {
    const std::string row = "\"05/03/2024\",\"1\",\"Shop\",\"2\",\"0\",\"10.00\",\"\"\r\n";
    const std::string range_row = "\"05-Mar-24\",\"1\",\"Shop\",\"2\",\"0\",\"10.00\",\"\"\r\n";
    struct Case {
        std::string text;
        Strength strength;
        std::string_view reason;
    };
    // Strong needs the quoted Accountno: preamble, the heading, a card line and a row; preamble
    // plus heading alone is Weak. A range-dated row, an unquoted marker or a missing heading gives
    // No with an empty reason.
    const Case cases[] = {
        {kPreamble + kHeading + "\"4375XXXXXXXX1234\"\r\n" + row, Strength::Strong, "icici-card-csv"},
        {kPreamble + kHeading, Strength::Weak, "icici-card-csv-header"},
        {kPreamble + kHeading + range_row + row, Strength::No, ""},
        {kHeading + row, Strength::No, ""},  // no quoted Accountno: marker
        {"Accountno:,1\r\n" + kHeading + row, Strength::No, ""},
        {kPreamble + row, Strength::No, ""},  // no heading
    };
    for (const Case& c : cases) {
        const ProbeAnswer answer = probe_csv(c.text);
        EXPECT_EQ(answer.strength, c.strength) << c.text;
        EXPECT_EQ(answer.reason, c.reason) << c.text;
    }
}

TEST(IciciCardCsv, TwoCardsOwnersAndDirections) {
    // Rows after a card line belong to that card until the next card line, so the second 4375
    // block puts Books on the first card again. A card number with spaces is stored without them.
    // The MESSAGE Details: line ends the table, so the eight-field row after it, which would
    // otherwise be a Parse error, is never read.
    const Json data = data_of(kPreamble + kHeading +
                              "\"4375 XXXX XXXX 1234\"\r\n"
                              "\"05/03/2024\",\"11\",\"Grocer\",\"+4\",\"0\",\"1,200.50\",\"\"\r\n"
                              "\"01/03/2024\",\"12\",\"Refund\",\"-2\",\"0\",\"-100.00\",\"CR\"\r\n"
                              "\"\",\"\"\r\n"
                              "\"5243XXXXXXXX9876\"\r\n"
                              "\"03/03/2024\",\"\",\"Fuel\",\"x\",\"0\",\"50\",\"\"\r\n"
                              "\"4375XXXXXXXX1234\"\r\n"
                              "\"04/03/2024\",\"14\",\"Books\",\"1\",\"0\",\"10\",\"DR\"\r\n"
                              "\"MESSAGE Details:\"\r\n"
                              "\"99/99/9999\",\"not\",\"read\",\"\",\"\",\"\",\"\",\"\"\r\n");
    // The account number comes from the first card line, not from the Accountno value in the
    // preamble.
    EXPECT_EQ(data["maskedAccNumber"], "4375XXXXXXXX1234");
    const Json& holder = data["profile"]["holders"]["holder"][0];
    EXPECT_EQ(holder["name"], "Ravi Kumar");
    EXPECT_EQ(holder["address"], "12 MG Road, Pune");
    // Card type comes from the number's prefix, as these two cards show. The first card listed is
    // marked primary and the other is not.
    EXPECT_EQ(holder["cards"]["card"],
              (Json{{{"cardType", "VISA"}, {"primary", "YES"}, {"maskedCardNumber", "4375XXXXXXXX1234"}},
                    {{"cardType", "MASTER_CARD"}, {"primary", "NO"}, {"maskedCardNumber", "5243XXXXXXXX9876"}}}));
    // Sorted by date: refund (1 Mar), fuel (3 Mar), books (4 Mar), grocer (5 Mar).
    const Json& list = data["transactions"]["transaction"];
    ASSERT_EQ(list.size(), 4u);
    // The row shows -100.00, but the amount is stored positive and the direction comes from CR.
    // The signed points -2 become an integer, valueDate repeats txnDate, and the owner is the
    // holder name.
    EXPECT_EQ(list[0], (Json{{"txnType", "CREDIT"},
                             {"txnDate", ist_seconds(2024, 3, 1)},
                             {"valueDate", ist_seconds(2024, 3, 1)},
                             {"amount", 100.0},
                             {"narration", "Refund"},
                             {"txnId", "12"},
                             {"maskedCardNumber", "4375XXXXXXXX1234"},
                             {"kavlo", {{"owner", "Ravi Kumar"}, {"rewardPoints", -2}}}}));
    // An empty marker means DEBIT.
    EXPECT_EQ(list[1]["txnType"], "DEBIT");
    EXPECT_EQ(list[2]["txnType"], "DEBIT");  // "DR"
    EXPECT_EQ(list[1]["maskedCardNumber"], "5243XXXXXXXX9876");
    // Fuel's empty Sr.No. leaves txnId out. Its non-numeric points field x leaves rewardPoints out
    // instead of failing the parse.
    EXPECT_FALSE(list[1].contains("txnId"));
    EXPECT_FALSE(list[1]["kavlo"].contains("rewardPoints"));
    EXPECT_EQ(list[2]["maskedCardNumber"], "4375XXXXXXXX1234");
    // startDate and endDate are the earliest and latest transaction dates.
    EXPECT_EQ(data["transactions"]["startDate"], ist_seconds(2024, 3, 1));
    EXPECT_EQ(data["transactions"]["endDate"], ist_seconds(2024, 3, 5));
    EXPECT_FALSE(data["transactions"].contains("kavlo"));

    const Json& figures = data["summary"]["kavlo"];
    EXPECT_EQ(figures["paymentCredit"], 100.0);
    // Debits add up as 1,200.50 + 50 + 10 = 1260.5, which also shows that the thousands comma is
    // accepted in amounts.
    EXPECT_EQ(figures["purchasesDebits"], 1260.5);
    EXPECT_EQ(figures["ownerCreditBreakdown"], (Json{{"Ravi Kumar", 100.0}}));
    EXPECT_EQ(figures["ownerDebitBreakdown"], (Json{{"Ravi Kumar", 1260.5}}));
    // Earned points add up as +4 - 2 + 1 = 3; Fuel's unreadable field adds nothing.
    EXPECT_EQ(figures["rewardPointsSummary"]["earned"], 3);
    EXPECT_EQ(figures["rewardPointsSummary"]["defaultRewards"], 3);
    EXPECT_EQ(data["summary"].size(), 1u);  // only the "kavlo" block
}

TEST(IciciCardCsv, HeadingOnTheFirstLineAndNoTransactions) {
    // A heading with no preamble and no rows still parses. The account number and name are empty,
    // no address key is written, and the transaction block has no start or end date.
    const Json data = data_of(kHeading);
    EXPECT_EQ(data["maskedAccNumber"], "");
    EXPECT_EQ(data["profile"]["holders"]["holder"][0], (Json{{"name", ""}, {"cards", {{"card", Json::array()}}}}));
    EXPECT_EQ(data["summary"]["kavlo"]["ownerDebitBreakdown"], Json::object());
    EXPECT_EQ(data["transactions"], (Json{{"transaction", Json::array()}}));
}

TEST(IciciCardCsv, Failures) {
    struct Case {
        std::string text;
        ErrorKind kind;
        std::string message;
    };
    // The UTF-8 offsets point at the bad byte: kPreamble.size() + 5 skips the opening quote and
    // the four characters of "bad ", and kHeading.size() + 1 is the lead byte after the quote,
    // whose sequence the end of input cuts short.
    const Case cases[] = {
        {kPreamble, ErrorKind::InvalidFormat, "Invalid Format: not an ICICI credit card CSV: no transaction table"},
        {kPreamble + kHeading + "\"05/03/2024\",\"1\",\"Shop\",\"2\",\"0\",\"10.00\",\"\",\"extra\"\r\n",
         ErrorKind::Parse, "Parse Error: unreadable transaction row in ICICI card CSV"},
        // Only "CR", "DR" or nothing marks the direction; "Cr" makes the row unreadable.
        {kPreamble + kHeading + "\"05/03/2024\",\"1\",\"Shop\",\"2\",\"0\",\"10.00\",\"Cr\"\r\n",
         ErrorKind::Parse, "Parse Error: unreadable transaction row in ICICI card CSV"},
        {kPreamble + kHeading + "\"05/03/2024\",\"1\",\"Shop\",\"2\",\"0\",\"ten\",\"\"\r\n", ErrorKind::Parse,
         "Parse Error: unreadable amount in ICICI card CSV"},
        {kPreamble + kHeading + "\"05/03/2024\",\"1\",\"Shop\",\"2\",\"0\",\"10\",\"\"\r\n"
                                "\"05-Mar-24\",\"1\",\"Shop\",\"2\",\"0\",\"10.00\",\"\"\r\n",
         ErrorKind::Unsupported,
         "Feature not supported: this ICICI card CSV covers a date range rather than one statement; download each monthly statement instead"},
        {kPreamble + "\"bad \xFF byte\"\r\n" + kHeading, ErrorKind::InvalidFormat,
         "Invalid Format: Invalid UTF-8: invalid byte sequence at byte offset " + std::to_string(kPreamble.size() + 5)},
        {kHeading + "\"\xE2\x82", ErrorKind::InvalidFormat,
         "Invalid Format: Invalid UTF-8: incomplete byte sequence at byte offset " + std::to_string(kHeading.size() + 1) +
             " (end of input)"},
    };
    for (const Case& c : cases) {
        Result<Parsed> parsed = parse(c.text);
        ASSERT_FALSE(parsed.ok()) << c.message;
        EXPECT_EQ(parsed.error().kind(), c.kind) << c.message;
        EXPECT_EQ(parsed.error().message(), c.message);
    }
}

TEST(IciciCardCsv, EveryTruncationEndsInAResultOrAnError) {
    const std::string text = kPreamble + kHeading +
                             "\"4375 XXXX XXXX 1234\"\r\n"
                             "\"05/03/2024\",\"11\",\"Grocer \"\"A\"\"\",\"4\",\"0\",\"1,200.50\",\"\"\r\n";
    // Cuts the text at every length from 0 up to the whole, including inside the doubled-quote
    // escape and between CR and LF. Each cut must either render to an object or give a non-empty
    // message. probe_csv runs on each cut too, but its answer is not checked.
    for (size_t length = 0; length <= text.size(); ++length) {
        const std::string cut = text.substr(0, length);
        Result<Parsed> parsed = parse(cut);
        if (parsed.ok()) EXPECT_TRUE(rendered(std::get<CreditCardAccount>(parsed->value)).is_object());
        else EXPECT_FALSE(parsed.error().message().empty());
        (void)probe_csv(cut);
    }
}

}  // namespace
}  // namespace kavlo::credit_cards::icici
