/*
 * Tests the forward-model text file. The main test writes a rich model with ExportForwardModel
 * through a ScriptedPlatform whose queued paths answer the save and open dialogs. ImportTextFile
 * then reads the file into a model set up differently, and the test compares every written value
 * bit for bit. It also checks which parts of the target survive the import and which are derived
 * on reading. Other tests match the exact layout against a fixture file. They also cover the
 * lenient reading of the head lines, a file without a surface, every kind of line end, the ignored
 * old-fault count line, and cancelled or failed exports.
 */
#include "IoTestSupport.h"

#include "io/LineSplit.h"
#include "io/SaveFile.h"
#include "io/TextImport.h"

#include <cmath>
#include <random>

using namespace ostrel;
using namespace ostrel::iotest;

namespace {

// Doubles of every kind a model holds: fractions without a short decimal form, large and small
// magnitudes, a subnormal, negative zero.
class AwkwardDoubles {
public:
    // The mantissa lies in (-1, 1) and is scaled by 2^e for e from -12 to 24, so the magnitude
    // stays below 2^24 (about 1.7e7). Values are mostly binary fractions with no short decimal
    // form.
    double Next() {
        std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
        std::uniform_int_distribution<int> exponent(-12, 24);
        return std::ldexp(mantissa(rng_), exponent(rng_));
    }
    Vertex Point() { return {Next(), Next()}; }

private:
    // A fixed seed makes each run build the same model, so a failure repeats.
    std::mt19937_64 rng_{20240611};
};

// Three fault segments (the first flat, the second vertical), 22 beds (more than the arrays hold at
// start-up, one of 1003 vertices, one empty), strain markers, two particle paths (one without
// points), two old faults and a growth surface.
ModelState RichModel() {
    AwkwardDoubles r;
    ModelState m;
    m.gamma = 1.0 / 3.0;
    m.PS_ratio = -2.5;
    // 1e300 and the subnormal below test that huge and tiny magnitudes survive the text form.
    m.Slip = 1e300;
    m.displ = 5e-324; // the smallest subnormal
    m.prop = r.Next();
    m.scale = 0.37;
    m.neg = -1;
    m.nbeds = 22;
    m.i_display = 4;
    m.nbedsOld = 17;
    m.nbedsStart = 15;
    m.nr = 3;
    m.n_ellipse = 3;
    m.ptperEllps = 24;
    m.nPP = 2;
    m.nfaults = 2;
    m.LeftEdge = -250;
    m.nSurfVert = 7;
    m.tieSlope = r.Next();
    m.fwbSlope = r.Next();
    m.hwbSlope = r.Next();
    m.Alpha = r.Next();
    m.x0 = 1.0; // stale: the export replaces it by the tip
    m.y0 = 2.0;
    m.x_old = r.Next();
    m.y_old = r.Next();
    m.b = r.Next();
    m.c = r.Next();
    m.firstSlip = r.Next();
    m.BedLength = r.Next();
    m.OriginX = 113;
    m.OriginY = -587;
    m.dbeds = true;
    m.plotPP = true;
    m.parallel = false;
    m.highRes = true;
    m.DenseEllipses = false;
    m.RampUp = true;

    // Three segments need nr + 1 = 4 fault vertices.
    for (Integer i = 1; i <= 4; ++i)
        m.xyf(i) = r.Point();
    for (Integer i = 1; i <= 3; ++i) {
        m.d(i) = r.Next();
        m.ramp(i) = r.Next();
        m.rampSlope(i) = r.Next();
        m.slipIncr(i) = r.Next();
    }
    // A negative zero checks that the written text keeps the sign of zero.
    m.ramp(1) = -0.0;
    m.rampSlope(1) = -0.0;
    // The first segment runs level to its bend, facing left.
    m.xyf(2) = {m.xyf(1).x - 321.25, m.xyf(1).y};
    // The second segment is vertical, stored with the vertical slope constant instead of a
    // computed tangent.
    m.ramp(2) = kRightAngle;
    m.rampSlope(2) = kVerticalSlope;
    // Beyond its bends the fault runs the way its angles say, facing left: straight up, then along
    // the third angle.
    m.xyf(3) = {m.xyf(2).x, m.xyf(2).y - 1234.5};
    // The last vertex lies 77.7 along the third angle, stepped toward the left because both
    // offsets are subtracted.
    m.xyf(4) = {m.xyf(3).x - 77.7 * std::cos(m.ramp(3)), m.xyf(3).y - 77.7 * std::sin(m.ramp(3))};
    // Kinks exist only between segments, so there are nr - 1 = 2 of them; the comparison loops
    // over the same range.
    for (Integer i = 1; i <= 2; ++i) {
        m.slopeKink(i) = r.Next();
        m.e(i) = r.Next();
    }

    // The arrays must be grown before 22 beds and a 1003-vertex bed are written into them.
    m.GrowBedArrays(22, 1003);
    for (Integer i = 1; i <= 22; ++i) {
        BedProperties& bed = m.bed(i);
        bed.top = r.Next();
        bed.dip = i == 3 ? -0.0 : r.Next();
        // Bed 21 holds 1003 vertices and bed 5 none; every other bed holds 4. Bed 3 also got a
        // negative-zero dip just above.
        bed.nVert = i == 21 ? 1003 : i == 5 ? 0 : 4;
        for (Integer k = 1; k <= bed.nVert; ++k)
            m.beds(i, k) = r.Point();
    }
    for (Integer n = 1; n <= 3; ++n)
        for (Integer k = 1; k <= 24; ++k)
            m.ellipse(n, k) = r.Point();
    m.nPPsteps(1) = 5;
    // The second particle path has zero steps, which checks that an empty path is written and read
    // back.
    m.nPPsteps(2) = 0;
    for (Integer s = 1; s <= 5; ++s)
        m.PP(1, s) = r.Point();
    for (Integer f = 1; f <= 2; ++f)
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            m.oldFaults(f, k) = r.Point();
    for (Integer k = 1; k <= 7; ++k)
        m.surface(k) = r.Point();
    return m;
}

// Compares both coordinates bit for bit. The failure message names the array and indices, with 0
// used as the second index for one-index arrays.
void ExpectSamePoint(const Vertex& a, const Vertex& b, const char* what, Integer i, Integer k) {
    EXPECT_EQ(Bits(a.x), Bits(b.x)) << what << "(" << i << ", " << k << ").x";
    EXPECT_EQ(Bits(a.y), Bits(b.y)) << what << "(" << i << ", " << k << ").y";
}

// Every value the file holds, compared bit for bit.
void ExpectWrittenValuesEqual(const ModelState& w, const ModelState& r) {
    EXPECT_SAME_BITS(w.gamma, r.gamma);
    EXPECT_SAME_BITS(w.PS_ratio, r.PS_ratio);
    EXPECT_SAME_BITS(w.Slip, r.Slip);
    EXPECT_SAME_BITS(w.displ, r.displ);
    EXPECT_SAME_BITS(w.prop, r.prop);
    EXPECT_SAME_BITS(w.scale, r.scale);
    EXPECT_EQ(w.neg, r.neg);
    EXPECT_EQ(w.nSurfVert, r.nSurfVert);
    EXPECT_EQ(w.nbeds, r.nbeds);
    EXPECT_EQ(w.n_ellipse, r.n_ellipse);
    EXPECT_EQ(w.i_display, r.i_display);
    EXPECT_EQ(w.nbedsOld, r.nbedsOld);
    EXPECT_EQ(w.nbedsStart, r.nbedsStart);
    EXPECT_EQ(w.nr, r.nr);
    EXPECT_EQ(w.ptperEllps, r.ptperEllps);
    EXPECT_EQ(w.nPP, r.nPP);
    EXPECT_EQ(w.nfaults, r.nfaults);
    EXPECT_EQ(w.LeftEdge, r.LeftEdge);
    EXPECT_SAME_BITS(w.tieSlope, r.tieSlope);
    EXPECT_SAME_BITS(w.fwbSlope, r.fwbSlope);
    EXPECT_SAME_BITS(w.hwbSlope, r.hwbSlope);
    EXPECT_SAME_BITS(w.Alpha, r.Alpha);
    EXPECT_SAME_BITS(w.x0, r.x0);
    EXPECT_SAME_BITS(w.y0, r.y0);
    EXPECT_SAME_BITS(w.x_old, r.x_old);
    EXPECT_SAME_BITS(w.y_old, r.y_old);
    EXPECT_SAME_BITS(w.b, r.b);
    EXPECT_SAME_BITS(w.c, r.c);
    EXPECT_SAME_BITS(w.firstSlip, r.firstSlip);
    EXPECT_SAME_BITS(w.BedLength, r.BedLength);
    EXPECT_EQ(w.OriginX, r.OriginX);
    EXPECT_EQ(w.OriginY, r.OriginY);
    EXPECT_EQ(w.dbeds, r.dbeds);
    EXPECT_EQ(w.plotPP, r.plotPP);
    EXPECT_EQ(w.parallel, r.parallel);
    EXPECT_EQ(w.highRes, r.highRes);
    EXPECT_EQ(w.DenseEllipses, r.DenseEllipses);
    EXPECT_EQ(w.RampUp, r.RampUp);
    // The fault has one vertex more than it has segments.
    for (Integer i = 1; i <= w.nr + 1; ++i)
        ExpectSamePoint(w.xyf(i), r.xyf(i), "xyf", i, 0);
    for (Integer i = 1; i <= w.nr; ++i) {
        EXPECT_SAME_BITS(w.d(i), r.d(i));
        EXPECT_SAME_BITS(w.ramp(i), r.ramp(i));
        EXPECT_SAME_BITS(w.rampSlope(i), r.rampSlope(i));
        EXPECT_SAME_BITS(w.slipIncr(i), r.slipIncr(i));
    }
    for (Integer i = 1; i <= w.nr - 1; ++i) {
        EXPECT_SAME_BITS(w.slopeKink(i), r.slopeKink(i));
        EXPECT_SAME_BITS(w.e(i), r.e(i));
    }
    for (Integer i = 1; i <= w.nbeds; ++i) {
        EXPECT_SAME_BITS(w.bed(i).top, r.bed(i).top);
        EXPECT_SAME_BITS(w.bed(i).dip, r.bed(i).dip);
        // ASSERT returns from this helper on a vertex-count mismatch, so the loop below never
        // reads past the bed's vertices.
        ASSERT_EQ(w.bed(i).nVert, r.bed(i).nVert) << "bed " << i;
        for (Integer k = 1; k <= w.bed(i).nVert; ++k)
            ExpectSamePoint(w.beds(i, k), r.beds(i, k), "beds", i, k);
    }
    for (Integer n = 1; n <= w.n_ellipse; ++n)
        for (Integer k = 1; k <= w.ptperEllps; ++k)
            ExpectSamePoint(w.ellipse(n, k), r.ellipse(n, k), "ellipse", n, k);
    for (Integer p = 1; p <= w.nPP; ++p) {
        // Same guard as for beds: if the step counts differ, the points of this path are not
        // compared.
        ASSERT_EQ(w.nPPsteps(p), r.nPPsteps(p)) << "path " << p;
        for (Integer s = 1; s <= w.nPPsteps(p); ++s)
            ExpectSamePoint(w.PP(p, s), r.PP(p, s), "PP", p, s);
    }
    for (Integer f = 1; f <= w.nfaults; ++f)
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            ExpectSamePoint(w.oldFaults(f, k), r.oldFaults(f, k), "oldFaults", f, k);
    for (Integer k = 1; k <= w.nSurfVert; ++k)
        ExpectSamePoint(w.surface(k), r.surface(k), "surface", k, 0);
}

} // namespace

TEST(ModelTextFile, ExportThenImportGivesBackEveryWrittenValueBitForBit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("model.txt"));
    const DefaultsState styles = TestStyles();

    // Two passes with opposite LNFE and ellipse marks, so each flag is read back both as true and
    // as false.
    for (const PlotMarks written : {PlotMarks{false, true, false}, PlotMarks{true, false, false}}) {
        ModelState model = RichModel();
        ScriptedPlatform ui;
        // The save path serves the export and the open path serves the import, in that order.
        ui.saveFiles.push_back(path);
        ui.openFiles.push_back(path);
        ASSERT_TRUE(ExportForwardModel(model, written, ui));
        EXPECT_EQ(ui.lastDefaultName, QStringLiteral("Ostrel Model.txt"));
        // The export copies the tip into the tip scalars.
        EXPECT_SAME_BITS(model.x0, model.xyf(4).x);
        EXPECT_SAME_BITS(model.y0, model.xyf(4).y);

        ModelState target = DefaultLikeModel();
        target.bed(2).shown = false; // hidden before the import: stays hidden
        target.AsymmTS = true;       // not in the file: kept
        target.nDbeds = 3;
        target.ellipSelected(2) = true; // picked in the model before: none is picked in the one read
        // The target starts with the opposite marks, so a reader that skipped them would fail the
        // checks below.
        PlotMarks marks{!written.PlotLNFEs, !written.PlotEllipses, false};
        // The import goes through the open dialog and the file-kind detection, not straight to the
        // forward-model reader.
        const ImportResult result = ImportTextFile(target, marks, ui, styles);

        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(result.chosen);
        EXPECT_EQ(result.read, TextFileKind::ForwardModel);
        // model, not RichModel(), is compared, because the export changed x0 and y0 in it to the
        // tip.
        ExpectWrittenValuesEqual(model, target);
        EXPECT_EQ(marks.PlotLNFEs, written.PlotLNFEs);
        EXPECT_EQ(marks.PlotEllipses, written.PlotEllipses);

        // Beds past the start-up arrays made them grow.
        EXPECT_GE(target.bed.ub(), 22);
        EXPECT_GE(target.beds.ub2(), 1003);
        // Derived on reading: the segment lengths, the bed styles by pre-growth count, the shown
        // flags of beds the model did not have.
        for (Integer i = 1; i <= 3; ++i)
            EXPECT_DOUBLE_EQ(target.ramplength(i), std::hypot(model.xyf(i + 1).x - model.xyf(i).x,
                                                              model.xyf(i + 1).y - model.xyf(i).y))
                << "segment " << i;
        // nbedsStart is 15, so bed 15 is the last one styled as pre-growth and bed 16 the first
        // one styled as growth strata.
        EXPECT_EQ(target.bed(15).color, styles.preGrowthColor);
        EXPECT_EQ(target.bed(15).weight, styles.preGrowthWeight);
        EXPECT_EQ(target.bed(16).color, styles.GrowthStrataColor);
        EXPECT_EQ(target.bed(16).weight, styles.GrowthStrataWeight);
        // Bed 2 was hidden before the import and stays hidden. Beds 6 and 22 did not exist in the
        // target and come in shown.
        EXPECT_FALSE(target.bed(2).shown);
        EXPECT_TRUE(target.bed(5).shown);
        EXPECT_TRUE(target.bed(6).shown);
        EXPECT_TRUE(target.bed(22).shown);
        EXPECT_TRUE(target.AsymmTS);
        EXPECT_EQ(target.nDbeds, 3);
        EXPECT_FALSE(target.ellipSelected(2));
    }
}

// The fixture is matched character for character, so any change in field order, separators or
// number format fails here.
TEST(ModelTextFile, OneSegmentModelFileHasTheFixedLineLayout) {
    ModelState m;
    m.gamma = 0.5;
    m.PS_ratio = 1.5;
    m.Slip = 100.0;
    m.scale = 1.0;
    m.neg = 1;
    m.nSurfVert = 2;
    m.nbeds = 1;
    m.n_ellipse = 1;
    m.i_display = 2;
    m.nbedsStart = 1;
    m.nr = 1;
    m.ptperEllps = 2;
    m.nPP = 1;
    m.LeftEdge = -100;
    m.tieSlope = -1.5;
    m.fwbSlope = 0.25;
    m.hwbSlope = -2.0;
    // The file holds the tip (300, 400), not this x0 of 7.
    m.x0 = 7.0; // not the tip: the file holds the tip
    m.x_old = 250.0;
    m.y_old = 450.5;
    m.b = 700.0;
    m.c = 325.0;
    m.firstSlip = 100.0;
    m.BedLength = 1200.0;
    m.OriginX = 100;
    m.OriginY = 500;
    m.plotPP = true;
    m.parallel = true;
    m.DenseEllipses = true;
    m.xyf(1) = {0.0, 550.0};
    m.xyf(2) = {300.0, 400.0};
    m.d(1) = 550.0;
    // The angle's tangent is -0.5, consistent with rampSlope(1).
    m.ramp(1) = std::atan(-0.5); // the way the tip lies from vertex 1
    m.rampSlope(1) = -0.5;
    m.slipIncr(1) = 0.5;
    m.bed(1) = {2, -0.0, 25.0, 0, 1.0f, 0.0, true, false};
    m.beds(1, 1) = {0.0, 475.0};
    m.beds(1, 2) = {1200.0, 475.0};
    m.ellipse(1, 1) = {10.0, 20.0};
    m.ellipse(1, 2) = {-10.25, 20.0};
    m.nPPsteps(1) = 1;
    m.PP(1, 1) = {30.0, 40.0};
    m.surface(1) = {0.0, 475.0};
    m.surface(2) = {1200.0, 470.0};

    // These marks write PlotLNFEs true and PlotEllipses false, which the next test reads back.
    EXPECT_EQ(ForwardModelText(m, PlotMarks{true, false, false}),
              ReadFixture(QStringLiteral("one_segment_model.txt")));
}

// Starts from the fixture written above and changes one bed point line before reading it.
TEST(ModelTextFile, ReadingAOneSegmentFileOpensTheSegmentAndTakesTheTailSeparatorFromTheTipLine) {
    ModelState m = DefaultLikeModel();
    PlotMarks marks;
    QStringList lines = SplitLines(ReadFixture(QStringLiteral("one_segment_model.txt")));
    // A bed point line with blanks where the tip line has a TAB is one field: it sets only x.
    const qsizetype point = lines.indexOf(QStringLiteral("1200\t475"));
    ASSERT_GT(point, 0);
    // With TAB as the tail separator, this blank-separated line is one field, which still reads as
    // x = 1300.
    lines[point] = QStringLiteral("1300 480");
    ASSERT_TRUE(ImportForwardModel(m, marks, lines));
    // The one segment is read as open: it gets this fixed length, not the 335.4 from its two
    // vertices.
    EXPECT_EQ(m.ramplength(1), 999999999999999.9);
    EXPECT_EQ(m.beds(1, 2).x, 1300.0);
    // The y is not in the line, so it keeps DefaultLikeModel's 600 - 30 * 1.
    EXPECT_EQ(m.beds(1, 2).y, 600.0 - 30.0); // kept from the model
    EXPECT_SAME_BITS(m.bed(1).dip, -0.0);
    EXPECT_EQ(m.nbeds, 1);
    EXPECT_EQ(m.nSurfVert, 2);
    EXPECT_EQ(m.surface(2), (Vertex{1200.0, 470.0}));
    EXPECT_TRUE(marks.PlotLNFEs);
    EXPECT_FALSE(marks.PlotEllipses);
}

// Changes the head lines of the fixture and checks how the reader treats odd or short values.
TEST(ModelTextFile, HeadValuesFollowTheLenientReadingRules) {
    const QStringList golden = SplitLines(ReadFixture(QStringLiteral("one_segment_model.txt")));
    ASSERT_EQ(golden.size(), 26);
    struct Case {
        const char* line6; // replaces Line 6 (dbeds, LNFEs, Ellipses, plotPP, -, parallel)
        bool dbeds, lnfes, ellipses, plotPP, parallel;
    };
    const Case cases[] = {
        {"f\tFALSE\tfAlSe\tF\tTrue\tfalse", false, false, false, false, false},
        {"T\ttrue\t1\tyes\tFalse\tx", true, true, true, true, true},
        {"False True", false, true, true, true, true}, // short line: the rest keep their values
    };
    for (const Case& c : cases) {
        ModelState m = DefaultLikeModel();
        m.plotPP = true;
        m.parallel = true;
        m.dbeds = true;
        PlotMarks marks{true, true, false};
        QStringList lines = golden;
        lines[5] = QString::fromLatin1(c.line6);
        ASSERT_TRUE(ImportForwardModel(m, marks, lines)) << c.line6;
        EXPECT_EQ(m.dbeds, c.dbeds) << c.line6;
        EXPECT_EQ(marks.PlotLNFEs, c.lnfes) << c.line6;
        EXPECT_EQ(marks.PlotEllipses, c.ellipses) << c.line6;
        EXPECT_EQ(m.plotPP, c.plotPP) << c.line6;
        EXPECT_EQ(m.parallel, c.parallel) << c.line6;
    }

    // A Line 5 of eight values leaves no origin: both become 0. A Line 4 of two values keeps
    // hwbSlope and Alpha. Fields that hold no number read as 0; Integers truncate toward zero.
    ModelState m = DefaultLikeModel();
    m.hwbSlope = 9.0;
    m.Alpha = 0.125;
    PlotMarks marks;
    QStringList lines = golden;
    lines[2] = QStringLiteral("1\t1\t2.9\t0\t-1.9\t1\t2\t1\t0\t-100");
    // There is no TAB, so the line splits on blanks: "abc" gives tieSlope 0, and -7.5e-1 gives
    // fwbSlope -0.75.
    lines[3] = QStringLiteral("abc  -7.5e-1");
    lines[4] = QStringLiteral("300\t400\t250\t450.5\t700\t325\t100\t1200");
    ASSERT_TRUE(ImportForwardModel(m, marks, lines));
    EXPECT_EQ(m.i_display, 2);
    EXPECT_EQ(m.nbedsStart, -1);
    EXPECT_EQ(m.tieSlope, 0.0);
    EXPECT_EQ(m.fwbSlope, -0.75);
    EXPECT_EQ(m.hwbSlope, 9.0);
    EXPECT_EQ(m.Alpha, 0.125);
    EXPECT_EQ(m.OriginX, 0);
    EXPECT_EQ(m.OriginY, 0);
    // BedLength still reads from the eighth field even though the origin fields are gone.
    EXPECT_EQ(m.BedLength, 1200.0);
}

TEST(ModelTextFile, FileWithoutSurfaceEndsAfterTheOldFaultsAndEveryLineEndReads) {
    QStringList lines = SplitLines(ReadFixture(QStringLiteral("one_segment_model.txt")));
    lines[1] = QStringLiteral("0.5\t1.5\t100\t0\t0\t1\t1\t0");
    lines = lines.mid(0, lines.size() - 4); // drop the surface block
    for (const char* end : {"\n", "\r\n", "\r"}) {
        ModelState m = DefaultLikeModel();
        m.surface(1) = {-1.0, -2.0};
        PlotMarks marks;
        // Each pass joins and ends the same lines with one kind of line end.
        const QString text = lines.join(QString::fromLatin1(end)) + QString::fromLatin1(end);
        ASSERT_EQ(ImportText(text, m, marks), TextFileKind::ForwardModel) << "line end " << end;
        EXPECT_EQ(m.nSurfVert, 0);
        // No surface is read, so the old surface point stays. The particle path from the fixture
        // shows that earlier blocks were still read.
        EXPECT_EQ(m.surface(1), (Vertex{-1.0, -2.0}));
        EXPECT_EQ(m.PP(1, 1), (Vertex{30.0, 40.0}));
    }
}

TEST(ModelTextFile, OldFaultCountLineIsNotInterpreted) {
    ModelState source = DefaultLikeModel();
    source.nfaults = 1;
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        source.oldFaults(1, k) = {static_cast<double>(k), -static_cast<double>(k)};
    QStringList lines = SplitLines(ForwardModelText(source, {}));
    const qsizetype label = lines.indexOf(QStringLiteral("number of old faults = 1"));
    ASSERT_GT(label, 0);
    // The line after the label holds the point count, 500, and is overwritten with 7.
    EXPECT_EQ(lines[label + 1], QStringLiteral("500"));
    lines[label + 1] = QStringLiteral("7");

    ModelState m = DefaultLikeModel();
    PlotMarks marks;
    ASSERT_TRUE(ImportForwardModel(m, marks, lines));
    // The reader still takes all the points: the 500th is there as written, so the count line is
    // not used.
    EXPECT_EQ(m.oldFaults(1, 500), (Vertex{500.0, -500.0}));
}

TEST(ModelTextFile, CancelledExportWritesNothingAndChangesNothing) {
    ModelState m = DefaultLikeModel();
    m.x0 = 3.0;
    ScriptedPlatform ui; // no path queued: the dialog is cancelled
    // No save path is queued, so the export returns false, writes nothing, and does not copy the
    // tip into x0.
    EXPECT_FALSE(ExportForwardModel(m, {}, ui));
    EXPECT_EQ(m.x0, 3.0);
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST(ModelTextFile, FailedExportSaysSoAndLeavesTheModelUnchanged) {
    QTemporaryDir dir;
    ModelState m = DefaultLikeModel();
    m.x0 = 3.0;
    ScriptedPlatform ui;
    const QString path = dir.filePath(QStringLiteral("no such folder/model.txt"));
    ui.saveFiles.push_back(path);
    // Once a path is chosen, the export returns true even though writing fails. The failure shows
    // only as the single message below, and x0 stays unchanged.
    EXPECT_TRUE(ExportForwardModel(m, {}, ui));
    EXPECT_EQ(ui.messages,
              QStringList{QStringLiteral("The file \"%1\" could not be written: there is no such "
                                         "file or folder. Nothing was saved.")
                              .arg(path)});
    EXPECT_EQ(m.x0, 3.0);
}
