#include "PointSets.h"
#include "model/Kinematics.h"
#include "model/ModelState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace ostrel;

using namespace ostrel::testing;

TEST(RotateModel, TurningByZeroLeavesEveryPointAndAngle) {
    const ModelState before = FullModel();
    ModelState m = before;
    m.RotateModel(0.0, m.xyf(2).x, m.xyf(2).y);
    ExpectEveryPointMoved(before, m, [](const Vertex& p) { return p; });
    EXPECT_NEAR(m.ramp(1), before.ramp(1), kTol);
    EXPECT_NEAR(m.rampSlope(1), before.rampSlope(1), kTol);
    EXPECT_NEAR(m.hwbSlope, before.hwbSlope, kTol);
    EXPECT_NEAR(m.fwbSlope, before.fwbSlope, kTol);
    EXPECT_NEAR(m.b, before.b, 1e-6);
    EXPECT_NEAR(m.c, before.c, 1e-6);
}

TEST(RotateModel, QuarterTurnAboutTheTipTurnsEverythingClockwiseAndRederivesTheFault) {
    const ModelState before = FullModel();
    ModelState m = before;
    const Vertex tip = m.xyf(2);
    m.RotateModel(90.0, tip.x, tip.y);

    // Clockwise on the screen (y down): right of the centre goes below it.
    ExpectEveryPointMoved(before, m, [&](const Vertex& p) {
        return Vertex{tip.x - (p.y - tip.y), tip.y + (p.x - tip.x)};
    });
    // The 30 degree thrust rising to the right now falls to the right at 60 degrees.
    EXPECT_NEAR(m.ramp(1), 1.0471975512, kTol);
    EXPECT_NEAR(m.rampSlope(1), 1.7320508076, kTol);
    EXPECT_NEAR(m.hwbSlope, std::tan(30.0 / kDegPerRad), kTol);
    EXPECT_GT(std::abs(m.fwbSlope), 1e6); // the footwall boundary turned vertical
    EXPECT_NEAR(m.b, tip.y - tip.x * m.hwbSlope, 1e-6);
    EXPECT_NEAR(m.c / m.fwbSlope, tip.y / m.fwbSlope - tip.x, 1e-6);
    EXPECT_NEAR(m.d(1), m.xyf(1).y - m.rampSlope(1) * m.xyf(1).x, 1e-6);
}

TEST(RotateModel, SegmentTurnedExactlyVerticalTakesTheStoredSentinels) {
    // A level segment short enough that the turned end rounds onto the tip's x. It keeps the way it
    // ran from its lower end towards the tip: turned a quarter clockwise it runs down, turned a
    // quarter anticlockwise up, which is the stored vertical angle.
    struct Case {
        double angle;
        double ramp;
    };
    for (const Case c : {Case{90.0, kRightAngle}, Case{-90.0, -kRightAngle}}) {
        SCOPED_TRACE(c.angle);
        ModelState m;
        m.nr = 1;
        m.neg = 1;
        m.gamma = 30.0 / kDegPerRad;
        m.xyf(1) = {601.0 - 0.0625, 400.0};
        m.xyf(2) = {601.0, 400.0};
        m.ramp(1) = -0.0;
        m.RotateModel(c.angle, 601.0, 400.0);
        ASSERT_EQ(m.xyf(1).x, m.xyf(2).x);
        EXPECT_EQ(m.rampSlope(1), kVerticalSlope);
        EXPECT_EQ(m.ramp(1), c.ramp);
    }
}

TEST(RotateModel, SegmentTurnedPastTheVerticalKeepsRunningTowardsItsTip) {
    // A 30 degree ramp with a new segment of no length at its tip, verging either way, turned
    // anticlockwise (for the mirror image clockwise) until the ramp leans back past the vertical.
    // Each segment keeps the way it ran: the angle is the one typed for the turned segment, so the
    // tip goes on up the fault, and the footwall and the zone stay on their sides.
    for (const double sense : {1.0, -1.0})
        for (const double turn : {40.0, 60.0, 70.0, 90.0, 140.0, 175.0}) {
            SCOPED_TRACE(std::to_string(sense) + " " + std::to_string(turn));
            ModelState m;
            m.nr = 2;
            m.neg = static_cast<Integer>(sense);
            m.gamma = 30.0 / kDegPerRad;
            m.ramp(1) = -sense * 30.0 / kDegPerRad;
            m.ramp(2) = -sense * 10.0 / kDegPerRad;
            m.xyf(1) = {500.0, 600.0};
            m.xyf(2) = {500.0 + 200.0 * std::cos(m.ramp(1)) * sense,
                        600.0 + 200.0 * std::sin(m.ramp(1)) * sense};
            m.xyf(3) = m.xyf(2);
            for (Integer i = 1; i <= 2; ++i)
                m.rampSlope(i) = ModelState::RampSlopeOf(m.ramp(i));
            m.RotateModel(-sense * turn, m.xyf(2).x, m.xyf(2).y);
            for (Integer i = 1; i <= 2; ++i) {
                const double typed = (i == 1 ? 30.0 : 10.0) + turn;
                // As typed: past 180 degrees the same direction is typed as a negative angle.
                const double wrapped = typed > 180.0 ? typed - 360.0 : typed;
                EXPECT_NEAR(m.ramp(i), -sense * wrapped / kDegPerRad, 1e-9) << "segment " << i;
            }
            // The first segment still runs from its lower end towards the bend.
            const double run = sense * ((m.xyf(2).x - m.xyf(1).x) * std::cos(m.ramp(1)) +
                                        (m.xyf(2).y - m.xyf(1).y) * std::sin(m.ramp(1)));
            EXPECT_NEAR(run, 200.0, 1e-9);
        }
}

TEST(RotateModel, LevelSegmentKeepsItsHangingWallAboveIt) {
    // Turning rederives a level segment's slope from its vertices as a zero whose sign the point
    // mover reads: whichever way the fault verges, the hanging wall above an upper flat must still
    // ride along it afterwards.
    for (const Integer neg : {1, -1}) {
        SCOPED_TRACE(neg);
        const double sense = static_cast<double>(neg);
        ModelState m;
        m.nr = 2;
        m.neg = neg;
        m.parallel = true;
        m.gamma = 30.0 / kDegPerRad;
        m.NormVelField = true;
        m.CenterConc = 1.0;
        m.ramp(1) = -sense * 30.0 / kDegPerRad;
        m.ramp(2) = -sense * 0.0; // as entered: -0.0 for a thrust
        m.xyf(1) = {500.0, 600.0};
        m.xyf(2) = {500.0 + sense * 200.0 * std::cos(30.0 / kDegPerRad), 500.0};
        m.xyf(3) = {m.xyf(2).x + sense * 100.0, 500.0};
        for (Integer i = 1; i <= 2; ++i) {
            m.rampSlope(i) = ModelState::RampSlopeOf(m.ramp(i));
            m.slipIncr(i) = 2.0;
        }
        m.slopeKink(1) = std::tan((m.ramp(2) * sense + m.ramp(1) * sense + 3.141592653589793) * 0.5) * sense;
        m.SetTSBoundaries();
        m.CalcIntercepts(true);

        m.RotateModel(0.0, m.xyf(3).x, m.xyf(3).y);

        Kinematics k(m);
        for (Integer i = 1; i <= m.nr; ++i) {
            k.RampSin(i) = std::sin(m.ramp(i));
            k.RampCos(i) = std::cos(m.ramp(i));
        }
        k.TS_coordTrans();
        const Vertex above{m.xyf(3).x - sense * 50.0, 480.0}; // behind the tip, in front of the kink
        Vertex moved = above;
        k.MovePt(moved.x, moved.y);
        EXPECT_NEAR(moved.x - above.x, sense * 2.0, kTol);
        EXPECT_NEAR(moved.y - above.y, 0.0, kTol);
        const Vertex below{above.x, 520.0};
        Vertex still = below;
        k.MovePt(still.x, still.y);
        EXPECT_EQ(still, below);
    }
}

TEST(RotateModel, SegmentOfNoLengthTurnsItsAngleAndKinksTurnWithTheModel) {
    // A ramp from a decollement before any slip: the ramp segment has no length yet.
    ModelState m;
    m.nr = 2;
    m.neg = 1;
    m.gamma = 30.0 / kDegPerRad;
    m.xyf(1) = {0.0, 550.0};
    m.xyf(2) = {330.0, 550.0};
    m.xyf(3) = m.xyf(2);
    m.ramp(1) = -0.0;
    m.ramp(2) = -30.0 / kDegPerRad;
    m.rampSlope(2) = std::tan(m.ramp(2));
    m.slopeKink(1) = std::tan(-75.0 / kDegPerRad);
    m.RotateModel(90.0, 330.0, 550.0);
    EXPECT_NEAR(m.ramp(2), 1.0471975512, kTol);
    EXPECT_NEAR(m.rampSlope(2), 1.7320508076, kTol);
    EXPECT_NEAR(m.slopeKink(1), std::tan(15.0 / kDegPerRad), kTol);
    // The boundaries follow the turned ramp.
    EXPECT_NEAR(m.hwbSlope, std::tan(30.0 / kDegPerRad), kTol);
}

TEST(RotateModel, BedDipsAreRefittedOnlyWhileAdHocBedsArePresent) {
    for (bool adHoc : {true, false}) {
        SCOPED_TRACE(adHoc ? "with ad hoc beds" : "without ad hoc beds");
        ModelState m = FullModel();
        m.dbeds = adHoc;
        const Vertex adHocBefore = m.defBeds(1, 2);
        m.RotateModel(20.0, m.xyf(2).x, m.xyf(2).y);
        const double a = 20.0 / kDegPerRad;
        for (Integer i = 1; i <= m.nbeds; ++i) {
            if (adHoc) {
                EXPECT_NEAR(m.bed(i).dip, a, kTol) << "bed " << i;
                EXPECT_NEAR(m.bed(i).intercept, m.beds(i, 1).y - std::tan(a) * m.beds(i, 1).x, 1e-6);
            } else {
                EXPECT_EQ(m.bed(i).dip, 0.0) << "bed " << i;
                EXPECT_EQ(m.bed(i).intercept, 0.0) << "bed " << i;
            }
        }
        EXPECT_EQ(m.defBeds(1, 2) == adHocBefore, !adHoc);
    }
}

TEST(RotateModel, RefitKeepsValuesItCannotFindAndTakesBedsOfAnyLength) {
    ModelState m = FullModel();
    m.bed(2).nVert = 1; // a single vertex has no line
    m.bed(2).dip = 0.25;
    m.bed(2).intercept = 7.0;
    m.GrowBedArrays(m.nbeds, 1500);
    m.bed(3).nVert = 1500;
    for (Integer k = 1; k <= 1500; ++k)
        m.beds(3, k) = {10.0 + k, 300.0};
    m.RotateModel(20.0, m.xyf(2).x, m.xyf(2).y);
    EXPECT_EQ(m.bed(2).dip, 0.25);
    EXPECT_EQ(m.bed(2).intercept, 7.0);
    EXPECT_NEAR(m.bed(3).dip, 20.0 / kDegPerRad, kTol);
}

TEST(ReScaleModel, HalvingTheScaleKeepsEveryModelCoordinateAndDoublesLengths) {
    ModelState before = FullModel();
    before.scale = 2.0;
    before.displ = 10.0;
    before.prop = 15.0;
    before.rampDispl(1) = 4.0;
    ModelState m = before;
    m.scale = 1.0;
    ASSERT_TRUE(m.ReScaleModel(2.0, m.OriginX, m.OriginY));

    const std::vector<PointSet> from = PointSets(before);
    const std::vector<PointSet> to = PointSets(m);
    for (size_t s = 0; s < from.size(); ++s) {
        SCOPED_TRACE(from[s].name);
        for (size_t k = 0; k < from[s].points.size(); ++k) {
            const Vertex& p = from[s].points[k];
            const Vertex& q = to[s].points[k];
            ASSERT_NEAR(m.XmodXscr(q.x), before.XmodXscr(p.x), kTol) << "point " << k + 1;
            ASSERT_NEAR(m.YmodYscr(q.y), before.YmodYscr(p.y), kTol) << "point " << k + 1;
        }
    }
    EXPECT_EQ(m.Slip, 200.0);
    EXPECT_EQ(m.firstSlip, 200.0);
    EXPECT_EQ(m.displ, 20.0);
    EXPECT_EQ(m.prop, 30.0);
    EXPECT_EQ(m.slipIncr(1), 4.0);
    EXPECT_EQ(m.rampDispl(1), 8.0);
    EXPECT_EQ(m.radius, 14.0);
    EXPECT_EQ(m.ramplength(1), kOpenSegmentLength);
    EXPECT_EQ(m.scale, 1.0);
    EXPECT_NEAR(m.b, m.xyf(2).y - m.xyf(2).x * m.hwbSlope, 1e-6);
    EXPECT_NEAR(m.d(1), m.xyf(1).y - m.rampSlope(1) * m.xyf(1).x, 1e-6);
}

TEST(ReScaleModel, SegmentLengthsScaleButOpenMarksStay) {
    struct Case {
        double length, want;
    } cases[] = {{120.0, 240.0},
                 {0.0, 0.0},
                 {kOpenSegmentLength, kOpenSegmentLength},
                 {99999999999.99, 99999999999.99},
                 {999999999999999.9, 999999999999999.9}};
    for (const Case& c : cases) {
        ModelState m = FullModel();
        m.ramplength(1) = c.length;
        m.scale = 0.5;
        ASSERT_TRUE(m.ReScaleModel(1.0, m.OriginX, m.OriginY));
        EXPECT_EQ(m.ramplength(1), c.want) << "length " << c.length;
    }
}

TEST(ReScaleModel, OriginShiftMovesEveryPointByItAndKeepsLengths) {
    const ModelState before = FullModel();
    ModelState m = before;
    m.OriginX += 10;
    m.OriginY -= 5;
    ASSERT_TRUE(m.ReScaleModel(1.0, before.OriginX, before.OriginY));
    ExpectEveryPointMoved(before, m, [](const Vertex& p) { return Vertex{p.x + 10, p.y - 5}; });
    EXPECT_EQ(m.Slip, before.Slip);
    EXPECT_EQ(m.slipIncr(1), before.slipIncr(1));
    EXPECT_EQ(m.radius, before.radius);
}

TEST(ReScaleModel, UnchangedScaleAndOriginStillRefitsBedsWhileAdHocBedsArePresent) {
    const ModelState before = FullModel();
    ModelState m = before;
    m.bed(1).dip = 0.5;
    ASSERT_TRUE(m.ReScaleModel(1.0, m.OriginX, m.OriginY));
    ExpectEveryPointMoved(before, m, [](const Vertex& p) { return p; });
    EXPECT_NEAR(m.bed(1).dip, 0.0, kTol);
    EXPECT_NEAR(m.bed(1).intercept, m.OriginY, 1e-6);
}

TEST(ReScaleModel, ScaleThatIsNoPositiveNumberChangesNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double newScale, oldScale;
    } cases[] = {{0.0, 1.0}, {-2.0, 1.0}, {inf, 1.0}, {nan, 1.0}, {1.0, 0.0}, {1.0, nan}, {1.0, -1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newScale) + " from " + std::to_string(c.oldScale));
        const ModelState before = FullModel();
        ModelState m = before;
        m.scale = c.newScale;
        m.OriginX += 10;
        EXPECT_FALSE(m.ReScaleModel(c.oldScale, before.OriginX, before.OriginY));
        ExpectEveryPointMoved(before, m, [](const Vertex& p) { return p; });
        EXPECT_EQ(m.Slip, before.Slip);
        EXPECT_EQ(m.radius, before.radius);
        EXPECT_EQ(m.bed(1).dip, before.bed(1).dip);
    }
}
