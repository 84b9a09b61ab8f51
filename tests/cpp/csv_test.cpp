/*
 * Tests csv::for_each_record, which splits text into records and hands each one to a visitor,
 * dropping fields past a given count. It covers quoting, line endings, a leading UTF-8 byte order
 * mark, lenient quotes and records that are not valid UTF-8.
 */
#include <gtest/gtest.h>

#include "base/csv.h"

namespace kavlo::csv {
namespace {

using Records = std::vector<Record>;

// Every record with every field.
Records read_records(std::string_view text) {
    Records records;
    // SIZE_MAX as the field limit keeps every field. Records are moved out because the visitor
    // receives a mutable reference.
    for_each_record(text, SIZE_MAX, [&](Record& record) { records.push_back(std::move(record)); });
    return records;
}

TEST(Csv, RecordsOfAnyLengthAndQuoting) {
    EXPECT_EQ(read_records("a,b,c\n1,2\n\"x, y\",\"say \"\"hi\"\"\",\n"),
              (Records{{"a", "b", "c"}, {"1", "2"}, {"x, y", "say \"hi\"", ""}}));
    // Blank lines give no record, and a lone carriage return also ends a record.
    EXPECT_EQ(read_records("\xEF\xBB\xBFone\r\n\r\ntwo\rthree"), (Records{{"one"}, {"two"}, {"three"}}));
    EXPECT_EQ(read_records("\"multi\nline\",z"), (Records{{"multi\nline", "z"}}));
    EXPECT_EQ(read_records(""), Records{});
}

TEST(Csv, LenientQuotes) {
    EXPECT_EQ(read_records("5\" disk,\"ab\"c\n"), (Records{{"5\" disk", "abc"}}));
    EXPECT_EQ(read_records("\"open to the end,x\ny"), (Records{{"open to the end,x\ny"}}));
}

TEST(Csv, RecordsThatAreNotUtf8AreDropped) {
    EXPECT_EQ(read_records("good,1\nbad,\xFF\nalso good\n"), (Records{{"good", "1"}, {"also good"}}));
}

TEST(Csv, VisitingKeepsTheFirstFields) {
    Records seen;
    for_each_record("\xEF\xBB\xBF" "a,b,c,d\n\"x,y\",\"q\"\"\nz\",w\nbad,\xFF\n1\n",
                    2, [&](Record& record) { seen.push_back(record); });
    // The bad record is dropped even when its bad byte lies in a field past the limit.
    EXPECT_EQ(seen, (Records{{"a", "b"}, {"x,y", "q\"\nz"}, {"1"}}));
}

}  // namespace
}  // namespace kavlo::csv
