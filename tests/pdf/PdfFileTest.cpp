/*
 * Checks the bytes pdfFile writes: a byte-exact single-page file, cross-reference offsets that
 * land on their objects, the page tree as pages are added, shared resources, the optional
 * information entry in the trailer and the identifier built from the clock. FixedClockDocument
 * gives a document whose identifier comes out the same on every run, so whole files can be
 * compared as strings. ObjectText picks out the written text of one numbered object. Objects are
 * numbered in creation order: catalog 1, page tree 2, first page 3 with content stream 4, and
 * later objects from 5 up.
 */
#include "PdfTestSupport.h"

#include "pdf/PdfPages.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using pdftest::FixedClockDocument;
using pdftest::ObjectText;

const std::string kCR = "\r";

TEST(PdfFile, ConstructorOnlyDocumentIsByteExact) {
    auto pdf = FixedClockDocument(1100, 900);
    // The two fixed clock values, 1 and 2, each written as 16 zero-padded digits.
    const std::string id = "00000000000000010000000000000002";
    // The offsets follow from byte counts. The header line and the binary comment line take 9 + 6
    // = 15 bytes, so object 1 starts at 15. Object 1's 51 bytes, including its two closing
    // carriage returns, put object 2 at 66. Object 4 takes 52 bytes from 234, so "xref" starts at
    // 286, which is the startxref value.
    const std::string expected =
        "%PDF-1.3\r%\xE2\xE3\xCF\xD3\r"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >>  endobj\r\r"
        "2 0 obj << /Type /Pages /Kids [ 3 0 R ] /Count 1 >>  endobj\r\r"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 1100 900] /Resources << >> /Contents 4 0 R >>  "
        "endobj\r\r"
        "4 0 obj << /Length 0 >> stream\r\n\rendstream\r endobj\r\r"
        "xref\r0 5 \r0000000000 65535 f \r0000000015 00000 n \r0000000066 00000 n \r0000000127 00000 n \r"
        "0000000234 00000 n \r\r"
        "trailer\r<<\r/Size 5\r/Root 1 0 R\r/ID[<" +
        id + "><" + id + ">]\r>>\rstartxref\r286\r%%EOF\r";
    const std::string bytes = pdf->data();
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.size(), 525u);
    // Every other line ends in a bare carriage return, but a PDF stream keyword must be followed
    // by CR LF or LF, never by a lone CR.
    EXPECT_EQ(bytes.find('\n'), bytes.find("stream\r\n") + 7)
        << "the only line feed follows the stream keyword";
    // Serialising again gives the same bytes.
    EXPECT_EQ(pdf->data(), bytes);
}

TEST(PdfFile, OffsetsAndStartxrefPointAtTheirObjects) {
    auto pdf = FixedClockDocument(612, 792);
    pdf->textFont = "Courier";
    pdf->textSize = 10;
    pdf->drawString("offsets", 10, 10);
    pdf->nextPage();
    const std::string bytes = pdf->data();
    // rfind takes the last startxref. Skipping the 10 bytes of "startxref\r" reaches the offset,
    // and stoul stops at the following carriage return.
    const size_t startxref = bytes.rfind("startxref\r");
    const size_t xrefAt = std::stoul(bytes.substr(startxref + 10));
    EXPECT_EQ(bytes.compare(xrefAt, 5, "xref\r"), 0);
    // bodyObjects keeps slot 0 for the free entry, so its size equals /Size. Here catalog, tree,
    // two pages with their streams, resources and font make 8 objects and a size of 9.
    const size_t count = pdf->bodyObjects().size();
    EXPECT_NE(bytes.find("0 " + std::to_string(count) + " \r", xrefAt), std::string::npos);
    EXPECT_NE(bytes.find("/Size " + std::to_string(count) + "\r"), std::string::npos);
    // Every entry is 20 bytes and holds the offset of its object's number.
    const size_t firstEntry =
        bytes.find('\r', xrefAt + 5) + 1 + 20; // after the subsection line and the free entry
    for (size_t i = 1; i < count; ++i) {
        const std::string entry = bytes.substr(firstEntry + 20 * (i - 1), 20);
        ASSERT_EQ(entry.substr(10), " 00000 n \r") << "entry " << i;
        const size_t offset = std::stoul(entry.substr(0, 10));
        // Each offset must land on "N 0 obj ", whose length is the digits of N plus the 7 bytes of
        // " 0 obj ".
        EXPECT_EQ(bytes.compare(offset, std::to_string(i).size() + 7, std::to_string(i) + " 0 obj "), 0)
            << "object " << i;
        EXPECT_EQ(pdf->bodyObjects()[i]->byteOffset, static_cast<Integer>(offset));
    }
    // The table ends with an empty line: the last entry's carriage return is followed by another
    // before "trailer".
    EXPECT_EQ(bytes.compare(firstEntry + 20 * (count - 1), 9, "\rtrailer\r"), 0);
}

TEST(PdfFile, SecondPageJoinsTheTreeWithItsOwnSize) {
    auto pdf = FixedClockDocument(1100, 900);
    // Opens page 5 with stream 6 and makes 612 x 792 the current size reported by width() and
    // height().
    pdf->nextPage(612, 792);
    EXPECT_EQ(pdf->width(), 612.0f);
    EXPECT_EQ(pdf->height(), 792.0f);
    // Kids lists pages in the order they were made; Count is the number of pages.
    EXPECT_EQ(ObjectText(*pdf, 2), "2 0 obj << /Type /Pages /Kids [ 3 0 R 5 0 R ] /Count 2 >>  endobj\r");
    EXPECT_EQ(ObjectText(*pdf, 5),
              "5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << "
              ">> /Contents 6 0 R >>  endobj\r");
    EXPECT_NE(ObjectText(*pdf, 3).find("/MediaBox [0 0 1100 900] "), std::string::npos);
    // A further page without a size keeps the last one.
    pdf->nextPage();
    EXPECT_NE(ObjectText(*pdf, 7).find("/MediaBox [0 0 612 792] "), std::string::npos);
}

TEST(PdfFile, PageTreeWithoutKidsWritesOnlyItsCount) {
    auto pdf = FixedClockDocument(100, 100);
    // The new node takes number 5 under the root tree 2. With no kids it writes neither a /Kids
    // array nor a media box.
    auto* node = pdf->newObject<pdfPageTreeObject>(pdf->catalogDictionary->pageTree());
    EXPECT_EQ(ObjectText(*pdf, 5), "5 0 obj << /Type /Pages /Parent 2 0 R /Count 0 >>  endobj\r");
    // A page under a node without a media box of its own writes none.
    auto* page = node->addNewPage(10, 10);
    // addNewPage numbers the page 6 and its content stream 7, with node 5 as its parent.
    page->mediaBox.reset();
    EXPECT_EQ(ObjectText(*pdf, 6),
              "6 0 obj << /Type /Page /Parent 5 0 R /Resources << >> /Contents 7 0 R >>  endobj\r");
}

TEST(PdfFile, PagesShareTheResourcesMadeAtTheFirstRequest) {
    auto pdf = FixedClockDocument(1100, 900);
    // The second page (5, stream 6) is made before any resources object exists; drawString then
    // creates resources 7 and font 8.
    pdf->nextPage();
    pdf->textFont = "Helvetica";
    pdf->drawString("x", 0, 0);
    // Catalog, tree, two pages with their streams, then the resources and the font.
    EXPECT_EQ(ObjectText(*pdf, 7), "7 0 obj << /Font << /F1 8 0 R >> >> endobj\r");
    // Both pages name object 7, including the one made before that object existed, rather than an
    // inline empty dictionary.
    EXPECT_NE(ObjectText(*pdf, 3).find("/Resources 7 0 R "), std::string::npos);
    EXPECT_NE(ObjectText(*pdf, 5).find("/Resources 7 0 R "), std::string::npos);
}

TEST(PdfFile, TrailerNamesTheInformationDictionaryOnlyWhenSet) {
    auto pdf = FixedClockDocument(100, 100);
    // Without an information dictionary the trailer holds only Size, Root and ID, as in the first
    // test.
    EXPECT_EQ(pdf->data().find("/Info"), std::string::npos);
    // The information object takes number 5, which raises Size to 6. Its reference is written
    // between Size and Root.
    pdf->informationDictionary = pdf->newObject<pdfInformationObject>();
    const std::string bytes = pdf->data();
    EXPECT_NE(bytes.find("/Size 6\r/Info 5 0 R\r/Root 1 0 R\r"), std::string::npos);
    // An empty information object writes nothing between its number and endobj, leaving two
    // blanks.
    EXPECT_NE(bytes.find("5 0 obj  endobj\r\r"), std::string::npos);
}

TEST(PdfFile, IdentifierIsTwiceThirtyTwoDigitsFromTheClock) {
    auto pdf = FixedClockDocument(100, 100);
    struct Case {
        Integer volume, now;
        std::string id;
    };
    // Each expected identifier is volume then now, 16 digits each: 1234567890 becomes
    // 0000001234567890.
    const Case cases[] = {
        {1234567890, 1700000000, "00000012345678900000001700000000"},
        // Values that cannot fill 16 digits are held to the range that can.
        {-5, 12345678901234567, "00000000000000009999999999999999"},
    };
    for (const Case& c : cases) {
        // The lambdas capture c by reference. They are only called inside data() on the next line,
        // while c is alive.
        pdf->clock = {[&c] { return c.volume; }, [&c] { return c.now; }};
        EXPECT_NE(pdf->data().find("/ID[<" + c.id + "><" + c.id + ">]\r"), std::string::npos) << c.id;
    }
    // With the system clock the digits are unknown, so only the form is checked. There must be 32
    // digits after the 5 bytes of "/ID[<", and the same digits again from at + 37 = 5 + 32.
    pdf->clock = pdfClock::System();
    const std::string bytes = pdf->data();
    const size_t at = bytes.find("/ID[<");
    const std::string id = bytes.substr(at + 5, 32);
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(bytes.substr(at + 37, 37), "><" + id + ">]\r");
}

} // namespace
} // namespace ostrel
