/*
 * Checks the streaming XML reader by feeding it documents through a source that returns only a few
 * bytes per read, then flattening the events into one string each. The main case compares those
 * strings across several piece sizes, so a token split at any byte must still give the same
 * events. Other cases cover malformed input, the bound on tag length, skipping a whole element,
 * attribute lookup, and a failure that stays in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decode/workbook/xml_stream.h"

namespace kavlo::workbook::xml {
namespace {

// Hands the text over `piece` bytes at a time, so that every token is cut somewhere.
class Pieces : public ByteSource {
public:
    Pieces(std::string text, size_t piece) : text_(std::move(text)), piece_(piece) {}
    Expected<size_t, DecodeError> read(char* out, size_t size) override {
        // Takes the least of the buffer size, the piece size and the bytes remaining, so once at_
        // reaches the end every later read returns 0.
        size_t n = std::min({size, piece_, text_.size() - at_});
        std::memcpy(out, text_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::string text_;
    size_t piece_;
    size_t at_ = 0;
};

// The events as one line each: "<name a=v>", "</name>", text with adjacent pieces joined.
Expected<std::vector<std::string>, DecodeError> events(const std::string& xml, size_t piece, size_t max_tag = 4096) {
    Pieces source(xml, piece);
    Reader reader(source, max_tag);
    std::vector<std::string> out;
    // Stays true while Text events come one after another, so a text run split across reads
    // becomes one line; any other event clears it.
    bool in_text = false;
    for (;;) {
        const Event event = reader.next();
        if (event == Event::Failed) return reader.error();
        if (event == Event::Finished) return out;
        if (event == Event::Text) {
            if (!in_text) out.emplace_back("'");
            out.back() += reader.text();
            in_text = true;
            continue;
        }
        in_text = false;
        if (event == Event::End) {
            // The depth printed after an end is the depth outside the element, so the root's end
            // shows @0.
            out.push_back("</" + std::string(reader.name()) + ">@" + std::to_string(reader.depth()));
            continue;
        }
        std::string line = "<" + std::string(reader.name());
        for (const Attribute& a : reader.attributes()) line += " " + std::string(a.name) + "=" + std::string(a.value);
        out.push_back(line + ">@" + std::to_string(reader.depth()));
    }
}

TEST(XmlStream, EventsAreTheSameHoweverTheInputIsCut) {
    const std::string xml =
        "<?xml version=\"1.0\"?>\r\n<!DOCTYPE r [<!ENTITY e \"boom\"> <!ELEMENT x (#PCDATA)>]>"
        "<x:r a='1 &amp; 2' b=\"line\r\nend\"><!-- a comment with <tags> -->"
        "<c/>te&lt;xt&#233;&#x41;&e;\r\nmore<![CDATA[<raw> & ]]]]><t>\r</t></x:r>";
    // In these events, CR LF inside an attribute becomes a space, and in text both CR LF and a
    // lone CR become a newline. Character references are expanded, but &e; stays as text although
    // the internal subset declares it. The CDATA section ends at the last ]]>, which leaves ]] in
    // the text, and <c/> gives both a start and an end.
    const std::vector<std::string> expected = {
        "<x:r a=1 & 2 b=line end>@1", "<c>@2", "</c>@1", "'te<xt\xC3\xA9" "A&e;\nmore<raw> & ]]", "<t>@2", "'\n",
        "</t>@1", "</x:r>@0",
    };
    // The piece sizes run from 1 byte to the whole document, so the 1-byte run cuts every token at
    // every offset.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, xml.size()}) {
        auto got = events(xml, piece);
        ASSERT_TRUE(got) << piece;
        EXPECT_EQ(*got, expected) << "pieces of " << piece;
    }
}

TEST(XmlStream, DocumentsThatAreNotWellFormed) {
    // Each case lacks a close, mismatches an end tag, leaves an attribute unquoted or without a
    // value, or leaves a tag, comment or CDATA section open, and every one must fail with an error
    // that is not recognised.
    for (const char* xml : {"<a>", "<a></a></b>", "<a b=1/>", "<a b='1'", "<a><!-- open", "<a><![CDATA[x</a>",
                            "< a/>", "<a b></a>"}) {
        auto got = events(xml, 3);
        ASSERT_FALSE(got) << xml;
        EXPECT_FALSE(got.error().recognised()) << xml;
    }
}

TEST(XmlStream, TagsLongerThanTheBoundFail) {
    const std::string attributes(10000, ' ');
    // The 10000 spaces keep the tag open far past the 1024-byte bound, while reads arrive 100
    // bytes at a time.
    auto got = events("<a" + attributes + "x='1'/>", 100, 1024);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().text, "Failed to open workbook: an XML tag is longer than 1024 bytes");
    // Text of any length streams through in pieces.
    auto text = events("<a>" + std::string(100000, 'y') + "</a>", 4096, 1024);
    ASSERT_TRUE(text);
    // Index 1 is the joined text: the leading quote plus 100000 bytes gives 100001.
    EXPECT_EQ((*text)[1].size(), 100001u);
}

TEST(XmlStream, SkipElementReadsToItsEnd) {
    Pieces source("<r><skip><deep><deeper/>text</deep></skip><kept k='v'/></r>", 5);
    Reader reader(source, 4096);
    ASSERT_EQ(reader.next(), Event::Start);
    ASSERT_EQ(reader.next(), Event::Start);
    ASSERT_EQ(reader.name(), "skip");
    // Called on the start of skip, it consumes the nested elements and text and returns the
    // matching End, so the next event is the sibling kept.
    ASSERT_EQ(reader.skip_element(), Event::End);
    ASSERT_EQ(reader.next(), Event::Start);
    EXPECT_EQ(reader.name(), "kept");
    EXPECT_EQ(reader.attribute("k"), "v");
    EXPECT_EQ(reader.attribute("x"), std::nullopt);
    EXPECT_EQ(local_name("x:row"), "row");
    EXPECT_EQ(local_name("row"), "row");

    // After a failure the reader stays failed.
    Pieces broken("<r><a></r>", 4);
    Reader failing(broken, 4096);
    // Drains events until the mismatched </r> makes the reader fail.
    while (failing.next() != Event::Failed) {
    }
    EXPECT_EQ(failing.next(), Event::Failed);
    EXPECT_FALSE(failing.error().recognised());
}

}  // namespace
}  // namespace kavlo::workbook::xml
