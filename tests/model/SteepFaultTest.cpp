// Faults at and past the vertical: typed in New Model, turned there by Rotate Model, or drawn with
// the mouse. Whatever way a segment runs from its lower end towards the tip, the tip goes on that
// way, the footwall stays where it is and the hanging wall rides along the fault; a fault verging
// left is the mirror image of the same fault verging right.

#include "model/ForwardRun.h"
#include "model/Kinematics.h"
#include "model/MouseDrawing.h"
#include "model/Platform.h"
#include "session/ModelDialogs.h"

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
    NewModelForm f = NewModelOpen(m);
    const double typed = s.rotated ? 30.0 : s.rampDeg;
    f.rampAngle = QString::number(sense * typed);
    f.sense = {"1.5", "40", true};
    f.rampUp = s.rampUp;
    f.tipX = QString::number(kMiddleX);
    f.tipY = "120";
    EXPECT_EQ(NewModelOK(m, defaults, f), FaultOutcome::Typed);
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

namespace {

// File > New with a fault to be drawn with the mouse, and a first segment drawn rising at about 26
// degrees (a 61 by 30 unit drag, so that no bed vertex lies on a vertical through the bend),
// verging right (sense 1) or left (sense -1) of x = 500.
ModelState StartDrawing(double sense, bool parallel, SavedFault& saved) {
    DefaultsState defaults;
    ModelState m;
    m.SetDefaultValues(defaults, kCanvasHeight);
    m.parallel = parallel;
    // Under similar folding the segment must lie on the hanging-wall side of the shear direction,
    // 40 degrees off the vertical, to slip upwards.
    m.Alpha = 40.0 / kDegPerRad;
    NewModelForm f = NewModelOpen(m);
    f.multiBend = true;
    EXPECT_EQ(NewModelOK(m, defaults, f), FaultOutcome::DrawWithMouse);
    FaultDrawing drawing{m, saved};
    const Vertex D{500.0, 450.0}, P{500.0 + sense * 61.0, 420.0};
    drawing.Press(D);
    drawing.Drag(D, P);
    drawing.Release(D, P);
    return m;
}

// A drag from the tip to P, dragged through the middle, and the click on its end that finishes it.
void DrawSegmentAndFinish(ModelState& m, SavedFault& saved, Vertex P) {
    FaultDrawing drawing{m, saved};
    const Vertex D = m.xyf(m.nr + 1);
    drawing.Press(D);
    drawing.Drag(D, {0.5 * (D.x + P.x) + 0.25, 0.5 * (D.y + P.y) + 0.25});
    drawing.Drag(D, P);
    EXPECT_EQ(drawing.Release(D, P), DrawingStep::Going);
    drawing.Press(P);
    EXPECT_EQ(drawing.Release(P, P), DrawingStep::Finished);
}

void RunIncrements(ModelState& m, int n) {
    Kinematics k{m};
    ForwardRun run{m, k};
    run.Start();
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(run.Step());
}

} // namespace

TEST(SteepFault, SegmentDrawnStraightUpOrBackRunsAsTheSameSegmentTyped) {
    // The second segment dragged straight up from the bend, or up and back at 120 degrees. Its tip
    // goes on the way it was drawn, and ten increments move everything as they move the same fault
    // with the segment's angle typed (which differs from the drawn one in the last digits).
    ScriptedPlatform seam;
    ScopedPlatform scoped{seam};
    for (const double deg : {90.0, 120.0})
        for (const double sense : {1.0, -1.0})
            for (const bool parallel : {true, false}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(deg)) + (sense > 0.0 ? " right" : " left") +
                             (parallel ? ", parallel" : ", similar"));
                SavedFault saved;
                ModelState drawn = StartDrawing(sense, parallel, saved);
                ASSERT_EQ(drawn.neg, static_cast<Integer>(sense));
                const Vertex bend = drawn.xyf(2);
                // y down; straight up is exactly plumb above the bend.
                const double up = deg / kDegPerRad;
                const Vertex way =
                    deg == 90.0 ? Vertex{0.0, -1.0} : Vertex{sense * std::cos(up), -std::sin(up)};
                DrawSegmentAndFinish(drawn, saved, {bend.x + 40.0 * way.x, bend.y + 40.0 * way.y});
                ASSERT_EQ(drawn.nr, 2);

                // The same fault, its second segment typed.
                ModelState typed = drawn;
                typed.ramp(2) = -sense * deg / kDegPerRad;
                typed.rampSlope(2) = ModelState::RampSlopeOf(typed.ramp(2));
                if (parallel) {
                    double angle = 0.0, ratio = 0.0;
                    typed.SolveKink(angle, ratio, true);
                    typed.slipIncr(2) = typed.slipIncr(1) * ratio;
                    typed.slopeKink(1) = sense * std::tan(angle);
                }
                typed.SetTSBoundaries();
                typed.CalcIntercepts(true);
                EXPECT_NEAR(drawn.ramp(2), typed.ramp(2), 1e-9);

                const Vertex tip0 = drawn.xyf(3);
                RunIncrements(drawn, 10);
                RunIncrements(typed, 10);
                const Vertex tip = drawn.xyf(3);
                const double advance = std::hypot(tip.x - tip0.x, tip.y - tip0.y);
                ASSERT_GT(advance, 1.0);
                EXPECT_NEAR((tip.x - tip0.x) / advance, way.x, 1e-9);
                EXPECT_NEAR((tip.y - tip0.y) / advance, way.y, 1e-9);
                EXPECT_NEAR(tip.x, typed.xyf(3).x, 1e-6);
                EXPECT_NEAR(tip.y, typed.xyf(3).y, 1e-6);
                for (Integer i = 1; i <= drawn.nbeds; ++i)
                    for (Integer k = 1; k <= drawn.bed(i).nVert; ++k) {
                        ASSERT_NEAR(drawn.beds(i, k).x, typed.beds(i, k).x, 1e-6)
                            << "bed " << i << " vertex " << k;
                        ASSERT_NEAR(drawn.beds(i, k).y, typed.beds(i, k).y, 1e-6)
                            << "bed " << i << " vertex " << k;
                    }
            }
}
