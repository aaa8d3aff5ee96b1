#include "model/ForwardRun.h"
#include "model/MultiBendFaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace ostrel;

namespace {

constexpr double kTol = 1e-9; // a few hundred additions of exact increments

struct Run : ::testing::Test {
    ModelState m;
    DefaultsState styles;
    Kinematics kin{m};
    ForwardRun run{m, kin};
    void SetUp() override { m.SetDefaultValues(styles, 600); }

    bool AllFinite() const {
        for (Integer i = 1; i <= m.nbeds; ++i)
            for (Integer k = 1; k <= m.bed(i).nVert; ++k)
                if (!std::isfinite(m.beds(i, k).x) || !std::isfinite(m.beds(i, k).y))
                    return false;
        for (Integer n = 1; n <= m.n_ellipse; ++n)
            for (Integer k = 1; k <= m.ptperEllps; ++k)
                if (!std::isfinite(m.ellipse(n, k).x) || !std::isfinite(m.ellipse(n, k).y))
                    return false;
        return true;
    }
};

// The hanging wall of the default fault moves parallel to the 30 degree ramp, 2 units a step.
const Vertex kHangingWallStep{2.0 * std::cos(30.0 / kDegPerRad), -1.0};

} // namespace

TEST_F(Run, DefaultRunTakesFiftyIncrementsToItsTotalSlip) {
    const ModelState before = m;
    run.Start();
    EXPECT_FALSE(run.Ended());
    run.RunToEnd();

    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(run.Counter(), 50);
    EXPECT_EQ(m.displ, 100.0);
    EXPECT_EQ(m.prop, 150.0);
    // The tip has propagated 150 up the 30 degree ramp.
    EXPECT_NEAR(m.xyf(2).x, 459.9038105676658, kTol);
    EXPECT_NEAR(m.xyf(2).y, 475.0, kTol);
    EXPECT_EQ(m.ramplength(1), kOpenSegmentLength + 150.0);
    EXPECT_TRUE(AllFinite());

    // Bed 1 lies level with the starting tip: right of the fault it is footwall and never moves;
    // left of it the hanging wall has ridden 100 up the ramp. The vertex at the tip itself lies on
    // the fault line, where rounding of the line decides its side.
    for (Integer k = 1; k <= m.bed(1).nVert; ++k) {
        const Vertex start = before.beds(1, k);
        if (start.x == 330.0)
            continue;
        if (start.x > 330.0) {
            ASSERT_EQ(m.beds(1, k), start) << k;
        } else {
            ASSERT_NEAR(m.beds(1, k).x, start.x + 50 * kHangingWallStep.x, kTol) << k;
            ASSERT_NEAR(m.beds(1, k).y, start.y + 50 * kHangingWallStep.y, kTol) << k;
        }
    }
    // Every marker has moved: the markers lie in the hanging wall or in the zone ahead of the tip.
    EXPECT_NE(m.ellipse(1, 1), before.ellipse(1, 1));
}

TEST_F(Run, RunningAgainAfterTheEndChangesNothing) {
    run.Start();
    run.RunToEnd();
    const ModelState after = m;
    run.Start();
    EXPECT_TRUE(run.Ended());
    EXPECT_FALSE(run.Step());
    EXPECT_EQ(run.Counter(), 0);
    EXPECT_EQ(m.xyf, after.xyf);
    EXPECT_EQ(m.beds, after.beds);
    EXPECT_EQ(m.displ, after.displ);
}

TEST_F(Run, StopTestFollowsTheDirectionOfSlip) {
    struct Row {
        double slipIncr, Slip, displ;
        bool endsAtOnce;
    };
    const Row rows[] = {
        {2, 100, 0, false},   {2, 100, 100, true}, {2, -10, 0, true},      // positive increments
        {-2, -100, 0, false}, {-2, 10, 0, true},   {-2, -100, -100, true}, // negative increments
        {0, 100, 0, false},   {0, 0, 0, false},                            // never by slip
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.slipIncr << " " << row.Slip << " " << row.displ);
        m.slipIncr(1) = row.slipIncr;
        m.Slip = row.Slip;
        m.displ = row.displ;
        run.Start();
        EXPECT_EQ(run.Ended(), row.endsAtOnce);
        EXPECT_EQ(run.Step(), !row.endsAtOnce);
    }
}

TEST_F(Run, RunTakesTheIncrementsItsTotalNeeds) {
    // A total that is a whole number of increments ends after exactly that many, also where the sum
    // of the increments misses the total by round-off, and the accumulated slip is then the total
    // itself. A total between two multiples ends on the first increment past it, however little of
    // an increment remains, and the slip is the one the increments moved. Either way Continue finds
    // the total reached and raises it by one run's slip.
    struct Row {
        double slipIncr, Slip;
        Integer increments;
        double displ;
        Integer continued; // increments of the Continue after it
    };
    const Row rows[] = {
        {2.0, 100.0, 50, 100.0, 50},    {0.1, 100.0, 1000, 100.0, 1000},  {0.3, 30.0, 100, 30.0, 100},
        {-0.1, -10.0, 100, -10.0, 100}, {0.7, 7.0, 10, 7.0, 10},          {3.0, 100.0, 34, 102.0, 33},
        {0.25, 100.0, 400, 100.0, 400}, {2.0, 100.001, 51, 102.0, 50},    {1.0, 100.0005, 101, 101.0, 100},
        {1000.0, 5000.9, 6, 6000.0, 5}, {-2.0, -100.001, 51, -102.0, 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.slipIncr << " " << row.Slip);
        m.SetDefaultValues(styles, 600);
        m.slipIncr(1) = row.slipIncr;
        m.Slip = m.firstSlip = row.Slip;
        run.Start();
        run.RunToEnd();
        EXPECT_EQ(run.Counter(), row.increments);
        EXPECT_EQ(m.displ, row.displ);
        m.Slip = ContinuedSlip(m, run.RoundOff());
        EXPECT_EQ(m.Slip, 2.0 * row.Slip);
        run.Start();
        run.RunToEnd();
        EXPECT_EQ(run.Counter(), row.continued);
    }
}

TEST_F(Run, RunAndContinueGoOnFromWhereTheLastRunLeftTheSlip) {
    // A run stopped part way, or whose total was moved since it ended, and then Run and Continue as
    // the menu does them. Continue finds the total reached exactly when the run before it did.
    struct Row {
        const char* name;
        double slipIncr, Slip;
        Integer stopAfter; // increments before a stop, 0 for a run to its end
        double movedTotal; // a total set after that, as Model > Modify sets one, or not a number
        Integer rerun;     // increments of Run then
        double displ;      // and the accumulated slip
        double continuedTotal;
        Integer continued;
        double continuedDispl;
    };
    const double kept = std::nan("");
    const Row rows[] = {
        {"total moved just past the end", 2.0, 100.0, 0, 100.001, 1, 102.0, 200.001, 50, 202.0},
        {"total moved behind the end", 2.0, 100.0, 0, 99.0, 0, 100.0, 199.0, 50, 200.0},
        {"stopped and resumed", 0.1, 100.0, 500, kept, 500, 100.0, 200.0, 1000, 200.0},
        {"stopped, the total moved onto the slip reached", 0.1, 100.0, 500, 50.0, 0, 50.0, 150.0, 1000,
         150.0},
        {"normal fault, stopped and resumed", -0.1, -10.0, 30, kept, 70, -10.0, -20.0, 100, -20.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m.SetDefaultValues(styles, 600);
        m.slipIncr(1) = row.slipIncr;
        m.Slip = m.firstSlip = row.Slip;
        run.Start();
        if (row.stopAfter > 0) {
            for (Integer k = 0; k < row.stopAfter; ++k)
                ASSERT_TRUE(run.Step());
        } else {
            run.RunToEnd();
        }
        if (!std::isnan(row.movedTotal))
            m.Slip = row.movedTotal;
        run.Start();
        run.RunToEnd();
        EXPECT_EQ(run.Counter(), row.rerun);
        EXPECT_EQ(m.displ, row.displ);
        m.Slip = ContinuedSlip(m, run.RoundOff());
        EXPECT_EQ(m.Slip, row.continuedTotal);
        run.Start();
        run.RunToEnd();
        EXPECT_EQ(run.Counter(), row.continued);
        EXPECT_EQ(m.displ, row.continuedDispl);
    }
}

TEST_F(Run, ZeroIncrementRunsUntilAStopRequest) {
    m.slipIncr(1) = 0.0;
    run.Start();
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(run.Step());
    EXPECT_EQ(m.displ, 0.0);
    run.StopNow = true;
    EXPECT_FALSE(run.Step());
    EXPECT_EQ(run.Counter(), 200);
}

TEST_F(Run, MousePressStopsTheRunAfterTheIncrement) {
    run.MouseDown = [] { return true; };
    run.Start();
    EXPECT_TRUE(run.Step());
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(m.displ, 2.0);
    EXPECT_FALSE(run.Step());
    EXPECT_EQ(m.displ, 2.0);
}

TEST_F(Run, GivesWayEveryDisplayInterval) {
    // The increments after which the run gives way to the interface: every i_display-th, every one
    // with 0; the last stretch ends with the run.
    for (Integer every : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(every);
        m.SetDefaultValues(styles, 600);
        m.i_display = every;
        run.Start();
        std::vector<Integer> due, expected;
        while (run.Step())
            if (run.DisplayDue())
                due.push_back(run.Counter());
        for (Integer k = std::max<Integer>(every, 1); k <= 50; k += std::max<Integer>(every, 1))
            expected.push_back(k);
        EXPECT_EQ(due, expected);
        EXPECT_EQ(m.displ, 100.0);
    }
}

TEST_F(Run, ParticlePathsGrowOnlyWhileTheirParticleMoves) {
    m.plotPP = true;
    m.nPP = 3;
    m.PP(1, 1) = {900.0, 600.0}; // footwall, below the tip and right of the fault
    m.PP(2, 1) = {100.0, 535.0}; // hanging wall
    m.PP(3, 1) = {110.0, 535.0}; // hanging wall, its path already full
    m.nPPsteps(1) = 1;
    m.nPPsteps(2) = 1;
    m.nPPsteps(3) = m.PP.ub2();
    m.PP(3, m.PP.ub2()) = {110.0, 535.0};
    run.Start();
    ASSERT_NO_THROW(run.RunToEnd());

    EXPECT_EQ(m.nPPsteps(1), 1);
    ASSERT_EQ(m.nPPsteps(2), 51);
    for (Integer s = 1; s <= 51; ++s) {
        ASSERT_NEAR(m.PP(2, s).x, 100.0 + static_cast<double>(s - 1) * kHangingWallStep.x, kTol) << s;
        ASSERT_NEAR(m.PP(2, s).y, 535.0 + static_cast<double>(s - 1) * kHangingWallStep.y, kTol) << s;
    }
    EXPECT_EQ(m.nPPsteps(3), m.PP.ub2());
    EXPECT_EQ(m.PP(3, m.PP.ub2()), (Vertex{110.0, 535.0}));
}

TEST_F(Run, OptionalPointSetsMoveOnlyWhenSwitchedOn) {
    // A hanging-wall point in every optional set; each row says whether its set moves.
    struct Row {
        const char* name;
        bool clipGrowth, growthStrata, calcStrain;
        bool surfaceMoves, markersMove;
    };
    const Row rows[] = {
        {"growth strata clipped, strain on", true, true, true, true, true},
        {"no clipping", false, true, true, false, true},
        {"no growth strata", true, false, true, false, true},
        {"strain off", true, true, false, true, false},
    };
    const Vertex p{100.0, 400.0};
    const Vertex moved{p.x + kHangingWallStep.x, p.y + kHangingWallStep.y};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m.SetDefaultValues(styles, 600);
        m.ClipGrowth = row.clipGrowth;
        m.nbedsStart = row.growthStrata ? 4 : 5;
        m.calcStrain = row.calcStrain;
        m.nSurfVert = 1;
        m.surface(1) = p;
        m.ellipse(1, 1) = p;
        m.nfaults = 1;
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            m.oldFaults(1, k) = p;
        run.Start();
        ASSERT_TRUE(run.Step());

        const Vertex surface = m.surface(1), marker = m.ellipse(1, 1);
        EXPECT_NEAR(surface.x, row.surfaceMoves ? moved.x : p.x, kTol);
        EXPECT_NEAR(marker.x, row.markersMove ? moved.x : p.x, kTol);
        // Old faults always move, every one of their points.
        EXPECT_NEAR(m.oldFaults(1, 1).x, moved.x, kTol);
        EXPECT_NEAR(m.oldFaults(1, kOldFaultPoints).y, moved.y, kTol);
    }
}

TEST_F(Run, SimilarFoldingSetsTheActiveSegmentsIncrementOnce) {
    m.parallel = false;
    m.Alpha = 10.0 / kDegPerRad;
    run.Start();
    const double expected =
        2.0 / (std::cos(-30.0 / kDegPerRad) - std::sin(-30.0 / kDegPerRad) * std::tan(m.Alpha));
    EXPECT_NEAR(m.slipIncr(1), expected, 1e-12); // one segment: the active one is segment 1
    EXPECT_EQ(kin.TanAlpha, std::tan(m.Alpha));
}

TEST_F(Run, BendPassesItsIncrementOnOnceTheSegmentIsUsedUp) {
    // A 30 degree ramp that turns flat at (330, 550): the flat carries half the slip until the
    // ramp's short length has been slipped, then the full increment.
    m.nr = 2;
    m.xyf(3) = {400.0, 550.0};
    m.ramp(2) = -0.0;
    m.rampSlope(2) = ModelState::RampSlopeOf(m.ramp(2));
    m.ramplength(1) = 4.0;
    m.rampDispl(1) = 0.0;
    m.ramplength(2) = kOpenSegmentLength;
    m.slipIncr(2) = 1.0;
    m.slopeKink(1) = std::tan(60.0 / kDegPerRad);
    m.SetTSBoundaries();
    m.CalcIntercepts(true);
    run.Start();
    ASSERT_TRUE(run.Step());
    ASSERT_TRUE(run.Step());
    EXPECT_EQ(m.slipIncr(2), 1.0);
    ASSERT_TRUE(run.Step());
    EXPECT_EQ(m.slipIncr(2), 2.0);

    // Similar folding never hands the increment on.
    m.SetDefaultValues(styles, 600);
    m.parallel = false;
    m.nr = 2;
    m.xyf(3) = {400.0, 550.0};
    m.ramp(2) = -0.0;
    m.ramplength(1) = 4.0;
    m.slipIncr(2) = 1.0;
    m.slopeKink(1) = 7.0;
    run.Start();
    const double similar = m.slipIncr(2);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(run.Step());
    EXPECT_EQ(m.slipIncr(2), similar);
    EXPECT_EQ(m.slopeKink(1), 7.0);
}

namespace {

// The same section seen in a mirror at x = xc: a fault that verges the other way (neg reversed),
// segment angles, kink slopes and bed dips negated, every point reflected.
void Mirror(ModelState& m, double xc) {
    auto reflect = [xc](Vertex& v) { v.x = 2.0 * xc - v.x; };
    m.neg = -m.neg;
    for (Integer i = 1; i <= m.nr + 1; ++i)
        reflect(m.xyf(i));
    for (Integer i = 1; i <= m.nr; ++i) {
        m.ramp(i) = -m.ramp(i);
        m.rampSlope(i) = ModelState::RampSlopeOf(m.ramp(i));
        m.slopeKink(i) = -m.slopeKink(i);
    }
    for (Integer i = 1; i <= m.nbeds; ++i) {
        m.bed(i).dip = -m.bed(i).dip;
        for (Integer k = 1; k <= m.bed(i).nVert; ++k)
            reflect(m.beds(i, k));
    }
    for (Integer n = 1; n <= m.n_ellipse; ++n)
        for (Integer k = 1; k <= m.ptperEllps; ++k)
            reflect(m.ellipse(n, k));
    m.SetTSBoundaries();
    m.CalcIntercepts(true);
}

TEST(ContinuedSlip, TotalGrowsOnlyOnceItIsReachedInTheDirectionOfSlip) {
    struct Case {
        const char* name;
        double increment, slip, displ, firstSlip, expected;
    };
    const Case cases[] = {
        {"reverse fault at its total", 2.0, 100.0, 100.0, 100.0, 200.0},
        {"second continue", 2.0, 200.0, 200.0, 100.0, 300.0},
        {"normal fault at its total", -2.0, -100.0, -100.0, -100.0, -200.0},
        {"stopped early", 2.0, 100.0, 40.0, 100.0, 100.0},
        {"normal fault stopped early", -2.0, -100.0, -40.0, -100.0, -100.0},
        {"zero increment", 0.0, 100.0, 100.0, 100.0, 100.0},
        {"negative total, positive increments", 2.0, -50.0, 0.0, 100.0, 50.0},
        {"positive total, negative increments", -2.0, 50.0, 40.0, -100.0, -50.0},
    };
    auto m = std::make_unique<ModelState>();
    Kinematics kin(*m);
    const ForwardRun run(*m, kin);
    for (const Case& c : cases) {
        m->slipIncr(1) = c.increment;
        m->Slip = c.slip;
        m->displ = c.displ;
        m->firstSlip = c.firstSlip;
        EXPECT_EQ(ContinuedSlip(*m, run.RoundOff()), c.expected) << c.name;
    }
}

} // namespace

TEST_F(Run, FaultVergingLeftDeformsTheMirrorImageOfOneVergingRight) {
    // Every domain test and velocity field must follow the fault sense: a run of the mirrored
    // section ends as the mirror of the run of the section itself.
    struct Setup {
        const char* name;
        bool asymmetric, jinGroshong, sineField, upperFlat;
    };
    const Setup setups[] = {
        {"symmetric zone, linear field", false, false, false, false},
        {"symmetric zone, sine field", false, false, true, false},
        {"asymmetric zone, power-law field", true, true, false, false},
        {"asymmetric zone, piecewise field", true, false, false, false},
        {"ramp turning into an upper flat", false, false, false, true},
    };
    const double xc = 600.0;
    // The two frames of the zone are built from cos(-phi) and cos(pi - phi), equal only to the last
    // places; fifty increments in the zone carry that to about 1e-9 of a unit.
    const double tol = 1e-7;
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.name);
        ModelState right;
        right.SetDefaultValues(styles, 600);
        right.AsymmTS = s.asymmetric;
        right.JinGroshong = s.jinGroshong;
        right.HWgamma = 20.0 / kDegPerRad;
        right.FWgamma = 35.0 / kDegPerRad;
        right.NormVelField = !s.sineField;
        if (s.upperFlat) {
            // The ramp turns flat 40 units above its start; the flat carries the slip on.
            right.nr = 2;
            right.xyf(3) = right.xyf(2);
            right.xyf(2) = {right.xyf(1).x +
                                (right.xyf(3).y + 40.0 - right.xyf(1).y) / std::tan(right.ramp(1)),
                            right.xyf(3).y + 40.0};
            right.xyf(3) = {right.xyf(2).x + 30.0, right.xyf(2).y};
            right.ramp(2) = -0.0;
            right.rampSlope(2) = ModelState::RampSlopeOf(right.ramp(2));
            right.slipIncr(2) = 2.0;
            right.ramplength(1) = 200.0;
            right.ramplength(2) = 30.0;
            right.slopeKink(1) = std::tan(75.0 / kDegPerRad);
        }
        right.SetTSBoundaries();
        right.CalcIntercepts(true);
        const ModelState start = right;
        ModelState left = right;
        Mirror(left, xc);

        for (ModelState* model : {&right, &left}) {
            Kinematics k(*model);
            ForwardRun r(*model, k);
            r.Start();
            r.RunToEnd();
        }
        Mirror(left, xc);

        EXPECT_NEAR(left.xyf(right.nr + 1).x, right.xyf(right.nr + 1).x, tol);
        EXPECT_NEAR(left.xyf(right.nr + 1).y, right.xyf(right.nr + 1).y, tol);
        // A vertex that starts on the tip lies on the fault line, where rounding decides its side.
        const Vertex tip = start.xyf(start.nr + 1);
        for (Integer i = 1; i <= right.nbeds; ++i)
            for (Integer k = 1; k <= right.bed(i).nVert; ++k) {
                if (start.beds(i, k) == tip)
                    continue;
                ASSERT_NEAR(left.beds(i, k).x, right.beds(i, k).x, tol) << i << " " << k;
                ASSERT_NEAR(left.beds(i, k).y, right.beds(i, k).y, tol) << i << " " << k;
            }
        for (Integer n = 1; n <= right.n_ellipse; ++n)
            for (Integer k = 1; k <= right.ptperEllps; ++k) {
                ASSERT_NEAR(left.ellipse(n, k).x, right.ellipse(n, k).x, tol) << n << " " << k;
                ASSERT_NEAR(left.ellipse(n, k).y, right.ellipse(n, k).y, tol) << n << " " << k;
            }
    }
}

namespace {

// Runs the section and its mirror image at xc the given number of increments and expects the
// mirrored run to end as the mirror of the other, vertex for vertex.
void ExpectRunsMirrored(ModelState right, ModelState left, double xc, int increments, double tol) {
    const ModelState start = right;
    for (ModelState* model : {&right, &left}) {
        model->Slip = model->displ + increments * model->slipIncr(1);
        Kinematics k(*model);
        ForwardRun r(*model, k);
        r.Start();
        r.RunToEnd();
        ASSERT_EQ(r.Counter(), increments);
    }
    Mirror(left, xc);
    for (Integer i = 1; i <= right.nr + 1; ++i) {
        EXPECT_NEAR(left.xyf(i).x, right.xyf(i).x, tol) << "fault vertex " << i;
        EXPECT_NEAR(left.xyf(i).y, right.xyf(i).y, tol) << "fault vertex " << i;
    }
    const Vertex tip = start.xyf(start.nr + 1);
    for (Integer i = 1; i <= right.nbeds; ++i)
        for (Integer k = 1; k <= right.bed(i).nVert; ++k) {
            if (start.beds(i, k) == tip)
                continue; // on the fault line, where rounding decides its side
            ASSERT_NEAR(left.beds(i, k).x, right.beds(i, k).x, tol) << "bed " << i << " vertex " << k;
            ASSERT_NEAR(left.beds(i, k).y, right.beds(i, k).y, tol) << "bed " << i << " vertex " << k;
        }
    for (Integer n = 1; n <= right.n_ellipse; ++n)
        for (Integer k = 1; k <= right.ptperEllps; ++k) {
            ASSERT_NEAR(left.ellipse(n, k).x, right.ellipse(n, k).x, tol) << "marker " << n << " " << k;
            ASSERT_NEAR(left.ellipse(n, k).y, right.ellipse(n, k).y, tol) << "marker " << n << " " << k;
        }
}

} // namespace

TEST_F(Run, MultiBendFaultVergingLeftFoldsAsTheMirrorImageOfOneVergingRight) {
    // Each section's bends are solved by its own rules (the mirror copies the fault's geometry, not
    // its kink lines or slip increments), so the rules themselves must follow the fault sense.
    struct Case {
        const char* what;
        bool parallel;
        double alphaDeg, bedDipDeg;
        std::initializer_list<Vertex> fault;
    };
    const Case cases[] = {
        // A decollement 50 below the lowest bed, a 30 degree ramp and an upper flat between beds.
        {"similar folding, decollement, ramp and flat",
         false,
         20.0,
         0.0,
         {{30.0, 600.0},
          {250.0, 600.0},
          {250.0 + 95.0 / std::tan(30.0 / kDegPerRad), 505.0},
          {270.0 + 95.0 / std::tan(30.0 / kDegPerRad), 505.0}}},
        {"similar folding, three drawn segments, dipping beds",
         false,
         15.0,
         10.0,
         {{100.0, 700.0}, {250.0, 650.0}, {320.0, 580.0}, {400.0, 566.0}}},
        {"parallel folding, three drawn segments, dipping beds",
         true,
         0.0,
         10.0,
         {{100.0, 700.0}, {250.0, 650.0}, {320.0, 580.0}, {400.0, 566.0}}},
    };
    const double xc = 600.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelState right;
        right.SetDefaultValues(styles, 600);
        right.parallel = c.parallel;
        right.Alpha = c.alphaDeg / kDegPerRad;
        faults::DipBeds(right, c.bedDipDeg);
        faults::DrawFault(right, c.fault);
        ModelState left = right;
        Mirror(left, xc);
        faults::SolveBendsAsDrawn(left);
        for (Integer i = 1; i < right.nr; ++i) {
            EXPECT_NEAR(left.slopeKink(i), -right.slopeKink(i), 1e-12) << "bend " << i;
            EXPECT_NEAR(left.slipIncr(i + 1), right.slipIncr(i + 1), 1e-12) << "bend " << i;
        }
        ExpectRunsMirrored(right, left, xc, 60, 1e-7);
    }
}

TEST_F(Run, SimilarFoldingOnOneSegmentContinuesWithTheIncrementItStartedWith) {
    // Run, Continue, Continue (each Continue adds the slip of one run) ends where one run of the
    // whole slip ends, bit for bit: every run derives its increment from the entered one.
    m.parallel = false;
    m.Alpha = 10.0 / kDegPerRad;
    m.Slip = m.firstSlip = 30.0;
    ModelState once = m;
    once.Slip = 90.0;
    Kinematics k(once);
    ForwardRun whole(once, k);
    whole.Start();
    whole.RunToEnd();

    run.Start();
    const double derived = m.slipIncr(1);
    run.RunToEnd();
    for (int i = 0; i < 2; ++i) {
        m.Slip += m.firstSlip;
        run.Start();
        EXPECT_EQ(m.slipIncr(1), derived);
        EXPECT_EQ(m.EnteredSlipIncr(), 2.0);
        run.RunToEnd();
    }
    EXPECT_EQ(m.displ, once.displ);
    EXPECT_EQ(m.xyf, once.xyf);
    EXPECT_EQ(m.beds, once.beds);
    EXPECT_EQ(m.ellipse, once.ellipse);

    // Reversing the slip (Modify) reverses the same increment; parallel folding runs with the
    // entered one.
    m.slipIncr(1) = -m.slipIncr(1);
    run.Start();
    EXPECT_EQ(m.slipIncr(1), -derived);
    m.parallel = true;
    run.Start();
    EXPECT_EQ(m.slipIncr(1), -2.0);
}
