// A model written to a file and read back runs on exactly as it would have run on in the session.

#include "io/ModelTextFile.h"
#include "io/TextImport.h"
#include "model/ForwardRun.h"
#include "model/MultiBendFaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace ostrel;

namespace {

constexpr Integer kCanvasHeight = 600;

// Far beyond any run here: the runs end by their count of increments.
constexpr double kEndlessSlip = 1e9;

void RunIncrements(ModelState& m, int increments) {
    m.Slip = kEndlessSlip;
    Kinematics k(m);
    ForwardRun r(m, k);
    r.Start();
    for (int i = 0; i < increments; ++i)
        ASSERT_TRUE(r.Step());
}

// Modify with a new ramp angle: a segment of no length at the tip, its kink line and increment by
// the folding mode's rule.
void AddSegment(ModelState& m, double enteredDeg) {
    const Vertex tip = m.xyf(m.nr + 1);
    m.nr += 1;
    m.xyf(m.nr) = tip;
    m.xyf(m.nr + 1) = tip;
    m.ramp(m.nr) = -enteredDeg / kDegPerRad;
    m.ramplength(m.nr) = 0.0;
    m.rampDispl(m.nr) = m.displ;
    m.rampSlope(m.nr) = ModelState::RampSlopeOf(m.ramp(m.nr));
    m.d(m.nr) = tip.y - m.rampSlope(m.nr) * tip.x;
    double angle = 0.0, ratio = 0.0;
    m.SolveKink(angle, ratio, true);
    m.slipIncr(m.nr) = m.slipIncr(m.nr - 1) * ratio;
    m.slopeKink(m.nr - 1) = std::tan(angle) * static_cast<double>(m.neg);
    m.e(m.nr - 1) = tip.y - m.slopeKink(m.nr - 1) * tip.x;
    m.SetTSBoundaries();
    m.CalcIntercepts(false);
}

// Every live point of the two models is the same, bit for bit.
void ExpectSameSection(const ModelState& read, const ModelState& session) {
    ASSERT_EQ(read.nr, session.nr);
    EXPECT_EQ(read.displ, session.displ);
    for (Integer i = 1; i <= session.nr + 1; ++i)
        EXPECT_EQ(read.xyf(i), session.xyf(i)) << "fault vertex " << i;
    for (Integer i = 1; i <= session.nr; ++i)
        EXPECT_EQ(read.slipIncr(i), session.slipIncr(i)) << "segment " << i;
    for (Integer i = 1; i < session.nr; ++i)
        EXPECT_EQ(read.slopeKink(i), session.slopeKink(i)) << "bend " << i;
    for (Integer i = 1; i <= session.nbeds; ++i)
        for (Integer k = 1; k <= session.bed(i).nVert; ++k)
            ASSERT_EQ(read.beds(i, k), session.beds(i, k)) << "bed " << i << " vertex " << k;
    for (Integer n = 1; n <= session.n_ellipse; ++n)
        for (Integer k = 1; k <= session.ptperEllps; ++k)
            ASSERT_EQ(read.ellipse(n, k), session.ellipse(n, k)) << "marker " << n << " point " << k;
}

} // namespace

TEST(SavedModelRun, ReadBackModelRunsOnAsTheSessionDoes) {
    struct Case {
        const char* what;
        std::function<void(ModelState&)> build;
        int before, after; // increments run before the save, and after it
    };
    const Case cases[] = {
        // The ramp, segment 1, is no longer open once the flat continues it: the bend passes the
        // ramp's increment on to the flat once the slip has travelled its length.
        {"30 degree ramp into a flat added by Modify",
         [](ModelState& m) {
             RunIncrements(m, 20);
             AddSegment(m, 0.0);
         },
         100, 140},
        {"the same, saved just after Modify",
         [](ModelState& m) {
             RunIncrements(m, 20);
             AddSegment(m, 0.0);
         },
         0, 240},
        {"one segment, similar folding",
         [](ModelState& m) {
             m.parallel = false;
             m.Alpha = 10.0 / kDegPerRad;
         },
         20, 20},
        {"drawn three-segment fault under dipping beds",
         [](ModelState& m) {
             faults::DipBeds(m, 10.0);
             faults::DrawFault(m, {{100.0, 700.0}, {250.0, 650.0}, {320.0, 580.0}, {400.0, 566.0}});
         },
         30, 90},
        {"decollement, ramp and flat, similar folding",
         [](ModelState& m) {
             m.parallel = false;
             m.Alpha = 20.0 / kDegPerRad;
             const double run = 95.0 / std::tan(30.0 / kDegPerRad);
             faults::DrawFault(m,
                               {{30.0, 600.0}, {250.0, 600.0}, {250.0 + run, 505.0}, {270.0 + run, 505.0}});
         },
         30, 30},
    };
    DefaultsState styles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelState session;
        session.SetDefaultValues(styles, kCanvasHeight);
        c.build(session);
        session.Slip = kEndlessSlip;
        Kinematics k(session);
        ForwardRun r(session, k);
        r.Start();
        for (int i = 0; i < c.before; ++i)
            ASSERT_TRUE(r.Step());

        ModelState read;
        read.SetDefaultValues(styles, kCanvasHeight);
        PlotMarks marks;
        ASSERT_EQ(ImportText(ForwardModelText(session, marks), read, marks, styles),
                  TextFileKind::ForwardModel);

        // The session goes on with the run it started; the model read back starts a run of its own.
        for (int i = 0; i < c.after; ++i)
            ASSERT_TRUE(r.Step());
        RunIncrements(read, c.after);
        ExpectSameSection(read, session);
        if (session.parallel && session.nr > 1) {
            EXPECT_EQ(session.slipIncr(2), session.slipIncr(1)) << "the first bend passed its increment on";
        }
    }
}
