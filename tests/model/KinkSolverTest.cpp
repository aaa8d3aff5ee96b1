#include "model/ModelState.h"
#include "model/Platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ostrel;

namespace {

const QString kImpossibleRamp =
    "Warning: Ramp entered is impossible given the previous ramp. Zoraredo has chosen a value, but area "
    "will not be preserved! Choose 'Undo' from the Edit Menu to go back.";

double Rad(double enteredDeg) {
    return -enteredDeg / kDegPerRad;
}

// A thrust whose segments rise at the entered angles, under one bed of the given entered dip.
ModelState Thrust(const std::vector<double>& enteredDeg, double bedDipDeg = 0.0) {
    ModelState m;
    m.neg = 1;
    m.nbeds = 1;
    m.bed(1).dip = Rad(bedDipDeg);
    m.nr = static_cast<Integer>(enteredDeg.size());
    for (Integer i = 1; i <= m.nr; ++i)
        m.ramp(i) = Rad(enteredDeg[static_cast<size_t>(i - 1)]);
    return m;
}

} // namespace

TEST(KinkSolver, SolvesTheTwoClassicBendsOfAThrust) {
    struct Case {
        const char* what;
        double lowerDeg, upperDeg;
        double angle, ratio;
    };
    const Case cases[] = {
        {"flat into a 30 degree ramp", 0.0, 30.0, 1.3089969389953433, 1.0},
        {"30 degree ramp into a flat", 30.0, 0.0, -1.0471975511962746, 0.5773502691895719},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPlatform platform;
        ScopedPlatform scope(platform);
        ModelState m = Thrust({c.lowerDeg, c.upperDeg});
        double angle = 123.0, ratio = 456.0; // entry values are ignored
        m.SolveKink(angle, ratio, false);
        EXPECT_NEAR(angle, c.angle, 1e-15);
        EXPECT_NEAR(ratio, c.ratio, 1e-12);
        EXPECT_TRUE(platform.messages.isEmpty());
    }
}

TEST(KinkSolver, TakesTheClosestCandidateWhenNoneIsWorseThanTheOneBefore) {
    // A flat into a vertical ramp: 46 degrees is the only axial angle within the tolerance.
    ScriptedPlatform platform;
    ScopedPlatform scope(platform);
    ModelState m = Thrust({0.0, 90.0});
    m.ramp(2) = -kRightAngle;
    double angle = 0.0, ratio = 0.0;
    m.SolveKink(angle, ratio, false);
    const double g = 46.0 / kDegPerRad;
    EXPECT_NEAR(angle, g, 1e-15);
    EXPECT_NEAR(ratio, std::sin(g) / std::sin(g + kRightAngle), 1e-12);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST(KinkSolver, ImpossibleBendFallsBackToASteepAxisAndWarnsUnlessAFaultIsBeingDrawn) {
    struct Case {
        const char* what;
        std::vector<double> segmentsDeg;
        double bedDipDeg;
        bool drawing;
    };
    const Case cases[] = {
        {"45 degree ramp into a 20 degree ramp", {45.0, 20.0}, 0.0, false},
        {"the same while a fault is drawn", {45.0, 20.0}, 0.0, true},
        {"steepening bend under dipping beds", {0.0, 65.0}, 20.0, false},
        {"steepening bend while a fault is drawn", {0.0, 65.0}, 20.0, true},
        // The upper-flat solution at 60 degrees is refused because segment 2 is steeper.
        {"fourth segment after a steep second one", {10.0, 70.0, 30.0, 0.0}, 0.0, false},
        // Only shallow axes near 1 degree fit this bend, and they give a negative slip ratio.
        {"40 degree ramp into a flat", {40.0, 0.0}, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPlatform platform;
        ScopedPlatform scope(platform);
        ModelState m = Thrust(c.segmentsDeg, c.bedDipDeg);
        double angle = 0.0, ratio = 0.0;
        m.SolveKink(angle, ratio, c.drawing);
        EXPECT_NEAR(angle, Rad(c.bedDipDeg) - 1.553343034274474, 1e-15);
        EXPECT_EQ(ratio, 1.0);
        if (c.drawing) {
            EXPECT_TRUE(platform.messages.isEmpty());
        } else {
            ASSERT_EQ(platform.messages.size(), 1);
            EXPECT_EQ(platform.messages.front(), kImpossibleRamp);
        }
    }
}

TEST(KinkSolver, ComparesTheAxialAngleWithSegmentTwoWhateverTheSegmentCount) {
    // The same bend as the refused case above, after a gentle second segment: solved at 60 degrees.
    ScriptedPlatform platform;
    ScopedPlatform scope(platform);
    ModelState m = Thrust({10.0, 10.0, 30.0, 0.0});
    double angle = 0.0, ratio = 0.0;
    m.SolveKink(angle, ratio, false);
    EXPECT_NEAR(angle, -60.0 / kDegPerRad, 1e-12);
    EXPECT_NEAR(ratio, 0.5773502691895719, 1e-12);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST(KinkSolver, SlipPassesToTheNextSegmentOnceTheHangingWallHasTravelledTheWholeSegment) {
    // Three segments: 30, 30 and 10 degrees. Segment 2 was added at displ 20 and is 50 long;
    // segment 1 is 100 long, so at displ 70 only the bend between segments 2 and 3 is passed.
    auto model = [] {
        ModelState m = Thrust({30.0, 30.0, 10.0});
        m.parallel = true;
        m.xyf(2) = {100.0, 400.0};
        m.xyf(3) = {150.0, 370.0};
        m.ramplength(1) = 100.0;
        m.ramplength(2) = 50.0;
        m.rampDispl(1) = 0.0;
        m.rampDispl(2) = 20.0;
        m.slipIncr(1) = 2.0;
        m.slipIncr(2) = 2.0;
        m.slipIncr(3) = 1.7;
        m.slopeKink(1) = 5.0;
        m.e(1) = -100.0;
        m.slopeKink(2) = 4.0;
        m.e(2) = -230.0;
        return m;
    };

    ModelState before = model();
    before.displ = 69.0;
    ModelState m1 = before;
    m1.AdjustSlipIncr();
    EXPECT_EQ(m1.slipIncr, before.slipIncr);
    EXPECT_EQ(m1.slopeKink, before.slopeKink);
    EXPECT_EQ(m1.e, before.e);

    ModelState m2 = model();
    m2.displ = 70.0;
    m2.AdjustSlipIncr();
    EXPECT_EQ(m2.slipIncr(3), 2.0);
    // Bisects the 160 degree bend; degrees through 57.2957795131 are a few 1e-12 off exact.
    EXPECT_NEAR(m2.slopeKink(2), std::tan(70.0 / kDegPerRad), 1e-10);
    EXPECT_NEAR(m2.slopeKink(2) * 150.0 + m2.e(2), 370.0, 1e-9); // through the bend
    EXPECT_EQ(m2.slopeKink(1), 5.0);
    EXPECT_EQ(m2.e(1), -100.0);

    // Doing it again changes nothing more; similar folding never passes slip on.
    ModelState m3 = m2;
    m3.AdjustSlipIncr();
    EXPECT_EQ(m3.slipIncr, m2.slipIncr);
    EXPECT_EQ(m3.slopeKink, m2.slopeKink);
    EXPECT_EQ(m3.e, m2.e);

    ModelState similar = model();
    similar.parallel = false;
    similar.displ = 500.0;
    ModelState untouched = similar;
    similar.AdjustSlipIncr();
    EXPECT_EQ(similar.slipIncr, untouched.slipIncr);
    EXPECT_EQ(similar.slopeKink, untouched.slopeKink);
}
