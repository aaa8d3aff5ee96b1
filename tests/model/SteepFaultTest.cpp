// Faults at and past the vertical: typed in New Model, turned there by Rotate Model, or drawn with
// the mouse. Whatever way a segment runs from its lower end towards the tip, the tip goes on that
// way, the footwall stays where it is and the hanging wall rides along the fault; a fault verging
// left is the mirror image of the same fault verging right.

#include "model/ForwardRun.h"
#include "model/Kinematics.h"
#include "model/ModelDialogs.h"
#include "model/Platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace ostrel;

namespace {

constexpr Integer kCanvasHeight = 565;
// The beds of New Model run from x = 50 to 1048 in steps of 2; a tip at their middle makes the
// mirror image of every bed vertex another bed vertex.
constexpr double kMiddleX = 549.0;

struct SteepCase {
    double rampDeg; // as typed, or reached by turning a 30 degree ramp
    bool rotated;   // typed 30 degrees, then turned about the tip to rampDeg
    bool parallel;  // else similar folding
    bool rampUp;    // a decollement first (typed only)
};

std::string Name(const SteepCase& s, double sense) {
    return std::to_string(static_cast<int>(sense * s.rampDeg)) + (s.rotated ? " rotated" : " typed") +
           (s.parallel ? ", parallel" : ", similar") + (s.rampUp ? ", ramp up" : "");
}

// File > New with the fault of s, verging right (sense 1) or left (sense -1), 40 units of slip.
ModelState NewModel(const SteepCase& s, double sense) {
    ScriptedPlatform seam;
    ScopedPlatform scoped{seam};
    DefaultsState defaults;
    ModelState m;
    m.SetDefaultValues(defaults, kCanvasHeight);
    m.parallel = s.parallel;
    // Shear 35 degrees off the vertical, so that the hanging wall of every ramp here rides up under
    // similar folding too (the slip increment is then derived from the entered one).
    m.Alpha = 35.0 / kDegPerRad;
    NewModelForm f = NewModelOpen(m, false);
    const double typed = s.rotated ? 30.0 : s.rampDeg;
    f.rampAngle = QString::number(sense * typed);
    f.sense = {"1.5", "40", true};
    f.rampUp = s.rampUp;
    f.tipX = QString::number(kMiddleX);
    f.tipY = "120";
    EXPECT_EQ(NewModelOK(m, defaults, f, false), FaultOutcome::Typed);
    if (s.rotated) {
        // A positive angle turns the section clockwise on the screen.
        const Vertex tip = m.xyf(m.nr + 1);
        m.RotateModel(sense * (30.0 - s.rampDeg), tip.x, tip.y);
    }
    return m;
}

void RunToEnd(ModelState& m) {
    Kinematics k{m};
    ForwardRun run{m, k};
    run.Start();
    run.RunToEnd();
}

double MirrorX(const ModelState& m, double x) {
    const double middle = kMiddleX / m.scale + m.OriginX;
    return 2.0 * middle - x;
}

} // namespace

TEST(SteepFault, EveryRunIsTheMirrorImageOfTheSameFaultVergingTheOtherWay) {
    // The runs agree to rounding; a vertex taken for the other domain would be off by the slip.
    constexpr double kTol = 1e-7;
    for (const double deg : {80.0, 90.0, 100.0, 120.0})
        for (const bool rotated : {false, true})
            for (const bool parallel : {true, false})
                for (const bool rampUp : {false, true}) {
                    if (rotated && rampUp)
                        continue;
                    const SteepCase s{deg, rotated, parallel, rampUp};
                    SCOPED_TRACE(Name(s, 1.0));
                    ModelState right = NewModel(s, 1.0);
                    ModelState left = NewModel(s, -1.0);
                    ASSERT_EQ(right.neg, 1);
                    ASSERT_EQ(left.neg, -1);
                    RunToEnd(right);
                    RunToEnd(left);
                    ASSERT_GE(right.displ, 40.0);
                    ASSERT_NEAR(left.displ, right.displ, 1e-9);
                    const Vertex tipR = right.xyf(right.nr + 1);
                    const Vertex tipL = left.xyf(left.nr + 1);
                    EXPECT_NEAR(tipR.x, MirrorX(left, tipL.x), kTol);
                    EXPECT_NEAR(tipR.y, tipL.y, kTol);
                    for (Integer i = 1; i <= right.nbeds; ++i) {
                        const Integer n = right.bed(i).nVert;
                        ASSERT_EQ(left.bed(i).nVert, n);
                        for (Integer k = 1; k <= n; ++k) {
                            const Vertex a = right.beds(i, k);
                            const Vertex b = left.beds(i, n + 1 - k);
                            ASSERT_NEAR(a.x, MirrorX(left, b.x), kTol) << "bed " << i << " vertex " << k;
                            ASSERT_NEAR(a.y, b.y, kTol) << "bed " << i << " vertex " << k;
                        }
                    }
                }
}

TEST(SteepFault, FootwallStaysAndHangingWallRidesUpTheFaultByTheSlip) {
    // A single segment: away from the fault and behind the tip it started from (where the zone
    // never reaches), a footwall vertex does not move at all and a hanging-wall vertex moves by
    // the slip along the segment, the way the tip went.
    constexpr double kTol = 1e-8;
    for (const double deg : {80.0, 90.0, 100.0, 120.0})
        for (const bool rotated : {false, true})
            for (const bool parallel : {true, false})
                for (const double sense : {1.0, -1.0}) {
                    const SteepCase s{deg, rotated, parallel, false};
                    SCOPED_TRACE(Name(s, sense));
                    const ModelState before = NewModel(s, sense);
                    ModelState m = before;
                    RunToEnd(m);
                    const double slip = m.displ;
                    ASSERT_GE(slip, 40.0);
                    const Vertex tip0 = before.xyf(2);
                    const Vertex tip = m.xyf(2);
                    // The way the tip runs, in the y-down frame of the canvas, and what it should be.
                    const double advance = std::hypot(tip.x - tip0.x, tip.y - tip0.y);
                    ASSERT_GT(advance, 1.0);
                    const Vertex along{(tip.x - tip0.x) / advance, (tip.y - tip0.y) / advance};
                    const double up = (90.0 - deg) / kDegPerRad; // 0 for a vertical segment
                    EXPECT_NEAR(along.x, sense * std::sin(up), 1e-9);
                    EXPECT_NEAR(along.y, -std::cos(up), 1e-9);
                    // The tip runs up its own segment, from its lower end.
                    const Vertex rear = before.xyf(1);
                    EXPECT_GT((tip0.x - rear.x) * along.x + (tip0.y - rear.y) * along.y, 0.0);

                    Integer footwall = 0, hangingWall = 0;
                    for (Integer i = 1; i <= m.nbeds; ++i)
                        for (Integer k = 1; k <= m.bed(i).nVert; ++k) {
                            const Vertex p = before.beds(i, k);
                            const Vertex q = m.beds(i, k);
                            const double ahead = (p.x - tip0.x) * along.x + (p.y - tip0.y) * along.y;
                            // Towards the hanging wall: up and back from the fault, the side the
                            // fault sense points away from.
                            const double across =
                                sense * ((p.x - tip0.x) * along.y - (p.y - tip0.y) * along.x);
                            if (ahead > -20.0 || std::abs(across) < 5.0)
                                continue;
                            if (across < 0.0) {
                                ++footwall;
                                ASSERT_EQ(q, p) << "footwall vertex " << k << " of bed " << i;
                            } else {
                                ++hangingWall;
                                ASSERT_NEAR(q.x - p.x, slip * along.x, kTol)
                                    << "vertex " << k << " of bed " << i;
                                ASSERT_NEAR(q.y - p.y, slip * along.y, kTol)
                                    << "vertex " << k << " of bed " << i;
                            }
                        }
                    EXPECT_GT(footwall, 100);
                    EXPECT_GT(hangingWall, 100);
                }
}
