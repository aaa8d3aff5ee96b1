/*
 * Exercises the single-element writers of SvgModule, each of which appends markup to its string t.
 * Tests compare t with exact text built around kSvgLineEnd, or search it for one attribute.
 * Together they pin down argument order, colours as six hex digits, opacities given in percent,
 * and numbers written without an exponent. They also check that an element is dropped whole when
 * any value is not finite, that a negative stroke width is written as 0, and that a polyline ends
 * with a carriage return alone.
 */
#include "export/SvgModule.h"

#include <gtest/gtest.h>

#include <limits>

namespace ostrel {
namespace {

// Expected text is built with the same line end the writers put between attributes, so no test
// depends on its bytes.
const std::string E = kSvgLineEnd;

struct SvgElements : ::testing::Test {
    // A fresh module per test, so t starts empty; the writers only append to it.
    SvgModule svg;
};

TEST_F(SvgElements, LineOfTheWorkedExample) {
    // Arguments run x1, y1, x2, y2, colour, opacity in percent, width: opacity 100 is written as
    // stroke-opacity:1.
    svg.writeSVGLine(10, 20, 110.5, 20, 0x00B300, 100, 1);
    EXPECT_EQ(svg.t, "<line" + E + "style=\"fill:none;stroke:#00B300;stroke-opacity:1;stroke-width:1\"" + E +
                         "x1=\"10\"" + E + "y1=\"20\"" + E + "x2=\"110.5\"" + E + "y2=\"20\"/>" + E);
}

TEST_F(SvgElements, PolylineOfTheWorkedExampleEndsWithALoneCarriageReturn) {
    // Points are read from index 1 on: a count of 6 takes indices 1 to 6 as the pairs (10,20),
    // (30,40) and (55.5,20).
    const std::vector<double> points{999, 10, 20, 30, 40, 55.5, 20, 777}; // index 0 and 7 unused
    // A fill opacity of 0 writes fill:none, yet fill-opacity:0 stays in the style.
    svg.writeSVGPolyline(points, 6, 0xFF00FF, 0, 0xFF00FF, 100, 1);
    EXPECT_EQ(svg.t, "<polyline" + E +
                         "style=\"fill:none;fill-opacity:0;stroke:#FF00FF;stroke-opacity:1;stroke-width:1\"" +
                         E + "points=\"10,20 30,40 55.5,20\"/>\r");
}

TEST_F(SvgElements, PolylineCountRules) {
    const std::vector<double> points{0, 1, 2, 3, 4, 5};
    svg.writeSVGPolyline(points, 0, 0, 0, 0, 100, 1);
    EXPECT_EQ(svg.t, ""); // not even the opening of the element

    // An odd last value is left out.
    svg.writeSVGPolyline(points, 5, 0, 0, 0, 100, 1);
    EXPECT_NE(svg.t.find("points=\"1,2 3,4\"/>\r"), std::string::npos) << svg.t;
}

TEST_F(SvgElements, FilledCircleAndEllipse) {
    // Circle arguments are cx, cy, r, fill colour and percent, stroke colour and percent, then
    // width; a stroke opacity of 0 still writes the stroke colour.
    svg.writeSVGCircle(-5, 7.25, 7, 0x123456, 100, 0xABCDEF, 0, 2.5);
    EXPECT_EQ(svg.t,
              "<circle" + E +
                  "style=\"fill:#123456;fill-opacity:1;stroke:#ABCDEF;stroke-opacity:0;stroke-width:2.5\"" +
                  E + "cx=\"-5\"" + E + "cy=\"7.25\"" + E + "r=\"7\"/>" + E);
    // The writers append, so t is emptied before the next exact comparison.
    svg.t.clear();
    // The rotation -30 becomes a rotate transform about the centre (200,100), and fill percent 50
    // becomes fill-opacity:0.5.
    svg.writeSVGEllipse(200, 100, 14, 3.5, -30, 0xFF0000, 50, 0xFF0000, 100, 1);
    EXPECT_EQ(svg.t,
              "<ellipse transform =\"rotate(-30,200,100)\"" + E +
                  "style=\"fill:#FF0000;fill-opacity:0.5;stroke:#FF0000;stroke-opacity:1;stroke-width:1\"" +
                  E + "cx=\"200\"" + E + "cy=\"100\"" + E + "rx=\"14\"" + E + "ry=\"3.5\"/>" + E);
}

TEST_F(SvgElements, UnfilledShapeStillWritesItsFillOpacity) {
    svg.writeSVGCircle(1, 2, 3, 0x00FF00, 0, 0x0000FF, 100, 1);
    EXPECT_NE(svg.t.find("style=\"fill:none;fill-opacity:0;stroke:#0000FF;"), std::string::npos) << svg.t;
    EXPECT_EQ(svg.t.find("00FF00"), std::string::npos);
}

TEST_F(SvgElements, ColourTopByteIsDropped) {
    // Only the low 24 bits reach the output: 0xFF00B300 is written as #00B300.
    svg.writeSVGLine(0, 0, 1, 1, 0xFF00B300u, 100, 1);
    EXPECT_NE(svg.t.find("stroke:#00B300;"), std::string::npos) << svg.t;
}

TEST_F(SvgElements, HeaderOpensTheSvgElementAndTheShiftedGroup) {
    // The last two arguments are negated into the group's translate, so a shift of -35 becomes
    // translate(35,0).
    svg.writeSVGHeader(1200, 650.5, -35, 0);
    EXPECT_EQ(svg.t, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + E +
                         "<!-- Created with OstrelForward 6 (Ostrel) -->" + E + "<svg" + E +
                         "version=\"1.1\"" + E + "xmlns=\"http://www.w3.org/2000/svg\"" + E +
                         "width=\"1200\"" + E + "height=\"650.5\">" + E +
                         "<g transform=\"translate(35,0)\">" + E);
}

TEST_F(SvgElements, NumbersNeverTakeAnExponent) {
    svg.writeSVGLine(1e-7, 123456789012.5, -kVerticalSlope, 0.1, 0, 100, 1);
    // The search starts at x1= so that the letters in the element and style names are not taken
    // for exponents.
    EXPECT_EQ(svg.t.find_first_of("eE", svg.t.find("x1=")), std::string::npos) << svg.t;
    EXPECT_NE(svg.t.find("x1=\"0.0000001\""), std::string::npos) << svg.t;
    EXPECT_NE(svg.t.find("y1=\"123456789012.5\""), std::string::npos) << svg.t;
    EXPECT_NE(svg.t.find("x2=\"-999999999999.9\""), std::string::npos) << svg.t;
}

TEST_F(SvgElements, ElementWithANonFiniteNumberIsLeftOut) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each call holds one infinity or NaN: in a coordinate, the width, a centre, the rotation or a
    // polyline point. Each element is left out whole, opening tag included.
    svg.writeSVGLine(0, 0, inf, 0, 0, 100, 1);
    svg.writeSVGLine(0, 0, 1, 1, 0, 100, nan);
    svg.writeSVGCircle(nan, 0, 7, 0, 0, 0, 100, 1);
    svg.writeSVGEllipse(0, 0, 7, 7, inf, 0, 0, 0, 100, 1);
    svg.writeSVGPolyline({0, 1, 2, 3, -inf}, 4, 0, 0, 0, 100, 1);
    EXPECT_EQ(svg.t, "");
}

TEST_F(SvgElements, NegativeStrokeWidthIsWrittenAsZero) {
    // Widths of -2 and -0.5 are both written as 0.
    svg.writeSVGLine(0, 0, 1, 1, 0, 100, -2);
    svg.writeSVGCircle(0, 0, 7, 0, 0, 0, 100, -0.5);
    EXPECT_EQ(svg.t.find("stroke-width:-"), std::string::npos) << svg.t;
    EXPECT_NE(svg.t.find("stroke-width:0\""), std::string::npos) << svg.t;
}

} // namespace
} // namespace ostrel
