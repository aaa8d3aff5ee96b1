// The written files as outside PDF readers see them.

#include "PdfTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <regex>

namespace ostrel {
namespace {

using pdftest::RunTool;
using pdftest::ToolRun;

constexpr float kPageWidth = 400;
constexpr float kPageHeight = 300;

// A page with something of every kind: lines, shapes, text in standard and described fonts, and
// a 2 x 2 picture (red, green over blue, yellow) scaled into the box (300, 200, 80, 80).
std::string SampleDocument() {
    // Unlike the other tests, this uses a plain pdfFile, since the readers check only structure,
    // rendering, fonts and text places.
    pdfFile pdf(kPageWidth, kPageHeight);
    pdf.penWidth = 2;
    // Colours are 0xRRGGBB integers. The render probe inside the filled rectangle expects 0,0,0xCC
    // after foreColor 0x0000CC.
    pdf.foreColor = 0xCC0000;
    pdf.drawLine(10, 10, 390, 10);
    pdf.drawRect(10, 20, 50, 30);
    pdf.foreColor = 0x0000CC;
    pdf.fillRect(70, 20, 50, 30);
    pdf.drawOval(130, 20, 60, 30);
    pdf.fillOval(200, 20, 60, 30);
    pdf.drawRoundRect(270, 20, 60, 30, 12, 8);
    pdf.fillRoundRect(340, 20, 50, 30, 12, 8);
    std::vector<float> outline{0, 10, 100, 60, 60, 110, 100};
    std::vector<float> filled = outline;
    pdf.fillPolygon(filled);
    pdf.foreColor = 0x000000;
    pdf.drawPolygon(outline);

    pdf.textFont = "Helvetica";
    pdf.textSize = 12;
    // The text holds parentheses and a backslash, which a PDF literal string must escape for the
    // readers to parse it.
    pdf.drawString("Ostrel (trishear) \\ figure", 50, 150);
    pdf.bold = true;
    pdf.textFont = "Times";
    // The extra 90 wraps the text at that width, so "wrapped" must still come out as a word of its
    // own in pdftotext.
    pdf.drawString("Bold serif words wrapped into lines", 50, 170, 90);
    pdf.bold = false;
    pdf.italic = true;
    pdf.textFont = "Courier";
    pdf.drawString("mono", 200, 150);
    pdf.italic = false;
    // "Lucida Grande" is not a standard family, so its data makes it a described TrueType font.
    // "Plain (Sans)" gets no data and still shows as TrueType. Its name loses the blank and
    // escapes the parentheses, which pdffonts shows back as "Plain(Sans)".
    pdf.textFont = "Lucida Grande";
    pdf.setFontData("/SubType /TrueType /FirstChar 32 /LastChar 126 ");
    pdf.drawString("described", 200, 170);
    pdf.textFont = "Plain (Sans)";
    pdf.drawString("undescribed", 200, 190);

    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(255, 255, 0));
    // Drawn at 300, 200 at 80 x 80, each of the 2 x 2 pixels covers a 40-point square. That puts
    // (320,220) in the red one and (360,260) in the yellow one.
    pdf.drawPicture(picture, 300, 200, 80, 80);
    return pdf.data();
}

class PdfReaders : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before any tool runs if no temporary directory could be
        // made.
        ASSERT_TRUE(dir.isValid());
        // Each test gets a fresh file in its own directory, which QTemporaryDir removes when the
        // fixture is destroyed.
        pdftest::WriteFile(path(), "sample.pdf", SampleDocument());
    }
    std::string path() const { return dir.path().toStdString(); }

    QTemporaryDir dir;
};

TEST_F(PdfReaders, QpdfFindsNoFault) {
    const ToolRun run = RunTool(path(), "qpdf --check sample.pdf");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // A warning on stderr fails the test even when the exit code is 0.
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("No syntax or stream encoding errors found"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("WARNING"), std::string::npos) << run.out;
}

TEST_F(PdfReaders, PictureQuadrantsRenderInTheirColours) {
    // At 72 dpi one pixel is one point, so page and pixel coordinates coincide. The output goes to
    // page-1.ppm.
    const ToolRun run = RunTool(path(), "pdftoppm -r 72 sample.pdf page");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const QImage page(QString::fromStdString(path() + "/page-1.ppm"));
    ASSERT_FALSE(page.isNull());
    ASSERT_EQ(page.size(), QSize(400, 300)) << "one pixel per point";
    struct Probe {
        int x, y;
        QRgb colour;
    };
    // The probes sit at quadrant centres of the picture box 300-380 x 200-280, inside fillRect(70,
    // 20, 50, 30), and in an uncovered bottom-left corner. Red at y 220 means the writer's y runs
    // down from the top, like the picture's rows.
    const Probe probes[] = {
        {320, 220, qRgb(255, 0, 0)},   {360, 220, qRgb(0, 255, 0)}, {320, 260, qRgb(0, 0, 255)},
        {360, 260, qRgb(255, 255, 0)}, {95, 35, qRgb(0, 0, 0xCC)}, // inside the filled rectangle
        {5, 295, qRgb(255, 255, 255)},
    };
    // Each channel may differ by up to 8 levels from the expected colour.
    constexpr int kChannelTolerance = 8;
    for (const Probe& p : probes) {
        const QRgb got = page.pixel(p.x, p.y);
        EXPECT_NEAR(qRed(got), qRed(p.colour), kChannelTolerance) << p.x << "," << p.y;
        EXPECT_NEAR(qGreen(got), qGreen(p.colour), kChannelTolerance) << p.x << "," << p.y;
        EXPECT_NEAR(qBlue(got), qBlue(p.colour), kChannelTolerance) << p.x << "," << p.y;
    }
}

TEST_F(PdfReaders, FontListNamesEveryFont) {
    const ToolRun run = RunTool(path(), "pdffonts sample.pdf");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Standard faces appear as Type 1 under their styled names; the other two appear as TrueType,
    // with blanks removed from their names.
    const std::regex expected[] = {
        std::regex(R"(\nHelvetica +Type 1 )"),       std::regex(R"(\nTimes-Bold +Type 1 )"),
        std::regex(R"(\nCourier-Oblique +Type 1 )"), std::regex(R"(\nLucidaGrande +TrueType )"),
        std::regex(R"(\nPlain\(Sans\) +TrueType )"),
    };
    for (const std::regex& font : expected)
        EXPECT_TRUE(std::regex_search(run.out, font)) << run.out;
}

TEST_F(PdfReaders, TextStandsWhereItWasDrawn) {
    const ToolRun run = RunTool(path(), "pdftotext -bbox sample.pdf -");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // pdftotext -bbox writes each word as an element carrying its box in points, measured from the
    // top of the page.
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">Ostrel</word>)re");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.out, found, word)) << run.out;
    const double xMin = std::stod(found[1]), yMin = std::stod(found[2]), xMax = std::stod(found[3]),
                 yMax = std::stod(found[4]);
    EXPECT_NEAR(xMin, 50.0, 0.5);
    // drawString's y of 150 is the baseline, which lies between the word's top and bottom.
    EXPECT_LT(yMin, 150.0) << "the baseline lies inside the word's box";
    EXPECT_GT(yMax, 150.0);
    // The reader's width of the word agrees with the writer's own measuring.
    pdfFile measure(1, 1);
    measure.textFont = "Helvetica";
    measure.textSize = 12;
    EXPECT_NEAR(xMax - xMin, measure.stringWidth("Ostrel"), 0.5);
    EXPECT_NE(run.out.find(">wrapped</word>"), std::string::npos);
}

} // namespace
} // namespace ostrel
