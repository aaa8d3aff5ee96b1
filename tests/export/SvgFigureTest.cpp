/*
 * Drives SvgModule::WriteSVGFigure over the default model with its strain markers removed, turning
 * on one kind of figure content per test through PlotSwitches. The text is parsed back with
 * ParseSvg, and Stroked keeps the elements of one name and stroke colour, so each test reads only
 * its own lines. The tests cover canvas size and shift, how bed and fault lines break where a step
 * exceeds 5 or a vertex is not a number, kink axes, trishear boundaries and particle paths.
 * SaveSvg adds the file dialog flow through a ScriptedPlatform, and the last test covers
 * CopyBedTableChecks.
 */
#include "ExportTestSupport.h"

#include "export/SvgModule.h"
#include "model/Platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrel::testing {
namespace {

// Bed lines are picked out of the figure by this stroke colour.
constexpr Color kBedColor = 0x123456;

// An empty model: one bed slot, no fault drawn unless a test places one.
struct SvgFigure : ::testing::Test {
    Model model;
    // Bound to model's state when the fixture is built, so it must stay declared after model.
    ModelState& m = model.m();
    PlotSwitches sw;
    SvgModule svg;

    SvgFigure() {
        LoadDefaultModel(model);
        // No strain markers, so the figure holds only what a test switches on.
        m.n_ellipse = 0;
    }

    // Makes bed 1 the only bed, through the given vertices.
    void SetBed(const std::vector<Vertex>& vertices) {
        m.nbeds = 1;
        // Vertices are numbered from 1, so k ends as their count.
        Integer k = 0;
        for (const Vertex& v : vertices)
            m.beds(1, ++k) = v;
        m.bed(1).nVert = k;
        m.bed(1).shown = true;
        m.bed(1).color = kBedColor;
        // The weight reappears as the polylines' stroke-width of 2.5.
        m.bed(1).weight = 2.5f;
    }

    std::vector<SvgElement> Write() {
        svg.WriteSVGFigure(m, model.defaults, sw);
        return ParseSvg(svg.t);
    }
};

std::vector<QPointF> Points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<QPointF> points;
    for (const auto& [x, y] : xy)
        points.emplace_back(x, y);
    return points;
}

TEST_F(SvgFigure, NothingCheckedWritesTheHeaderOfAHundredSquareAndTheClosingTags) {
    // Empty switches draw nothing, so the output is the header of a 100 by 100 canvas with no
    // shift, followed by the two closing tags.
    svg.WriteSVGFigure(m, model.defaults, PlotSwitches{});
    SvgModule expected;
    expected.writeSVGHeader(100, 100, 0, 0);
    EXPECT_EQ(svg.t, expected.t + "</g>" + kSvgLineEnd + "</svg>" + kSvgLineEnd);
    EXPECT_NE(svg.t.find("translate(0,0)"), std::string::npos);
}

TEST_F(SvgFigure, FrameHoldsTheCanvasOriginAndAMarginRightAndBelow) {
    sw.PlotBeds = true;
    // The largest x and y are 206 and 150. A margin of 100 gives width 306 and height 250, and the
    // origin stays the top-left corner.
    SetBed({{200, 100}, {203, 104}, {206, 150}});
    Write();
    EXPECT_NE(svg.t.find("width=\"306\""), std::string::npos) << svg.t;
    EXPECT_NE(svg.t.find("height=\"250\""), std::string::npos);
    EXPECT_NE(svg.t.find("translate(0,0)"), std::string::npos);

    // Geometry left of and above the origin moves the corner; the margin stays on the far sides.
    sw.PlotFault = true;
    // With one segment, xyf(1) is the fault's start and xyf(2) its tip.
    m.nr = 1;
    m.xyf(1) = {-50.5, -20};
    m.xyf(2) = {9999, 9999}; // the tip does not size the figure
    Write();
    // The corner moves to (-50.5,-20). Width is 206 + 50.5 + 100 = 356.5, height is 150 + 20 + 100
    // = 270, and the group is shifted by (50.5,20) to bring that corner to 0.
    EXPECT_NE(svg.t.find("width=\"356.5\""), std::string::npos) << svg.t;
    EXPECT_NE(svg.t.find("height=\"270\""), std::string::npos);
    EXPECT_NE(svg.t.find("translate(50.5,20)"), std::string::npos);
}

TEST_F(SvgFigure, BedsBreakAtTheirGaps) {
    sw.PlotBeds = true;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<Vertex> bed;
        std::vector<std::vector<QPointF>> polylines;
    };
    // In the second case the step from 2 to 7.01 is 5.01, just over 5. In the fourth, the vertex
    // at 10 has gaps on both sides and makes no polyline on its own.
    const Case cases[] = {
        {"no gap; a step of exactly 5 is no gap",
         {{0, 0}, {3, 4}, {6, 8}},
         {Points({{0, 0}, {3, 4}, {6, 8}})}},
        {"gap in the middle",
         {{0, 0}, {2, 0}, {7.01, 0}, {9, 0}},
         {Points({{0, 0}, {2, 0}}), Points({{7.01, 0}, {9, 0}})}},
        {"gap before the last vertex drops it",
         {{0, 0}, {2, 0}, {4, 0}, {20, 0}},
         {Points({{0, 0}, {2, 0}, {4, 0}})}},
        {"a vertex between two gaps vanishes",
         {{0, 0}, {2, 0}, {10, 0}, {20, 0}, {22, 0}},
         {Points({{0, 0}, {2, 0}}), Points({{20, 0}, {22, 0}})}},
        {"a vertex that is not a number is a gap on both sides",
         {{0, 0}, {2, 0}, {nan, 0}, {4, 0}, {6, 0}},
         {Points({{0, 0}, {2, 0}}), Points({{4, 0}, {6, 0}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetBed(c.bed);
        // Stroked keeps only the polylines drawn in the bed colour.
        const std::vector<SvgElement> lines = Stroked(Write(), "polyline", kBedColor);
        ASSERT_EQ(lines.size(), c.polylines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].points, c.polylines[i]);
            EXPECT_EQ(lines[i].style.value("stroke-width"), "2.5");
            EXPECT_EQ(lines[i].style.value("fill"), "none");
        }
    }
}

TEST_F(SvgFigure, OldFaultsBreakWhereAStepIsLongerThanFive) {
    sw.PlotOldFaults = true;
    m.nfaults = 1;
    // The points run at x = k and y 300, a straight line with steps of 1.
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        m.oldFaults(1, k) = {static_cast<double>(k), 300.0};
    for (Integer k = 251; k <= kOldFaultPoints; ++k)
        m.oldFaults(1, k).y = 305.0; // 250 to 251: just over 5
    m.oldFaults(1, 400).x = 403.0;   // 399 to 400: 4, 400 to 401: 2, both short
    const std::vector<SvgElement> lines = Stroked(Write(), "polyline", model.defaults.OFcolor);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points.size(), 250u);
    EXPECT_EQ(lines[1].points.size(), 250u);
    EXPECT_EQ(lines[0].style.value("stroke-width"), "2");
}

TEST_F(SvgFigure, AdHocBedsTakeTheirColourAndTheCommonWidth) {
    sw.PlotDigitizedBeds = true;
    m.nDbeds = 1;
    m.dBed(1).nVert = 3;
    m.dBed(1).color = 0xABCDEF;
    model.defaults.DefBedsWeight = 1.5f;
    m.defBeds(1, 1) = {0, 0};
    m.defBeds(1, 2) = {5, 0};
    // The step from 5 to 10.1 is 5.1, so the last vertex is dropped. The width comes from
    // DefBedsWeight, not from the bed.
    m.defBeds(1, 3) = {10.1, 0};
    const std::vector<SvgElement> lines = Stroked(Write(), "polyline", 0xABCDEF);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, Points({{0, 0}, {5, 0}}));
    EXPECT_EQ(lines[0].style.value("stroke-width"), "1.5");
}

TEST_F(SvgFigure, FaultIsOnePolylineAndKinkAxesRunUpToTheTopEdge) {
    sw.PlotFault = sw.PlotKinkAxes = true;
    // Three segments join at two bends, xyf(2) and xyf(3).
    m.nr = 3;
    m.xyf(1) = {100, 500};
    m.xyf(2) = {200, 450};
    m.xyf(3) = {260, 400};
    m.xyf(4) = {300, 400};
    m.slopeKink(1) = 2.0;
    // This puts the axis y = 2x + e through the bend (200,450), so e is 50, and the axis meets the
    // top edge y = 0 at x = -25.
    m.e(1) = 450.0 - 2.0 * 200.0;
    m.slopeKink(2) = 0.0; // a level axis never reaches the top edge: left out
    m.e(2) = 400.0;
    const std::vector<SvgElement> elements = Write();
    const std::vector<SvgElement> fault = Stroked(elements, "polyline", m.Fault.faultColor);
    ASSERT_EQ(fault.size(), 1u);
    EXPECT_EQ(fault[0].points, Points({{100, 500}, {200, 450}, {260, 400}, {300, 400}}));
    EXPECT_EQ(fault[0].style.value("stroke-width"), "2");
    const std::vector<SvgElement> axes = Stroked(elements, "line", m.Fault.kinkColor);
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].Number("x1"), 200);
    EXPECT_EQ(axes[0].Number("y1"), 450);
    EXPECT_EQ(axes[0].Number("x2"), -25);
    EXPECT_EQ(axes[0].Number("y2"), 0);
    // A level axis, which never reaches the edge, must leave no infinite value in the text.
    EXPECT_EQ(svg.t.find("inf"), std::string::npos);

    m.nr = 1; // one segment has no bend
    EXPECT_TRUE(Stroked(Write(), "line", m.Fault.kinkColor).empty());
}

TEST_F(SvgFigure, TrishearZoneRunsFromTheTipToItsTwoEnds) {
    sw.PlotTrishearZone = true;
    // The bed's largest x is 58, where the level hanging-wall boundary of the second case ends.
    SetBed({{50, 200}, {54, 200}, {58, 210}});
    m.bed(1).shown = false; // a bed left out of the figure still bounds the zone
    m.nr = 1;
    // With one segment the tip is xyf(2), where both boundary lines start.
    m.xyf(2) = {100, 300};
    struct Case {
        double hwbSlope;
        Integer neg;
        double hwX, hwY, fwX;
    };
    for (const Case c : {Case{-2.0, 1, 250, 0, 358}, Case{0.0, -1, 58, 300, -250}}) {
        m.hwbSlope = c.hwbSlope;
        // b puts the hanging-wall line y = slope * x + b through the tip (100,300). For slope -2,
        // b is 500 and y is 0 at x = 250.
        m.b = 300.0 - c.hwbSlope * 100.0;
        m.fwbSlope = 0.5;
        // The footwall line y = 0.5x + 250 also passes through the tip, and both expected footwall
        // ends lie on it.
        m.c = 250.0;
        m.neg = c.neg;
        const std::vector<SvgElement> lines = Stroked(Write(), "line", m.Fault.tsColor);
        ASSERT_EQ(lines.size(), 2u);
        for (const SvgElement& l : lines) {
            EXPECT_EQ(l.Number("x1"), 100);
            EXPECT_EQ(l.Number("y1"), 300);
        }
        EXPECT_EQ(lines[0].Number("x2"), c.hwX);
        EXPECT_EQ(lines[0].Number("y2"), c.hwY);
        EXPECT_EQ(lines[1].Number("x2"), c.fwX);
        EXPECT_EQ(lines[1].Number("y2"), 0.5 * c.fwX + 250.0);
    }
}

TEST_F(SvgFigure, ParticlePathsNeedTheirItemPathsAndTwoPoints) {
    // Path 1 has three steps. Path 2 has one point and is never written, so at most one polyline
    // appears.
    m.nPP = 2;
    m.nPPsteps(1) = 3;
    m.nPPsteps(2) = 1;
    for (Integer s = 1; s <= 3; ++s)
        m.PP(1, s) = {10.0 * static_cast<double>(s), 20.0};
    struct Case {
        bool item, plotPP;
        Integer nPP;
        size_t polylines;
    };
    for (const Case c :
         {Case{true, true, 2, 1}, Case{false, true, 2, 0}, Case{true, false, 2, 0}, Case{true, true, 0, 0}}) {
        sw.PlotParticlePaths = c.item;
        m.plotPP = c.plotPP;
        m.nPP = c.nPP;
        const std::vector<SvgElement> paths = Stroked(Write(), "polyline", 0xFF00FF);
        ASSERT_EQ(paths.size(), c.polylines);
        if (!paths.empty()) {
            EXPECT_EQ(paths[0].points, Points({{10, 20}, {20, 20}, {30, 20}}));
            EXPECT_EQ(paths[0].style.value("stroke-width"), "1");
        }
    }
}

struct SaveSvg : SvgFigure {
    QTemporaryDir dir;
    ScriptedPlatform platform;
    // Built after the platform it installs and, being declared last, destroyed first.
    ScopedPlatform scope{platform};

    QByteArray Read(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SaveSvg, CancelledDialogWritesAndChangesNothing) {
    // No save path is queued, so the dialog comes back cancelled: the call fails, nothing is
    // written and no message is shown.
    EXPECT_FALSE(svg.SaveSVG(m, model.defaults, StartupSwitches()));
    EXPECT_EQ(platform.lastDefaultName, "OstrelFigure.svg");
    EXPECT_TRUE(m.bed(1).shown);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(SaveSvg, WritesTheFigureOverAnExistingFile) {
    const QString path = dir.filePath("figure.svg");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer file than the figure that replaces it........................");
    }
    // A hidden bed stays hidden after saving.
    m.bed(2).shown = false;
    platform.saveFiles.push_back(path);
    sw.PlotBeds = true;
    ASSERT_TRUE(svg.SaveSVG(m, model.defaults, sw));
    EXPECT_FALSE(m.bed(2).shown);
    // The file holds exactly t, so none of the longer old content is left behind.
    EXPECT_EQ(Read(path), QByteArray::fromStdString(svg.t));
    // The default beds share bed 1's colour, so this counts every bed drawn.
    EXPECT_EQ(Stroked(ParseSvg(svg.t), "polyline", m.bed(1).color).size(), 4u); // five beds, one cleared
}

TEST_F(SaveSvg, FailedWriteNamesTheFileAndKeepsWhatWasThere) {
    // The folder does not exist, so writing fails; the single message names the path in native
    // separators, and no file appears.
    const QString missing = dir.filePath("no such folder/figure.svg");
    platform.saveFiles.push_back(missing);
    EXPECT_FALSE(svg.SaveSVG(m, model.defaults, StartupSwitches()));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].contains(QDir::toNativeSeparators(missing)))
        << platform.messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(missing));

    // A folder standing where the file should go is left as it was.
    const QString folder = dir.filePath("taken.svg");
    ASSERT_TRUE(QDir().mkdir(folder));
    platform.saveFiles.push_back(folder);
    // Each failure adds one message.
    EXPECT_FALSE(svg.SaveSVG(m, model.defaults, StartupSwitches()));
    EXPECT_EQ(platform.messages.size(), 2);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(BedTableChecks, RowsThatNameNoBedArePassedOver) {
    Model model;
    LoadDefaultModel(model);
    ModelState& m = model.m();
    // A row names a bed by number: blanks around it are passed over and "5.9" reaches bed 5, while
    // 99, 0, -1, abc and 6 change no bed.
    CopyBedTableChecks(m, {{"  2 ", false},
                           {" 99 ", false},
                           {"0", false},
                           {"-1", false},
                           {"abc", false},
                           {"5.9", false},
                           {"6", false}});
    for (Integer i = 1; i <= m.bed.ub(); ++i)
        EXPECT_EQ(m.bed(i).shown, i != 2 && i != 5) << i;
}

} // namespace
} // namespace ostrel::testing
