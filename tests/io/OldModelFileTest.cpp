#include "IoTestSupport.h"

#include "io/LineSplit.h"
#include "io/TextImport.h"

#include <cmath>

using namespace ostrel;
using namespace ostrel::iotest;

namespace {

ModelState ReadOld(const QStringList& lines, ModelState m, PlotMarks& marks) {
    EXPECT_TRUE(ImportForwardModel(m, marks, lines, TestStyles()));
    return m;
}

} // namespace

TEST(OldModelFile, HeadOfATwoSegmentFaultMapsOntoTheModel) {
    ModelState before = DefaultLikeModel();
    // The layout gives no facing: the fault takes it from its first segment, which runs level to the
    // right from its lower vertex, whatever the model faced.
    before.neg = -1;
    // Nor the folding: under similar folding, kept, every run derives the later increments from the
    // first, and the bends are read as they stand.
    before.parallel = false;
    before.Alpha = 0.25;
    before.x0 = 11.0;
    before.y0 = 12.0;
    before.x_old = 13.0;
    before.y_old = 14.0;
    PlotMarks marks{false, true, false};
    const ModelState m = ReadOld(SplitLines(ReadFixture(QStringLiteral("model_v27.txt"))), before, marks);

    EXPECT_EQ(m.gamma, 0.5235987755982988);
    EXPECT_EQ(m.ramp(1), 0.0);
    EXPECT_TRUE(std::signbit(m.ramp(1)));
    EXPECT_EQ(m.ramp(2), -0.7853981633974483);
    EXPECT_EQ(m.PS_ratio, 1.5);
    EXPECT_EQ(m.slipIncr(1), 0.25);
    EXPECT_EQ(m.slipIncr(2), 0.75);
    EXPECT_EQ(m.Slip, 120.0);
    EXPECT_EQ(m.displ, 10.0);
    EXPECT_EQ(m.prop, 15.0);
    EXPECT_EQ(m.scale, 0.5);

    EXPECT_EQ(m.nbeds, 2);
    EXPECT_EQ(m.n_ellipse, 1);
    EXPECT_EQ(m.i_display, 3);
    EXPECT_EQ(m.nbedsOld, 1);
    EXPECT_EQ(m.nbedsStart, 1);
    EXPECT_EQ(m.nr, 2);
    EXPECT_EQ(m.ptperEllps, 2);
    EXPECT_EQ(m.nPP, 0);
    EXPECT_EQ(m.nfaults, 0);
    EXPECT_EQ(m.LeftEdge, -50);

    EXPECT_EQ(m.tieSlope, -1.25);
    EXPECT_EQ(m.fwbSlope, 0.5);
    EXPECT_EQ(m.hwbSlope, -3.0);
    EXPECT_TRUE(std::signbit(m.rampSlope(1)));
    EXPECT_EQ(m.rampSlope(2), -1.0);
    EXPECT_EQ(m.slopeKink(1), 0.1);
    EXPECT_EQ(m.slopeKink(2), 0.2);
    EXPECT_EQ(m.slopeKink(3), 0.3);

    EXPECT_EQ(m.xyf(3), (Vertex{500.0, 300.0}));
    EXPECT_EQ(m.xyf(1), (Vertex{0.0, 600.0}));
    EXPECT_EQ(m.xyf(2), (Vertex{200.0, 600.0}));
    EXPECT_EQ(m.b, 800.0);
    EXPECT_EQ(m.c, -100.0);
    EXPECT_EQ(m.d(1), 600.0);
    EXPECT_EQ(m.d(2), 709.25);
    EXPECT_EQ(m.e(1), 1.0);
    EXPECT_EQ(m.e(2), 2.0);
    EXPECT_EQ(m.e(3), 3.0);
    EXPECT_EQ(m.firstSlip, 240.0);
    EXPECT_EQ(m.BedLength, 1000.0);
    EXPECT_EQ(m.OriginX, 100);
    EXPECT_EQ(m.OriginY, 550);

    EXPECT_TRUE(m.dbeds);
    EXPECT_TRUE(marks.PlotLNFEs);
    EXPECT_FALSE(marks.PlotEllipses);
    EXPECT_FALSE(m.plotPP);
    EXPECT_TRUE(m.highRes);
    EXPECT_FALSE(m.DenseEllipses);
    EXPECT_TRUE(m.RampUp);

    EXPECT_EQ(m.neg, 1);
    // Not in the old layout: kept.
    EXPECT_FALSE(m.parallel);
    EXPECT_EQ(m.Alpha, 0.25);
    EXPECT_EQ(m.x0, 11.0);
    EXPECT_EQ(m.y0, 12.0);
    EXPECT_EQ(m.x_old, 13.0);
    EXPECT_EQ(m.y_old, 14.0);

    EXPECT_DOUBLE_EQ(m.ramplength(1), 200.0); // 1e-15 relative
    EXPECT_DOUBLE_EQ(m.ramplength(2), std::sqrt(2.0) * 300.0);
}

TEST(OldModelFile, TailIsSplitWithTheSeparatorOfLineSeven) {
    PlotMarks marks;
    const ModelState m =
        ReadOld(SplitLines(ReadFixture(QStringLiteral("model_v27.txt"))), DefaultLikeModel(), marks);
    EXPECT_EQ(m.bed(1).top, 10.0);
    EXPECT_EQ(m.bed(1).dip, -0.1);
    EXPECT_EQ(m.bed(2).top, 40.0);
    EXPECT_EQ(m.bed(2).dip, -0.2);
    EXPECT_EQ(m.bed(1).nVert, 2);
    EXPECT_EQ(m.beds(1, 1), (Vertex{0.0, 590.0}));
    EXPECT_EQ(m.beds(1, 2), (Vertex{1000.0, 590.0}));
    EXPECT_EQ(m.bed(2).nVert, 1);
    EXPECT_EQ(m.beds(2, 1), (Vertex{0.0, 560.0}));
    EXPECT_EQ(m.bed(1).color, TestStyles().preGrowthColor);
    EXPECT_EQ(m.bed(2).color, TestStyles().GrowthStrataColor);
    EXPECT_EQ(m.ellipse(1, 1), (Vertex{5.0, 6.0}));
    EXPECT_EQ(m.ellipse(1, 2), (Vertex{7.0, 8.0}));
}

TEST(OldModelFile, SurfaceIsReadWhenItsBlockIsThereWhateverTheModelHeld) {
    const QStringList lines = SplitLines(ReadFixture(QStringLiteral("model_v27.txt")));
    ModelState none = DefaultLikeModel();
    none.nSurfVert = 0;
    PlotMarks marks;
    const ModelState withSurface = ReadOld(lines, none, marks);
    EXPECT_EQ(withSurface.nSurfVert, 3);
    EXPECT_EQ(withSurface.surface(2), (Vertex{500.0, 555.0}));

    // Without the block the model has no surface, not the one of the model it replaces.
    ModelState held = DefaultLikeModel();
    held.nSurfVert = 5;
    const ModelState withoutSurface = ReadOld(lines.mid(0, lines.size() - 5), held, marks);
    EXPECT_EQ(withoutSurface.nSurfVert, 0);
}

TEST(OldModelFile, OneSegmentFaultTakesItsLowerEndFromValuesFiveAndSix) {
    QStringList lines = SplitLines(ReadFixture(QStringLiteral("model_v27.txt")));
    lines[2] = QStringLiteral("2 1 3 1 1 1 2 0 0 -50");
    // The one segment rises 45 degrees from its lower vertex to the tip, which a model facing left
    // takes for its facing too.
    lines[1].replace(QStringLiteral("-0\t-0.7853981633974483"), QStringLiteral("-0.7853981633974483\t0"));
    ModelState left = DefaultLikeModel();
    left.neg = -1;
    PlotMarks marks;
    const ModelState m = ReadOld(lines, left, marks);
    EXPECT_EQ(m.xyf(2), (Vertex{500.0, 300.0}));
    EXPECT_EQ(m.xyf(1), (Vertex{200.0, 600.0}));
    EXPECT_EQ(m.ramplength(1), 999999999999999.9);
    EXPECT_EQ(m.neg, 1);
}

TEST(OldModelFile, HeaderIsRecognisedInAnyLetterCase) {
    QString text = ReadFixture(QStringLiteral("model_v27.txt"));
    text.replace(0, 16, QStringLiteral("zorAREDO.DAT_2.7"));
    ModelState m = DefaultLikeModel();
    PlotMarks marks;
    ASSERT_EQ(ImportText(text, m, marks), TextFileKind::ForwardModel);
    EXPECT_EQ(m.d(2), 709.25); // read as the old layout
}
