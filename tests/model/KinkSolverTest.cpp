#include "model/ModelState.h"
#include "model/Platform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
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
        // Under a bed dipping 10 degrees towards the foreland the axes that fit these bends rise
        // less steeply than the new segment: they lie in the footwall.
        {"40 into 25 degrees under a bed dipping to the foreland", {40.0, 25.0}, -10.0, false},
        {"40 into 30 degrees under a bed dipping to the foreland", {40.0, 30.0}, -10.0, false},
        {"50 into 20 degrees under a bed dipping to the foreland", {50.0, 20.0}, -10.0, false},
        {"50 into 25 degrees under a bed dipping to the foreland", {50.0, 25.0}, -10.0, true},
        {"50 into 30 degrees under a bed dipping to the foreland", {50.0, 30.0}, -10.0, false},
        // The only axis that fits runs along the line of the lower segment: no slip would pass on.
        {"60 into 59 degrees under a bed dipping 29 degrees to the foreland", {60.0, 59.0}, -29.0, false},
        // The axes that fit these bends best rise less steeply than the segment being added
        // (14 and 21 degrees): they lie in the footwall, though segment 2 is gentle enough.
        {"40 into 20 degrees as the fourth segment", {0.0, 10.0, 40.0, 20.0}, 0.0, false},
        {"40 into 30 degrees as the fourth segment under a bed dipping to the foreland",
         {0.0, 20.0, 40.0, 30.0},
         -10.0,
         false},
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

namespace {

// One bend of a two-segment fault, typed as the user types it (angles in degrees, positive up in
// the direction of transport; a bed dip positive when the bed rises in that direction), for a
// fault that verges right (neg 1) or its mirror image (neg -1).
struct Bend {
    double lowerDeg, upperDeg, bedDipDeg;
};

struct KinkAnswer {
    double angle = 0.0, ratio = 0.0;
    bool warned = false;
};

// The bend between the last two of the given segments, the last one just added.
KinkAnswer SolveNewestBend(ModelState& m, ScriptedPlatform& platform, const std::vector<double>& segmentsDeg,
                           double bedDipDeg, Integer neg) {
    const double mirror = static_cast<double>(neg);
    m.neg = neg;
    m.nbeds = 1;
    m.nr = static_cast<Integer>(segmentsDeg.size());
    m.bed(1).dip = mirror * Rad(bedDipDeg);
    for (Integer i = 1; i <= m.nr; ++i)
        m.ramp(i) = mirror * Rad(segmentsDeg[static_cast<size_t>(i - 1)]);
    platform.messages.clear();
    KinkAnswer a;
    m.SolveKink(a.angle, a.ratio, false);
    a.warned = !platform.messages.isEmpty();
    return a;
}

KinkAnswer SolveBend(ModelState& m, ScriptedPlatform& platform, const Bend& b, Integer neg) {
    return SolveNewestBend(m, platform, {b.lowerDeg, b.upperDeg}, b.bedDipDeg, neg);
}

// The upward half of the axial line, as an angle from the direction of transport (anticlockwise,
// radians): the solver's angle is a dip in the fault's sense, positive when the line leans back.
double AxisRay(double angle) {
    return angle > 0.0 ? kPi - angle : -angle;
}

// FNV-1a over the bits of the answers.
void Mix(std::uint64_t& hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xff;
        hash *= 1099511628211ull;
    }
}

} // namespace

// Every bend between segments of 0 to 70 degrees under a top bed dipping up to 30 degrees either
// way, for both senses of the fault. The axis found lies in the hanging wall, above the new segment,
// or the warning is given; a segment at the previous angle (no bend) keeps the slip. Under level
// beds and beds dipping towards the hinterland the answers are those the solver has always given.
TEST(KinkSolver, EveryAxisFoundLiesAboveTheNewSegmentAndMirrorsWithTheFault) {
    ScriptedPlatform platform;
    ScopedPlatform scope(platform);
    ModelState m;
    std::uint64_t unchanged = 14695981039346656037ull;
    int bends = 0, unchangedCount = 0;
    for (int lower = 0; lower <= 28; ++lower)
        for (int upper = 0; upper <= 28; ++upper)
            for (int dip = -12; dip <= 12; ++dip) {
                const Bend b{2.5 * lower, 2.5 * upper, 2.5 * dip};
                const KinkAnswer right = SolveBend(m, platform, b, 1);
                const KinkAnswer left = SolveBend(m, platform, b, -1);
                SCOPED_TRACE(testing::Message() << b.lowerDeg << " to " << b.upperDeg
                                                << " degrees under a bed at " << b.bedDipDeg);
                // The mirror image finds the same axis, in its own sense.
                ASSERT_EQ(std::bit_cast<std::uint64_t>(left.angle),
                          std::bit_cast<std::uint64_t>(right.angle));
                ASSERT_EQ(std::bit_cast<std::uint64_t>(left.ratio),
                          std::bit_cast<std::uint64_t>(right.ratio));
                ASSERT_EQ(left.warned, right.warned);
                ++bends;
                if (right.warned) {
                    EXPECT_EQ(right.angle, Rad(b.bedDipDeg) - 1.553343034274474);
                    EXPECT_EQ(right.ratio, 1.0);
                } else if (lower == upper) {
                    EXPECT_EQ(right.ratio, 1.0);
                } else {
                    EXPECT_GT(AxisRay(right.angle), -Rad(b.upperDeg));
                    EXPECT_GT(right.ratio, 0.0);
                    EXPECT_TRUE(std::isfinite(right.ratio));
                }
                if (dip >= 0) {
                    ++unchangedCount;
                    Mix(unchanged, std::bit_cast<std::uint64_t>(right.angle));
                    Mix(unchanged, std::bit_cast<std::uint64_t>(right.ratio));
                    Mix(unchanged, right.warned ? 1 : 0);
                }
            }
    EXPECT_EQ(bends, 29 * 29 * 25);
    EXPECT_EQ(unchangedCount, 29 * 29 * 13);
    // Taken from the solver before it compared the axis with the segment in the same frame.
    EXPECT_EQ(unchanged, 0xb4460da9d9de87ceull);
}

// Every bend made by adding a third or a fourth segment, each of 0 to 80 degrees in steps of 10 (the
// solver reads no segment below segment 2), under a top bed that is level or dips 10 degrees either
// way, for both senses of the fault. The axis found lies above the segment being added, or the
// warning is given; the answers that lay there already are those the solver has always given.
TEST(KinkSolver, AnAxisOfALongerFaultLiesAboveTheSegmentBeingAddedOrTheWarningIsGiven) {
    ScriptedPlatform platform;
    ScopedPlatform scope(platform);
    ModelState m;
    std::uint64_t answers = 14695981039346656037ull;
    int warnings = 0;
    for (const int segments : {3, 4})
        for (const double bedDipDeg : {-10.0, 0.0, 10.0})
            for (int second = 0; second <= 8; ++second)
                for (int third = 0; third <= 8; ++third)
                    for (int fourth = 0; fourth <= (segments == 4 ? 8 : 0); ++fourth) {
                        std::vector<double> fault{0.0, 10.0 * second, 10.0 * third};
                        if (segments == 4)
                            fault.push_back(10.0 * fourth);
                        const double lowerDeg = fault[fault.size() - 2], newDeg = fault.back();
                        const KinkAnswer right = SolveNewestBend(m, platform, fault, bedDipDeg, 1);
                        const KinkAnswer left = SolveNewestBend(m, platform, fault, bedDipDeg, -1);
                        SCOPED_TRACE(testing::Message()
                                     << "segments 2 to " << segments << " at " << fault[1] << ", " << fault[2]
                                     << ", " << fault.back() << " degrees under a bed at " << bedDipDeg);
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(left.angle),
                                  std::bit_cast<std::uint64_t>(right.angle));
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(left.ratio),
                                  std::bit_cast<std::uint64_t>(right.ratio));
                        ASSERT_EQ(left.warned, right.warned);
                        if (right.warned) {
                            ++warnings;
                            EXPECT_EQ(right.angle, Rad(bedDipDeg) - 1.553343034274474);
                            EXPECT_EQ(right.ratio, 1.0);
                            Mix(answers, 1);
                            continue;
                        }
                        if (lowerDeg == newDeg)
                            EXPECT_EQ(right.ratio, 1.0);
                        else
                            EXPECT_GT(AxisRay(right.angle), -Rad(newDeg));
                        EXPECT_GT(right.ratio, 0.0);
                        Mix(answers, std::bit_cast<std::uint64_t>(right.angle));
                        Mix(answers, std::bit_cast<std::uint64_t>(right.ratio));
                    }
    // Taken from the solver before it held the axis clear of the segment being added, with each
    // answer that lay below that segment counted as a warning: 202 more of them, on four segments.
    EXPECT_EQ(answers, 0xb861232bd9e8c723ull);
    EXPECT_EQ(warnings, 880);
}
