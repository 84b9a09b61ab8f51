// Pages of a document laid out one at a time: in order, page 1 shared between the probes'
// plain text and the pages that follow, a failure ending the walk after the pages before it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "decode/pdf/pdf_doc.h"

namespace kavlo {
namespace {

// A document whose pages draw the given texts in Helvetica, one line each.
std::vector<uint8_t> document(const std::vector<std::string>& page_texts) {
    QPDF pdf;
    pdf.emptyPDF();
    auto font = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    for (const std::string& text : page_texts) {
        auto page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 600 800] /Resources << /Font << /F1 null >> >> >>"));
        page.getKey("/Resources").getKey("/Font").replaceKey("/F1", font);
        page.replaceKey("/Contents", pdf.newStream("BT /F1 10 Tf 50 700 Td (" + text + ") Tj ET"));
        pdf.addPage(page, false);
    }
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return {buffer->getBuffer(), buffer->getBuffer() + buffer->getSize()};
}

std::string text_of(const pdf::Page& page) { return std::string(page.chars.all_text()); }

// Every page left in the walk, as text; "!" and the message when the walk fails.
std::vector<std::string> rest_of(pdf::PageWalk& walk) {
    std::vector<std::string> pages;
    while (const pdf::Page* page = walk.next()) pages.push_back(std::to_string(page->number) + ":" + text_of(*page));
    if (walk.error()) pages.push_back("!" + walk.error()->text);
    EXPECT_EQ(walk.next(), nullptr);  // an ended walk stays ended
    return pages;
}

TEST(PageWalk, PagesComeInOrderAndTheWalkStartsAgainWhenAskedAgain) {
    const auto bytes = document({"One", "Two", "Three"});
    auto doc = PdfDoc::open(bytes, std::nullopt);
    ASSERT_TRUE(doc);
    EXPECT_EQ(rest_of(doc->pages()), (std::vector<std::string>{"1:One", "2:Two", "3:Three"}));
    pdf::PageWalk& again = doc->pages();
    ASSERT_TRUE(again.at_start());
    EXPECT_EQ(rest_of(again), (std::vector<std::string>{"1:One", "2:Two", "3:Three"}));
}

TEST(PageWalk, PageOneServesTheProbesAndThenTheReader) {
    const auto bytes = document({"Alpha", "Beta"});
    auto doc = PdfDoc::open(bytes, std::nullopt);
    ASSERT_TRUE(doc);
    EXPECT_NE(doc->page1_text().find("Alpha"), std::string::npos);
    pdf::PageWalk& walk = doc->pages();
    const pdf::Page* first = walk.next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->number, 1u);
    EXPECT_EQ(text_of(*first), "Alpha");
    ASSERT_EQ(first->chars.size(), 5u);
    EXPECT_TRUE(first->chars[0].line_start);
    EXPECT_DOUBLE_EQ(first->chars[0].x0, 50);
    EXPECT_DOUBLE_EQ(first->chars[0].y0, 100);
    EXPECT_EQ(rest_of(walk), (std::vector<std::string>{"2:Beta"}));
}

TEST(PageWalk, PageOneTextAfterTheReaderStartedIsWalkedApart) {
    const auto bytes = document({"Alpha", "Beta"});
    auto doc = PdfDoc::open(bytes, std::nullopt);
    ASSERT_TRUE(doc);
    pdf::PageWalk& walk = doc->pages();
    ASSERT_NE(walk.next(), nullptr);
    EXPECT_NE(doc->page1_text().find("Alpha"), std::string::npos);
    EXPECT_EQ(rest_of(walk), (std::vector<std::string>{"2:Beta"}));
}

TEST(PageWalk, AFailureEndsTheWalkAfterTheWholePagesBeforeIt) {
    const auto bytes = document({"One", "Two", "Three"});
    PdfLimits limits;
    limits.glyphs = 5;  // "One" fits; the second page would show the sixth glyph
    auto doc = PdfDoc::open(bytes, std::nullopt, limits);
    ASSERT_TRUE(doc);
    EXPECT_EQ(rest_of(doc->pages()),
              (std::vector<std::string>{"1:One", "!Extraction failed: the document shows too many glyphs"}));

    limits.glyphs = 2;  // page 1 itself fails: the probes see no text and the reader no page
    auto early = PdfDoc::open(bytes, std::nullopt, limits);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->page1_text(), "");
    EXPECT_EQ(rest_of(early->pages()), (std::vector<std::string>{"!Extraction failed: the document shows too many glyphs"}));
}

TEST(PageWalk, ADocumentWithoutPagesHasNoTextAndNoPages) {
    const auto bytes = document({});
    auto doc = PdfDoc::open(bytes, std::nullopt);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->page1_text(), "");
    EXPECT_TRUE(rest_of(doc->pages()).empty());
}

}  // namespace
}  // namespace kavlo
