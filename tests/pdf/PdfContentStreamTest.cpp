/*
 * Tests the content stream of a page, which keeps each drawing call as one piece of PDF operator
 * text with its lines ended by carriage returns; the stream's text is the pieces joined in order.
 * StreamFixture makes a fresh document and takes the first contents object from it, so every test
 * starts from an empty stream. The cases compare pieces byte for byte. They cover the operator
 * text of each shape, the byte count written as /Length, escaping in text, how polygon lists are
 * read, and calls with non-finite values, which add no piece.
 */
#include "PdfTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace ostrel {
namespace {

using pdftest::FixedClockDocument;
using pdftest::ObjectsOf;

// The content stream of the first page of a fresh document.
struct StreamFixture {
    std::unique_ptr<pdfFile> pdf = FixedClockDocument(1100, 900);
    // This reference points into the document held by pdf, so pdf has to stay declared above it:
    // members are initialised in declaration order.
    pdfContentsObject& stream = *ObjectsOf<pdfContentsObject>(*pdf).at(0);

    // Joins every piece in order, which is what ends up in the stream, so it can check text across
    // more than one call.
    std::string text() const {
        std::string all;
        for (const std::string& piece : stream.pieces())
            all += piece;
        return all;
    }
};

// Lines of a piece, each ended by a carriage return.
std::string Lines(std::initializer_list<const char*> lines) {
    // The last line gets its carriage return too, as every piece ends with one; raw data is the
    // exception and is compared without Lines.
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + '\r';
    return text;
}

TEST(PdfContentStream, WorkedPiecesMatchTheirOperatorText) {
    struct Case {
        const char* name;
        std::function<void(pdfContentsObject&)> call;
        std::string piece;
    };
    // Element 0 is skipped, so this is the triangle (0,0), (10,0), (10,10).
    const std::vector<float> triangle{0, 0, 0, 10, 0, 10, 10};
    // Colours are 0xRRGGBB, and each byte is written divided by 255, so 0xB3 gives 179/255 =
    // 0.70196 and 0x33 gives 0.2. Filled shapes set both stroke and fill colour and close with b;
    // outlines set only RG and close with s. Oval curves put their control points half a radius
    // from each end: 40 by 20 starts at (0,10), with controls at (0,15) and (10,20).
    const Case cases[] = {
        {"line", [](auto& s) { s.addLine(10, 20, 30, 40, 2, 0xFF0000); },
         Lines({"1 0 0 RG", "2 w 0 J 10 20 m 30 40 l s"})},
        {"filled rect", [](auto& s) { s.addFilledRect(50, 60, 100, 25, 1, 0x00B300); },
         Lines({"0 0.70196 0 RG 0 0.70196 0 rg", "1 w 0 j 50 60 m 150 60 l 150 85 l 50 85 l 50 60 l b"})},
        {"rect", [](auto& s) { s.addRect(50, 60, 100, 25, 1, 0x000000); },
         Lines({"0 0 0 RG", "1 w 0 j 50 60 m 150 60 l 150 85 l 50 85 l 50 60 l s"})},
        {"oval", [](auto& s) { s.addOval(0, 0, 40, 20, 1, 0x000000); },
         Lines({"0 0 0 RG",
                "1 w 0 j 0 10 m 0 15 10 20 20 20 c 30 20 40 15 40 10 c 40 5 30 0 20 0 c 10 0 0 5 0 10 c s"})},
        {"filled oval", [](auto& s) { s.addFilledOval(0, 0, 40, 20, 1, 0x808080); },
         Lines({"0.50196 0.50196 0.50196 RG 0.50196 0.50196 0.50196 rg",
                "1 w 0 j 0 10 m 0 15 10 20 20 20 c 30 20 40 15 40 10 c 40 5 30 0 20 0 c 10 0 0 5 0 10 c b"})},
        {"polygon", [&triangle](auto& s) { s.addPolygon(triangle, 0.5f, 0x0000FF); },
         Lines({"0 0 1 RG", "0.5 w 0 j 0 0 m 10 0 l 10 10 l s"})},
        {"filled polygon", [&triangle](auto& s) { s.addFilledPolygon(triangle, 0.5f, 0x333333); },
         Lines({"0.2 0.2 0.2 RG 0.2 0.2 0.2 rg", "0.5 w 0 j 0 0 m 10 0 l 10 10 l b"})},
        {"round rect", [](auto& s) { s.addRoundRect(0, 0, 100, 50, 20, 10, 1, 0x000000); },
         Lines({"0 0 0 RG", "1 w 0 j 0 45 m 0 47.5 5 50 10 50 c 90 50 l 95 50 100 47.5 100 45 c 100 5 l "
                            "100 2.5 95 0 90 0 c 10 0 l 5 0 0 2.5 0 5 c 0 45 l s"})},
        {"filled round rect", [](auto& s) { s.addFilledRoundRect(0, 0, 100, 50, 20, 10, 1, 0x000000); },
         Lines({"0 0 0 RG 0 0 0 rg",
                "1 w 0 j 0 45 m 0 47.5 5 50 10 50 c 90 50 l 95 50 100 47.5 100 45 c 100 5 l "
                "100 2.5 95 0 90 0 c 10 0 l 5 0 0 2.5 0 5 c 0 45 l b"})},
        {"text", [](auto& s) { s.addText("a(b)", 72, 700, "F1", 12, 0x000000); },
         Lines({"BT", "/F1 12 Tf", "1 0 0 1 72 700 Tm", "0 0 0 RG", "0 0 0 rg", "(a\\(b\\))Tj", "ET"})},
        {"image", [](auto& s) { s.addImage("Im1", 100, 200, 50, 40); },
         Lines({"q", "50 0 0 40 100 200 cm", "/Im1 Do", "Q"})},
        {"raw data", [](auto& s) { s.addRawData("0 g"); }, "0 g"},
        // A colour's top byte does not reach the triplet.
        {"top byte", [](auto& s) { s.addLine(0, 0, 1, 1, 1, 0xAB0000FF); },
         Lines({"0 0 1 RG", "1 w 0 J 0 0 m 1 1 l s"})},
    };
    // Each case gets its own stream, so the single-piece check sees only that case's call.
    for (const Case& c : cases) {
        StreamFixture f;
        c.call(f.stream);
        ASSERT_EQ(f.stream.pieces().size(), 1u) << c.name;
        EXPECT_EQ(f.stream.pieces()[0], c.piece) << c.name;
        // Each piece sets its own state, so a second identical call appends the same text.
        c.call(f.stream);
        EXPECT_EQ(f.text(), c.piece + c.piece) << c.name;
    }
}

// In a fresh document the first page's stream is object 4. /Length counts only the pieces: "1 0 0
// RG\r" is 9 bytes and the line piece is 26, giving 35. The "\r\n" after stream and the "\r"
// before endstream are not counted.
TEST(PdfContentStream, StreamObjectCountsItsBytes) {
    StreamFixture f;
    EXPECT_EQ(pdftest::ObjectText(*f.pdf, 4), "4 0 obj << /Length 0 >> stream\r\n\rendstream\r endobj\r");
    f.stream.addLine(10, 20, 30, 40, 2, 0xFF0000);
    EXPECT_EQ(pdftest::ObjectText(*f.pdf, 4),
              "4 0 obj << /Length 35 >> stream\r\n1 0 0 RG\r2 w 0 J 10 20 m 30 "
              "40 l s\r\rendstream\r endobj\r");
    // Text beyond ASCII is written as its UTF-8 bytes and counted as bytes.
    StreamFixture utf8;
    // The two bytes of é go in as they are, so /Length has to match piece.size() and not the one
    // character.
    utf8.stream.addText("\xC3\xA9", 0, 0, "F1", 1, 0);
    const std::string piece = utf8.stream.pieces()[0];
    EXPECT_NE(piece.find("(\xC3\xA9)Tj"), std::string::npos);
    EXPECT_NE(pdftest::ObjectText(*utf8.pdf, 4).find("/Length " + std::to_string(piece.size()) + " >>"),
              std::string::npos);
}

TEST(PdfContentStream, TextEscapesBackslashBeforeParentheses) {
    StreamFixture f;
    // The input is backslash, paren, x, paren, blank, backslash. Every backslash is doubled and
    // every paren gets one, and the doubling happens first, so the backslashes added for parens
    // are not doubled again.
    f.stream.addText("\\(x) \\", 0, 0, "F2", 10, 0);
    EXPECT_NE(f.text().find("(\\\\\\(x\\) \\\\)Tj\r"), std::string::npos);
    // A line feed inside a line is left as it is.
    f.stream.addText("a\nb", 0, 0, "F2", 10, 0);
    EXPECT_NE(f.text().find("(a\nb)Tj\r"), std::string::npos);
}

TEST(PdfContentStream, PolygonNeedsThreeWholePoints) {
    StreamFixture f;
    // Five elements leave two points after element 0 and an empty list leaves none; both are under
    // three points, so no piece is added.
    f.stream.addPolygon({0, 1, 2, 3, 4}, 1, 0);
    f.stream.addFilledPolygon({}, 1, 0);
    EXPECT_TRUE(f.stream.pieces().empty());
    // Element 0 is not drawn; a lone x at the end has no y and is left out.
    f.stream.addPolygon({99, 1, 2, 3, 4, 5, 6, 7}, 1, 0);
    EXPECT_EQ(f.text(), Lines({"0 0 0 RG", "1 w 0 j 1 2 m 3 4 l 5 6 l s"}));
}

// One NaN or infinity in any coordinate, size, radius, line width or position drops the whole
// piece, not just that value.
TEST(PdfContentStream, NonFiniteValuesDropThePieceAndNegativeWidthsDrawAsZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    StreamFixture f;
    f.stream.addLine(0, nan, 1, 1, 1, 0);
    f.stream.addRect(0, 0, inf, 1, 1, 0);
    f.stream.addFilledOval(0, 0, 1, 1, nan, 0);
    f.stream.addRoundRect(0, 0, 1, 1, inf, 1, 1, 0);
    f.stream.addPolygon({0, 0, 0, 1, nan, 1, 1}, 1, 0);
    f.stream.addText("t", -inf, 0, "F1", 12, 0);
    f.stream.addImage("Im1", 0, 0, nan, 1);
    EXPECT_TRUE(f.stream.pieces().empty());
    // A line width of -3 is written as 0 w, and the rest of the rectangle is drawn as usual.
    f.stream.addRect(0, 0, 1, 1, -3, 0);
    EXPECT_EQ(f.text(), Lines({"0 0 0 RG", "0 w 0 j 0 0 m 1 0 l 1 1 l 0 1 l 0 0 l s"}));
}

TEST(PdfContentStream, RoundedCornersSpanHalfTheirArcEachWay) {
    StreamFixture f;
    // The box is 100 by 60 at (10,20) with radii 40 and 8, so each corner spans 20 across and 4
    // down. The top edge is y 80, so the corner starts at y 76, has its controls at 78 and 20, and
    // ends at x 30.
    f.stream.addRoundRect(10, 20, 100, 60, 40, 8, 1, 0);
    // Top-left corner: from 4 below the top edge to 20 right of the left edge.
    EXPECT_NE(f.text().find("10 76 m 10 78 20 80 30 80 c 90 80 l "), std::string::npos) << f.text();
}

} // namespace
} // namespace ostrel
