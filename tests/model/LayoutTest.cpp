/*
 * Tests the layout steps of ModelState: where the first fault segment starts, the slopes of the
 * zone boundaries, the line intercepts, resetting the model, loading beds and the growth surface,
 * and placing markers and particle paths. Each test builds a model from defaults, changes a few
 * fields, calls one layout method and checks the result against numbers traced from the default
 * beds. Marker tests clear the counts first through RelayMarkers. Bed tests set nbedsOld below
 * nbeds so that Loadbeds lays out the beds above it again.
 */
#include "model/ModelState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ostrel;

namespace {

constexpr double kTol = 1e-9; // positions built from a few exact steps

// Every expected number in this file rests on these defaults, so changing SetDefaultValues or its
// argument shifts them all.
ModelState DefaultModel() {
    ModelState m;
    DefaultsState styles;
    m.SetDefaultValues(styles, 600);
    return m;
}

// Lays the markers out again from scratch on the model's current beds.
void RelayMarkers(ModelState& m) {
    // LoadCircles and CalcCirclePP continue from these counts. Without the reset, the markers of
    // the default model would stay in place and the new ones would follow them.
    m.n_ellipse = 0;
    m.nPP = 0;
    m.nbedsOld = 0;
    m.LoadCircles();
}

// Divides by ptperEllps, so it needs at least one point per marker.
Vertex MarkerCentre(const ModelState& m, Integer n) {
    // The mean of a circle's evenly spaced points is its centre.
    double x = 0.0, y = 0.0;
    for (Integer k = 1; k <= m.ptperEllps; ++k) {
        x += m.ellipse(n, k).x;
        y += m.ellipse(n, k).y;
    }
    return {x / static_cast<double>(m.ptperEllps), y / static_cast<double>(m.ptperEllps)};
}

} // namespace

// Inclined row traced: the lower end lies 200 below the first bend, at y 750, and 200 / tan 30
// degrees (about 346.41) to its left, so x is about -16.41.
TEST(Layout, FirstSegmentLowerEnd) {
    // Default beds: deepest vertex at y = 550, rightmost at x = 1078; first bend (330, 550).
    struct Row {
        const char* name;
        bool rampUp;
        double ramp1;
        Integer neg;
        double xBefore;
        Vertex expected;
    };
    // Entered angles are stored with their sign flipped, so a 30 degree rise is held as a negative
    // angle.
    const double thirty = -30.0 / kDegPerRad;
    const Row rows[] = {
        {"inclined thrust", false, thirty, 1, 0.0, {330.0 - 200.0 / std::tan(30.0 / kDegPerRad), 750.0}},
        {"stored right angle", false, kRightAngle, 1, 0.0, {330.0, 750.0}},
        {"decollement thrust", true, thirty, 1, 55.0, {0.0, 550.0}},
        {"flat entered as 0 degrees", false, -0.0, 1, 55.0, {0.0, 550.0}},
        {"decollement normal, rear end inside the beds", true, thirty, -1, 10.0, {1178.0, 550.0}},
        {"decollement normal, rear end beyond the beds", true, thirty, -1, 2000.0, {430.0, 550.0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModelState m = DefaultModel();
        m.RampUp = row.rampUp;
        m.ramp(1) = row.ramp1;
        m.neg = row.neg;
        m.xyf(1).x = row.xBefore;
        m.SetFirstPt();
        EXPECT_NEAR(m.xyf(1).x, row.expected.x, kTol);
        // Compared exactly, because every expected y is the bend's y or that y plus 200.
        EXPECT_EQ(m.xyf(1).y, row.expected.y);
        EXPECT_EQ(m.xyf(2), (Vertex{330.0, 550.0}));
    }
}

TEST(Layout, AsymmetricZoneBoundariesTakeTheirOwnHalfAngles) {
    struct Row {
        Integer neg;
        double theta, fwb, hwb; // degrees
    };
    // With neg 1 the footwall boundary is theta + 40 and the hangingwall boundary is theta - 20
    // (10 and -50 degrees). With neg -1 the offsets change sign: -85 and -25.
    for (const Row& row : {Row{1, -30, -30 + 40, -30 - 20}, Row{-1, -45, -45 - 40, -45 + 20}}) {
        SCOPED_TRACE(row.neg);
        ModelState m = DefaultModel();
        m.AsymmTS = true;
        m.HWgamma = 20 / kDegPerRad;
        m.FWgamma = 40 / kDegPerRad;
        m.neg = row.neg;
        m.ramp(1) = row.theta / kDegPerRad;
        m.SetTSBoundaries();
        EXPECT_NEAR(m.fwbSlope, std::tan(row.fwb / kDegPerRad), 1e-12);
        EXPECT_NEAR(m.hwbSlope, std::tan(row.hwb / kDegPerRad), 1e-12);
    }
}

TEST(Layout, InterceptsOfBoundariesSegmentsAndKinks) {
    ModelState m = DefaultModel();
    // Two segments: a flat from (0, 600) to (200, 600), then 30 degrees up to the tip (300, 542.26...).
    m.nr = 2;
    m.xyf(1) = {0, 600};
    m.xyf(2) = {200, 600};
    m.xyf(3) = {300, 600 - 100 * std::tan(30 / kDegPerRad)};
    m.ramp(1) = -0.0;
    m.ramp(2) = -30 / kDegPerRad;
    m.rampSlope(1) = ModelState::RampSlopeOf(m.ramp(1));
    m.rampSlope(2) = ModelState::RampSlopeOf(m.ramp(2));
    m.slopeKink(1) = std::tan(75 / kDegPerRad);
    m.SetTSBoundaries();
    // Sentinel values show which intercepts a call writes and which it leaves alone.
    m.d(1) = m.d(2) = m.e(1) = m.e(2) = 12345.0;

    // Without the flag, only the two boundary intercepts are written, both through the tip xyf(3).
    m.CalcIntercepts(false);
    EXPECT_EQ(m.c, m.xyf(3).y - m.xyf(3).x * m.fwbSlope);
    EXPECT_EQ(m.b, m.xyf(3).y - m.xyf(3).x * m.hwbSlope);
    EXPECT_EQ(m.d(1), 12345.0);
    EXPECT_EQ(m.e(1), 12345.0);

    // With the flag, each d(i) is the segment line through its lower end xyf(i), and e(1) is the
    // kink line through the bend xyf(2).
    m.CalcIntercepts(true);
    EXPECT_EQ(m.d(1), 600.0);
    EXPECT_NEAR(m.d(2), 600 - m.rampSlope(2) * 200, kTol);
    EXPECT_NEAR(m.e(1), 600 - m.slopeKink(1) * 200, kTol);
    EXPECT_EQ(m.e(2), 12345.0); // no kink beyond the last segment

    // With one segment no kink intercept is written.
    ModelState one = DefaultModel();
    one.e(1) = 12345.0;
    one.CalcIntercepts(true);
    EXPECT_EQ(one.e(1), 12345.0);
}

TEST(Layout, InitModelPutsTheTipBackAndRederivesTheFault) {
    struct Row {
        const char* name;
        double ramp;
        double tieSlope;
        double rampSlope;
    };
    // The tie slope is the tangent of 90 degrees minus the entered angle; kVerticalSlope is used
    // where that tangent would be infinite.
    const Row rows[] = {
        {"thirty degrees", -30 / kDegPerRad, std::tan(60 / kDegPerRad), std::tan(-30 / kDegPerRad)},
        {"flat entered as 0", -0.0, kVerticalSlope, -0.0},
        {"vertical", -kRightAngle, std::tan(0.0), kVerticalSlope},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ModelState m = DefaultModel();
        // The tip, displ and prop are moved away from their reset values so that the reset can be
        // seen.
        m.xyf(2) = {459.9, 475.0};
        m.displ = 100;
        m.prop = 150;
        m.ramp(1) = row.ramp;
        m.InitModel();
        EXPECT_EQ(m.xyf(2), m.xyf(1));
        EXPECT_EQ(m.displ, 0.0);
        EXPECT_EQ(m.prop, 0.0);
        EXPECT_NEAR(m.tieSlope, row.tieSlope, 1e-9);
        EXPECT_EQ(m.rampSlope(1), row.rampSlope);
        EXPECT_EQ(m.c, m.xyf(2).y - m.xyf(2).x * m.fwbSlope);
        EXPECT_EQ(m.d(1), m.xyf(1).y - m.rampSlope(1) * m.xyf(1).x);
    }
}

TEST(Layout, FirstGrowthStratumTakesTheDeformedTopBedAsSurfaceOnce) {
    ModelState m = DefaultModel();
    m.ClipGrowth = false;
    // Bed 5 is edited at two vertices so the test can show that the surface copies the deformed
    // bed rather than rebuilding it.
    m.beds(5, 1) = {83.0, 400.0}; // as if the run had moved it
    m.beds(5, 250).y = 333.0;
    m.nbeds = 6;
    m.nbedsOld = 5;
    // Gives bed 6 the y 550 - 150 = 400 seen below.
    m.bed(6).top = 150;
    m.Loadbeds(m.LeftEdge);
    ASSERT_EQ(m.nSurfVert, 500);
    for (Integer k = 1; k <= 500; ++k)
        ASSERT_EQ(m.surface(k), m.beds(5, k)) << k;
    // Added beds start at the surface's first point, not at the model's left edge.
    EXPECT_EQ(m.beds(6, 1), (Vertex{83.0, 400.0}));

    // A later growth bed keeps the surface as it is.
    m.surface(1) = {90.0, 390.0};
    m.nbeds = 7;
    m.nbedsOld = 6;
    m.bed(7).top = 180;
    m.Loadbeds(m.LeftEdge);
    EXPECT_EQ(m.surface(1), (Vertex{90.0, 390.0}));
    // A top of 180 gives y 370, and x comes from the edited surface(1), not from the left edge.
    EXPECT_EQ(m.beds(7, 1), (Vertex{90.0, 550.0 - 180.0}));
}

TEST(Layout, BedsAddedWithoutASurfaceStartAtTheHighestBedsFirstVertex) {
    ModelState m = DefaultModel();
    m.beds(5, 1).x = 87.0;
    // Since nbedsStart is 6, bed 6 counts as pre-growth: no surface is copied and its x starts at
    // bed 5's first vertex.
    m.nbedsStart = 6; // the new bed is pre-growth: no surface is taken
    m.nbeds = 6;
    m.nbedsOld = 5;
    m.bed(6).top = 150;
    m.Loadbeds(m.LeftEdge);
    EXPECT_EQ(m.nSurfVert, 0);
    EXPECT_EQ(m.beds(6, 1), (Vertex{87.0, 400.0}));
    // The next vertex lies one default spacing (2) to the right.
    EXPECT_EQ(m.beds(6, 2), (Vertex{89.0, 400.0}));
}

TEST(Layout, DenseMarkersAddRowsAlongTheBeds) {
    ModelState m = DefaultModel();
    m.DenseEllipses = true;
    RelayMarkers(m);
    // Along bed 1, then per band: midway and along the upper bed.
    ASSERT_EQ(m.n_ellipse, 9 * 48);
    const double centresY[] = {550, 535, 520, 505, 490, 475, 460, 445, 430};
    for (int row = 0; row < 9; ++row) {
        const Vertex c = MarkerCentre(m, row * 48 + 1);
        EXPECT_NEAR(c.x, 100.0, kTol) << row;
        EXPECT_NEAR(c.y, centresY[row], kTol) << row;
    }
}

TEST(Layout, EverySecondMarkerSeedsAParticlePath) {
    ModelState m = DefaultModel();
    m.plotPP = true;
    RelayMarkers(m);
    // Rows lie midway in each of 4 bands, at y 535, 505 and so on. Paths start at the second
    // marker, x 120, and then at every second one (160, ...), giving 24 per row.
    ASSERT_EQ(m.nPP, 4 * 24);
    EXPECT_EQ(m.PP(1, 1), (Vertex{120.0, 535.0}));
    EXPECT_EQ(m.PP(2, 1), (Vertex{160.0, 535.0}));
    EXPECT_EQ(m.PP(25, 1), (Vertex{120.0, 505.0}));
    for (Integer p = 1; p <= m.nPP; ++p)
        ASSERT_EQ(m.nPPsteps(p), 1);
}

TEST(Layout, MarkersAndPathsStopAtTheirArrayBounds) {
    ModelState m = DefaultModel();
    m.plotPP = true;
    // Only 4 marker slots and 1 path slot remain, while a call for 48 markers is made: both counts
    // must stop at the bound without throwing.
    m.n_ellipse = m.ellipse.ub1() - 4;
    m.nPP = m.PP.ub1() - 1;
    Array1<double> angles(kEllipsePointBound);
    ASSERT_NO_THROW(m.CalcCirclePP(48, 7.0, 20.0, 0.0, angles, 100.0, 100.0));
    EXPECT_EQ(m.n_ellipse, m.ellipse.ub1());
    EXPECT_EQ(m.nPP, m.PP.ub1());
}

TEST(Layout, BedsLaidOutLeftwardsGetLeftwardMarkerRows) {
    ModelState m = DefaultModel();
    // A negative spacing lays beds out leftwards from the left edge at x 80, so vertex 2 is at 78
    // and the marker centres step left by 20.
    m.BedPtSpacing = -2.0;
    m.nbedsOld = 0;
    m.Loadbeds(m.LeftEdge);
    EXPECT_EQ(m.beds(1, 2), (Vertex{78.0, 550.0}));
    RelayMarkers(m);
    ASSERT_EQ(m.n_ellipse, 192);
    EXPECT_NEAR(MarkerCentre(m, 1).x, 60.0, kTol);
    EXPECT_NEAR(MarkerCentre(m, 2).x, 40.0, kTol);
}

TEST(Layout, ZeroVertexSpacingLaysOutNothing) {
    ModelState m = DefaultModel();
    // Copied first, so that the test can show a zero spacing writes no vertex.
    const ModelState before = m;
    m.BedPtSpacing = 0.0;
    m.nbedsOld = 0;
    m.Loadbeds(m.LeftEdge);
    RelayMarkers(m);
    EXPECT_EQ(m.n_ellipse, 0);
    for (Integer i = 1; i <= 5; ++i)
        for (Integer k = 1; k <= 500; ++k)
            ASSERT_EQ(m.beds(i, k), before.beds(i, k));
}

TEST(Layout, BedsWithoutWidthGiveFiniteMarkerRows) {
    // Beds of a single vertex: the row between them has no direction from the beds' extent.
    ModelState m = DefaultModel();
    for (Integer i = 1; i <= 5; ++i)
        m.bed(i).nVert = 1;
    RelayMarkers(m);
    ASSERT_EQ(m.n_ellipse, 192);
    for (Integer n = 1; n <= m.n_ellipse; ++n)
        for (Integer k = 1; k <= m.ptperEllps; ++k)
            ASSERT_TRUE(std::isfinite(m.ellipse(n, k).x) && std::isfinite(m.ellipse(n, k).y)) << n;
}

TEST(Layout, GrowthSurfaceTakesAtMostItsBoundOfALongTopBed) {
    ModelState m = DefaultModel();
    // Room for a sixth bed and 2500 vertices per bed, so that bed 5 can be reloaded longer than
    // the surface can hold.
    m.GrowBedArrays(6, 2500);
    m.bed(5).nVert = 2500;
    m.nbedsOld = 4;
    m.Loadbeds(m.LeftEdge); // bed 5 again, now 2500 vertices long
    m.ClipGrowth = false;
    m.nbeds = 6;
    m.nbedsOld = 5;
    m.bed(6).top = 150;
    m.bed(6).nVert = 500;
    ASSERT_NO_THROW(m.Loadbeds(m.LeftEdge));
    // The surface is filled only up to its own bound, with the rest of bed 5 dropped.
    EXPECT_EQ(m.nSurfVert, m.surface.ub());
    EXPECT_EQ(m.surface(m.surface.ub()), m.beds(5, m.surface.ub()));
}

TEST(Layout, MarkerRowLengthOfAnyBedLengthIsAnInteger) {
    const struct {
        double length;
        ostrel::Integer row;
    } cases[] = {
        {1000.0, 48},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, 1000000000000000},
        {-1e300, -1000000000000000},
    };
    for (const auto& c : cases) {
        ostrel::ModelState m;
        m.BedLength = c.length;
        EXPECT_EQ(ostrel::MarkerRowLength(m), c.row) << c.length;
    }
}
