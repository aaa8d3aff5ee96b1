/*
 * Tests the drawing calls of pdfFile. They take coordinates with y running down from the top, turn
 * them upright against the height of the latest page, and write each call as pieces on that page's
 * content stream. Text is split into lines at carriage returns, measured with standard font
 * widths, and may be word-wrapped. Pictures become image objects listed in the page resources.
 * PageContent and TextLines read the written stream back, so the checks are made on the operator
 * text itself. Some inputs leave the document's bytes exactly as they were: unplaceable pictures,
 * path objects and non-finite text sizes.
 */
#include "PdfTestSupport.h"

#include "pdf/PdfImage.h"

#include <gtest/gtest.h>

#include <limits>

namespace ostrel {
namespace {

using pdftest::FixedClockDocument;
using pdftest::ObjectsOf;
using pdftest::PageContent;

constexpr float kTolerance = 1e-4f;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The text shown by each text object of the page, in order, with its baseline.
struct TextLine {
    std::string text;
    float baseline;
};
// Each "1 0 0 1 x y Tm" text matrix starts a line. The baseline is the number after the first
// blank of "x y", and the text is what lies between the next "(" and ")Tj", taken as written,
// escapes included.
std::vector<TextLine> TextLines(const pdfFile& pdf, size_t page = 0) {
    std::vector<TextLine> lines;
    const std::string content = PageContent(pdf, page);
    for (size_t at = content.find("1 0 0 1 "); at != std::string::npos;
         at = content.find("1 0 0 1 ", at + 1)) {
        const std::string position = content.substr(at + 8, content.find(" Tm", at) - at - 8);
        const size_t open = content.find('(', at);
        lines.push_back({content.substr(open + 1, content.find(")Tj", open) - open - 1),
                         std::stof(position.substr(position.find(' ') + 1))});
    }
    return lines;
}

// Height 900 turns y into 900 - y. So the line (0,0)-(100,100) becomes (0,900)-(100,800), and the
// 30 by 40 box at (10,20) spans y 840 to 880.
TEST(PdfDrawing, ShapesFlipAgainstTheHeightOfTheLatestPage) {
    auto pdf = FixedClockDocument(1100, 900);
    pdf->penWidth = 1;
    pdf->drawLine(0, 0, 100, 100);
    pdf->fillRect(0, 0, 600, 400);
    pdf->drawRect(10, 20, 30, 40);
    pdf->drawOval(10, 20, 30, 40);
    pdf->fillOval(10, 20, 30, 40);
    pdf->drawRoundRect(10, 20, 30, 40, 4, 8);
    pdf->fillRoundRect(10, 20, 30, 40, 4, 8);
    const std::string first = PageContent(*pdf);
    EXPECT_TRUE(Has(first, " 0 900 m 100 800 l s\r"));
    EXPECT_TRUE(Has(first, " 0 500 m 600 500 l 600 900 l 0 900 l 0 500 l b\r"));
    EXPECT_TRUE(Has(first, " 10 840 m 40 840 l 40 880 l 10 880 l 10 840 l s\r"));
    EXPECT_TRUE(Has(first, " 10 860 m 10 870 17.5 880 25 880 c ")) << "oval in the box (10, 840, 30, 40)";
    // Radii 4 and 8 give corners 2 across and 4 down: it starts at 880 - 4 = 876, and the top edge
    // begins at 10 + 2 = 12.
    EXPECT_TRUE(Has(first, " 10 876 m 10 878 11 880 12 880 c 38 880 l ")) << "round rect in the same box";
    EXPECT_EQ(ObjectsOf<pdfContentsObject>(*pdf)[0]->pieces().size(), 7u);

    // A page given its own size flips against 792. nextPage() with no size keeps flipping against
    // that 792.
    pdf->nextPage(612, 792);
    pdf->drawLine(0, 0, 100, 100);
    EXPECT_TRUE(Has(PageContent(*pdf, 1), " 0 792 m 100 692 l s\r"));
    pdf->nextPage();
    pdf->drawLine(0, 0, 100, 100);
    EXPECT_TRUE(Has(PageContent(*pdf, 2), " 0 792 m 100 692 l s\r"));
    EXPECT_EQ(PageContent(*pdf, 0), first) << "earlier pages keep what was drawn on them";
}

// drawPolygon overwrites the caller's list. Element 0 and the x values stay, and each y becomes
// 900 - y, so 20 becomes 880.
TEST(PdfDrawing, PolygonListIsFlippedInPlace) {
    auto pdf = FixedClockDocument(1100, 900);
    pdf->penWidth = 1;
    std::vector<float> points{0, 10, 20, 30, 40, 50, 60};
    pdf->drawPolygon(points);
    EXPECT_EQ(points, (std::vector<float>{0, 10, 880, 30, 860, 50, 840}));
    EXPECT_TRUE(Has(PageContent(*pdf), " 10 880 m 30 860 l 50 840 l s\r"));
    // Passing the same list again flips it back.
    pdf->fillPolygon(points);
    EXPECT_EQ(points, (std::vector<float>{0, 10, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(Has(PageContent(*pdf), " 10 20 m 30 40 l 50 60 l b\r"));
    // Two points are still flipped, and draw nothing.
    std::vector<float> two{0, 1, 2, 3, 4};
    pdf->drawPolygon(two);
    // Indices 2 and 4 are flipped to 898 and 896, but two points make no piece, so the count stays
    // at 2.
    EXPECT_EQ(two, (std::vector<float>{0, 1, 898, 3, 896}));
    EXPECT_EQ(ObjectsOf<pdfContentsObject>(*pdf)[0]->pieces().size(), 2u);
}

TEST(PdfDrawing, TextLinesSplitAtCarriageReturns) {
    auto pdf = FixedClockDocument(1100, 900);
    pdf->textFont = "Helvetica";
    pdf->textSize = 12;
    pdf->foreColor = 0x00B300;
    // Only \r ends a line, so "c\nd" stays one line, and the \r at the end gives a last empty
    // line. The first baseline is 900 - 100 = 800, and each next line is one text height lower,
    // 13.872 for Helvetica at 12.
    pdf->drawString("ab\rc\nd\r", 72, 100);
    const auto lines = TextLines(*pdf);
    ASSERT_EQ(lines.size(), 3u);
    const std::string texts[] = {"ab", "c\nd", ""};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].text, texts[i]);
        EXPECT_NEAR(lines[i].baseline, 800 - static_cast<float>(i) * 13.872f, 1e-3f) << "line " << i;
    }
    const std::string content = PageContent(*pdf);
    EXPECT_TRUE(
        Has(content, "BT\r/F1 12 Tf\r1 0 0 1 72 800 Tm\r0 0.70196 0 RG\r0 0.70196 0 rg\r(ab)Tj\rET\r"));
}

TEST(PdfDrawing, TextRequestsItsFontEvenWhenItDrawsNothing) {
    auto pdf = FixedClockDocument(100, 100);
    pdf->textFont = "Times";
    // A NaN size draws no piece, but the font and resources objects are still added, which makes
    // the body seven objects.
    pdf->textSize = std::numeric_limits<float>::quiet_NaN();
    pdf->drawString("x", 0, 0);
    EXPECT_EQ(ObjectsOf<pdfContentsObject>(*pdf)[0]->pieces().size(), 0u);
    EXPECT_EQ(pdf->bodyObjects().size(), 7u) << "resources and font exist";
}

TEST(PdfDrawing, MeasuringFollowsFamilySizeAndStyle) {
    auto pdf = FixedClockDocument(100, 100);
    pdf->textSize = 12;
    struct Case {
        const char* font;
        bool bold, italic;
        const char* text;
        float width;
    };
    // Bold comes from the flag or from a "-Bold" part of the name, and the name is matched without
    // regard to case. Courier is 7.2 wide per character at 12, so "Hello" is 36. "été" is three
    // characters, 21.6 wide, and not five bytes. An unknown family gets Helvetica widths.
    const Case cases[] = {
        {"Helvetica", false, false, "Hello", 27.336f},
        {"Helvetica", true, false, "Hello", 29.34f},
        {"Helvetica-Bold", false, false, "Hello", 29.34f},        // the style part makes it bold
        {"Helvetica-BoldOblique", false, false, "Hello", 29.34f}, // bold, not italic
        {"Times", false, false, "Am", 18.0f},
        {"times-italic", false, false, "Am", 15.996f},
        {"Courier", true, true, "Hello", 36.0f},
        {"Courier", false, false, "\xC3\xA9t\xC3\xA9", 21.6f}, // one width per character
        {"Some Font", false, false, "Hello", 27.336f},         // measured as Helvetica
    };
    for (const Case& c : cases) {
        pdf->textFont = c.font;
        pdf->bold = c.bold;
        pdf->italic = c.italic;
        EXPECT_NEAR(pdf->stringWidth(c.text), c.width, kTolerance) << c.font;
    }
    pdf->textFont = "Helvetica";
    EXPECT_NEAR(pdf->textAscent(), 8.616f, kTolerance);
    EXPECT_NEAR(pdf->textHeight(), 13.872f, kTolerance);
    pdf->textFont = "Times";
    // The text height depends on the family: Times at 12 is 13.392, Helvetica 13.872.
    EXPECT_NEAR(pdf->textHeight(), 13.392f, kTolerance);
    EXPECT_LT(pdf->textAscent(), pdf->textHeight());
}

TEST(PdfDrawing, WordWrapBreaksBeforeTheWrapWidth) {
    // Courier 10: every character is 6 points wide, so " ab" measures exactly 18.
    struct Case {
        const char* text;
        float wrapWidth;
        std::vector<std::string> lines;
    };
    // A word goes on the line only if the width stays under wrapWidth. "ab cd" is 30 wide, so it
    // fits in 31 but not in 30. A word wider than the limit still gets a line of its own.
    const Case cases[] = {
        {"ab cd", 31, {"ab cd"}},
        {"ab cd", 30, {"ab", "cd"}}, // "ab cd" is exactly 30: too wide
        {"ab cd", 18, {"ab", "cd"}}, // each word alone, however wide
        {"abcdefgh ij", 20, {"abcdefgh", "ij"}},
        {"a  b", 100, {"a  b"}},             // an empty word keeps the double blank
        {"ab\r\rcd", 100, {"ab", "", "cd"}}, // an empty paragraph keeps its empty line
        {"   ", 100, {""}},                  // so does one of blanks only
        {"abcd  ", 20, {"abcd"}},            // blanks after the last full line add nothing
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        auto pdf = FixedClockDocument(100, 900);
        pdf->textFont = "Courier";
        pdf->textSize = 10;
        // Starting at -99 shows the call writes the height: the number of lines less one, times
        // the text height.
        float height = -99;
        pdf->drawString(c.text, 5, 100, c.wrapWidth, height);
        const auto lines = TextLines(*pdf);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text << " at " << c.wrapWidth;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].text, c.lines[i]) << c.text << " line " << i;
        EXPECT_NEAR(height, static_cast<float>(c.lines.size() - 1) * pdf->textHeight(), kTolerance) << c.text;
    }
}

TEST(PdfDrawing, WordWrapMeasuresInTheWholeFontName) {
    // "Courier-X" is no standard family as a whole, so candidates are measured as Helvetica,
    // where "ab cd" (24.46) fits within 25; in Courier it would be 30 wide.
    auto pdf = FixedClockDocument(100, 900);
    pdf->textFont = "Courier-X";
    pdf->textSize = 10;
    pdf->drawString("ab cd", 5, 100, 25);
    EXPECT_EQ(TextLines(*pdf).size(), 1u);
    EXPECT_NEAR(pdf->stringWidth("ab cd"), 30.0f, kTolerance) << "plain measuring splits off the style part";
}

TEST(PdfDrawing, PicturesArePlacedInTheirBoxes) {
    auto pdf = FixedClockDocument(1100, 900);
    // A 2 by 1 picture with no size is placed at its pixel size, so the box bottom is 900 - 20 - 1
    // = 879.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.fill(Qt::red);
    pdf->drawPicture(picture, 10, 20);
    pdf->drawPicture(picture, 10, 20, 80, 40);
    // The last four numbers are read as x, y, width and height of a part of the picture, as the
    // cases here and in the next test bear out. Here that is a 1 by 1 part, so the third stored
    // image is 1 wide.
    pdf->drawPicture(picture, 10, 20, 80, 40, 1, 0, 1, 1);
    const std::string content = PageContent(*pdf);
    EXPECT_TRUE(Has(content, "q\r2 0 0 1 10 879 cm\r/Im1 Do\rQ\r"));
    EXPECT_TRUE(Has(content, "q\r80 0 0 40 10 840 cm\r/Im2 Do\rQ\r"));
    EXPECT_TRUE(Has(content, "q\r80 0 0 40 10 840 cm\r/Im3 Do\rQ\r"));
    // The same picture placed again is stored again.
    const auto images = ObjectsOf<pdfImageObject>(*pdf);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[2]->width, 1);
    // Object 5 holds the page resources. The images are objects 6 to 8, named Im1 to Im3 in the
    // order they were drawn.
    EXPECT_NE(pdftest::ObjectText(*pdf, 5).find("/XObject << /Im1 6 0 R /Im2 7 0 R /Im3 8 0 R >> "),
              std::string::npos);
}

TEST(PdfDrawing, PicturesThatCannotBePlacedLeaveTheDocumentAlone) {
    auto pdf = FixedClockDocument(1100, 900);
    const std::string before = pdf->data();
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    // A null picture, a part with zero or negative size, or a non-finite position or size adds
    // nothing, not even resources, so data() stays byte-identical.
    pdf->drawPicture(QImage(), 0, 0);
    pdf->drawPicture(QImage(), 0, 0, 10, 10);
    pdf->drawPicture(red, 0, 0, 10, 10, 0, 0, 0, 4);
    pdf->drawPicture(red, 0, 0, 10, 10, 0, 0, 4, -1);
    pdf->drawPicture(red, std::numeric_limits<float>::infinity(), 0);
    pdf->drawPicture(red, 0, 0, std::numeric_limits<float>::quiet_NaN(), 10);
    EXPECT_EQ(pdf->data(), before);
}

TEST(PdfDrawing, VectorObjectsWriteNothing) {
    auto pdf = FixedClockDocument(100, 100);
    const std::string before = pdf->data();
    QPainterPath path;
    path.addEllipse(10, 10, 30, 20);
    pdf->penWidth = 2;
    pdf->drawObject(path, 5, 5);
    pdf->drawObject(path);
    EXPECT_EQ(pdf->data(), before);
}

TEST(PdfDrawing, RawDataGoesIntoTheStreamUnchanged) {
    auto pdf = FixedClockDocument(100, 100);
    // Raw data goes in without any carriage return being added, so the second piece ends the
    // stream with a bare "Q".
    pdf->drawRawPDFData("0.5 g 0 0 10 10 re f\r");
    pdf->drawRawPDFData("Q");
    EXPECT_EQ(PageContent(*pdf), "0.5 g 0 0 10 10 re f\rQ");
}

} // namespace
} // namespace ostrel
