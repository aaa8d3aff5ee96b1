#include "ExportTestSupport.h"

#include "export/PdfPlot.h"
#include "model/Platform.h"
#include "pdf/PdfSyntax.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrel::testing {
namespace {

// How many drawing operations of the page stroke or fill in the colour.
int Uses(const std::string& data, Color colour) {
    const auto c = [colour](int shift) {
        return FormatPdfNumber(static_cast<float>(static_cast<double>((colour >> shift) & 0xFF) / 255.0));
    };
    const std::string key = c(16) + ' ' + c(8) + ' ' + c(0) + " RG";
    int n = 0;
    for (size_t at = data.find(key); at != std::string::npos; at = data.find(key, at + 1))
        ++n;
    return n;
}

struct PdfPlot : ::testing::Test {
    Model model;
    ModelState& m = model.m();
    PlotSwitches sw;
    PlotView view;

    PdfPlot() {
        LoadDefaultModel(model);
        m.n_ellipse = 0;
        view.canvasWidth = kCanvasWidth;
        view.canvasHeight = kCanvasHeight;
    }

    // The page's drawing, as the figure command would draw it.
    std::string Draw() {
        pdfFile pdf(kCanvasWidth + kPdfPageMargin, kCanvasHeight + kPdfPageMargin);
        pdf.textFont = "Helvetica";
        pdf.textSize = 12;
        DrawPlotPDF(pdf, m, model.defaults, sw, view);
        return pdf.data();
    }

    void SetCircle(Integer n, double x, double y, double a = 0.0, double b = 0.0) {
        a = a > 0 ? a : m.radius;
        b = b > 0 ? b : m.radius;
        for (Integer k = 1; k <= m.ptperEllps; ++k) {
            const double t = 2.0 * M_PI * static_cast<double>(k - 1) / static_cast<double>(m.ptperEllps);
            m.ellipse(n, k) = {x + a * std::cos(t), y + b * std::sin(t)};
        }
        m.n_ellipse = std::max(m.n_ellipse, n);
    }
};

TEST(PdfTickInterval, FirstIntervalThatPutsTicksMoreThanFiftyAndAtMostAHundredApart) {
    const std::pair<double, Integer> cases[] = {
        {1.0, 100}, {0.5, 40}, {0.1, 10},      {2.0, 200},
        {0.6, 40},  {0.8, 50}, {199.9, 10000}, {0.0999, 0},
        {200.0, 0}, {0.0, 0},  {-1.0, 0},      {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [scale, interval] : cases)
        EXPECT_EQ(PdfTickInterval(scale), interval) << scale;
}

TEST_F(PdfPlot, ScaleLeavesThePenAsItWas) {
    pdfFile pdf(100, 100);
    pdf.penWidth = 0.7f;
    view.canvasWidth = 800;
    view.canvasHeight = 500;
    DrawScalePDF(pdf, m, view);
    EXPECT_EQ(pdf.foreColor, 0x000000u);
    EXPECT_EQ(pdf.penWidth, 0.7f);
}

TEST_F(PdfPlot, FifthMarkerOfEachRowTakesItsOwnStyle) {
    m.strn.ell5Color = 0x0000FF;
    sw.PlotEllipses = true;
    for (Integer n = 1; n <= 100; ++n)
        SetCircle(n, 20.0 * static_cast<double>(n), 100);
    m.BedLength = 1000; // rows of 48: markers 5 .. 45 of each row, 9 + 9 + 0 of 48 + 48 + 4
    EXPECT_EQ(Uses(Draw(), 0x0000FF), 18);
    m.BedLength = 40; // the count never restarts: every fifth marker of all
    EXPECT_EQ(Uses(Draw(), 0x0000FF), 20);
}

TEST_F(PdfPlot, RowRestartsAfterATornMarkerDrawnWithNoWidth) {
    // Rows of 4 never reach a fifth marker, also when the row's last marker is torn and skipped.
    m.BedLength = 110;
    m.strn.ellWeight = 0.0f;
    m.strn.ell5Color = 0x0000FF;
    sw.PlotEllipses = true;
    for (Integer n = 1; n <= 8; ++n)
        SetCircle(n, 20.0 * static_cast<double>(n), 100);
    for (Integer k = 8; k <= m.ptperEllps; ++k)
        m.ellipse(4, k).x += 30.0;
    EXPECT_EQ(Uses(Draw(), 0x0000FF), 0);
}

TEST_F(PdfPlot, MarkersTornCircularDeformedAndRejected) {
    m.strn.fillByStrain = true;
    m.strn.ellColor = 0x00FF00;
    sw.PlotEllipses = sw.PlotLNFEs = sw.PlotPrincipalAxes = true;
    SetCircle(1, 100, 100);                                 // outline only
    SetCircle(2, 200, 100, 2.0 * m.radius, 0.5 * m.radius); // filled, outlined, two lines of each kind
    SetCircle(3, 300, 100, 2.0 * m.radius, m.radius);       // rejected fit: outline only
    SetCircle(4, 400, 100);                                 // torn: its short sides
    for (Integer k = 8; k <= m.ptperEllps; ++k)
        m.ellipse(4, k).x += 30.0;
    const std::string page = Draw();
    EXPECT_EQ(Uses(page, 0x00FF00), 3 + (m.ptperEllps - 2));
    double L1 = 0, L2 = 0, S1 = 0, S2 = 0, t1 = 0, t2 = 0, l1 = 0, l2 = 0, cx = 0, cy = 0;
    m.EllipseFit(2, L1, L2, S1, S2, t1, t2, l1, l2, cx, cy);
    EXPECT_EQ(Uses(page, EllipseColor(S1)), 1);
    EXPECT_EQ(Uses(page, m.strn.lnfeColor), 2);
    EXPECT_EQ(Uses(page, m.strn.axesColor), 2);
}

TEST_F(PdfPlot, LineLayersFollowTheirItemsAndGapRules) {
    m.strn = {};
    m.nbeds = 1;
    m.bed(1) = {};
    m.bed(1).nVert = 5;
    m.bed(1).shown = true;
    m.bed(1).color = 0x123456;
    const Vertex bed[] = {{0, 0}, {3, 4}, {6, 8}, {11.01, 8}, {13, 8}}; // one step of 5, one gap
    for (Integer k = 1; k <= 5; ++k)
        m.beds(1, k) = bed[k - 1];
    m.nfaults = 1;
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        m.oldFaults(1, k) = {static_cast<double>(k) * (k == 300 ? 1.03 : 1.0), 50.0}; // 299-300-301: two gaps
    model.defaults.OFcolor = 0x654321;
    m.nPP = 1;
    m.nPPsteps(1) = 4;
    m.plotPP = true;
    m.nr = 3;
    m.slopeKink(1) = 1.0;
    m.slopeKink(2) = 0.0; // never reaches the top edge: left out
    m.Fault.kinkColor = 0x0A0B0C;
    m.Fault.faultColor = 0x0C0B0A;
    m.Fault.tsColor = 0x0F0F0F;

    sw = StartupSwitches();
    sw.PlotParticlePaths = true;
    std::string page = Draw();
    EXPECT_EQ(Uses(page, 0x123456), 3);
    EXPECT_EQ(Uses(page, 0x654321), 499 - 2);
    EXPECT_EQ(Uses(page, 0xFF00FF), 3);
    EXPECT_EQ(Uses(page, 0x0C0B0A), 3);
    EXPECT_EQ(Uses(page, 0x0F0F0F), 2);
    EXPECT_EQ(Uses(page, 0x0A0B0C), 1);

    m.plotPP = false;
    m.bed(1).shown = false;
    m.nr = 1;
    page = Draw();
    EXPECT_EQ(Uses(page, 0xFF00FF), 0);
    EXPECT_EQ(Uses(page, 0x123456), 0);
    EXPECT_EQ(Uses(page, 0x0A0B0C), 0);
    EXPECT_EQ(Uses(page, 0x0C0B0A), 1);
}

struct SavePdf : PdfPlot {
    QTemporaryDir dir;
    ScriptedPlatform platform;
    ScopedPlatform scope{platform};
};

TEST_F(SavePdf, CancelledDialogWritesNothing) {
    m.bed(1).shown = false;
    EXPECT_FALSE(SavePlotAsPDF(m, model.defaults, StartupSwitches(), view));
    EXPECT_EQ(platform.lastDefaultName, "Ostrel Plot.pdf");
    EXPECT_FALSE(m.bed(1).shown);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(SavePdf, ReplacesAnExistingFileAndReportsAFailedWriteByName) {
    const QString path = dir.filePath("plot.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    platform.saveFiles.push_back(path);
    ASSERT_TRUE(SavePlotAsPDF(m, model.defaults, StartupSwitches(), view));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF-1.3"));

    const QString missing = dir.filePath("gone/plot.pdf");
    platform.saveFiles.push_back(missing);
    EXPECT_FALSE(SavePlotAsPDF(m, model.defaults, StartupSwitches(), view));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].contains(QDir::toNativeSeparators(missing)));
}

} // namespace
} // namespace ostrel::testing
