#include "model/FaultTraces.h"
#include "model/ModelState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ostrel;

namespace {

constexpr double kTol = 1e-9; // internal units

double Dist(const Vertex& p, const Vertex& q) {
    return std::hypot(q.x - p.x, q.y - p.y);
}

// A fault through the given vertices; segment angles and lengths from the vertices, except the
// first segment, which carries the open length as a new fault does.
ModelState FaultThrough(const std::vector<Vertex>& vertices, Integer neg = 1) {
    ModelState m;
    m.nr = static_cast<Integer>(vertices.size()) - 1;
    m.neg = neg;
    for (Integer i = 1; i <= m.nr + 1; ++i)
        m.xyf(i) = vertices[static_cast<size_t>(i - 1)];
    for (Integer i = 1; i <= m.nr; ++i) {
        const Vertex& p = m.xyf(i);
        const Vertex& q = m.xyf(i + 1);
        // The stored angle points along neg * (cos, sin).
        m.ramp(i) = std::atan2(neg * (q.y - p.y), neg * (q.x - p.x));
        m.rampSlope(i) = std::tan(m.ramp(i));
        m.ramplength(i) = Dist(p, q);
        m.slipIncr(i) = 2.0;
    }
    m.ramplength(1) = kOpenSegmentLength;
    return m;
}

Array1<Vertex> TraceOf(const ModelState& m) {
    Array1<Vertex> trace(kOldFaultPoints);
    m.DigFaultTrace(trace);
    return trace;
}

bool Contains(const Array1<Vertex>& trace, const Vertex& v) {
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        if (trace(k) == v)
            return true;
    return false;
}

} // namespace

TEST(FaultTraces, StraightFaultTracesToFiveHundredEvenPointsFromLowerEndToTip) {
    const double c30 = 500.0 * std::cos(30.0 / kDegPerRad);
    const double s30 = 500.0 * std::sin(30.0 / kDegPerRad);
    struct Case {
        const char* name;
        Vertex from, to;
        Integer neg;
    } cases[] = {
        {"flat, to the right", {100, 400}, {600, 400}, 1},
        {"flat, to the left with neg -1", {600, 400}, {100, 400}, -1},
        {"rising 30 degrees", {30, 750}, {30 + c30, 750 - s30}, 1},
        {"vertical", {300, 900}, {300, 400}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelState m = FaultThrough({c.from, c.to}, c.neg);
        const Array1<Vertex> trace = TraceOf(m);
        EXPECT_EQ(trace(1), c.from);
        EXPECT_EQ(trace(kOldFaultPoints), c.to);
        for (Integer k = 2; k <= kOldFaultPoints; ++k) {
            ASSERT_NEAR(Dist(trace(k - 1), trace(k)), 500.0 / 499.0, kTol) << "step " << k;
            // On the segment: as far from both ends as the ends are apart.
            ASSERT_NEAR(Dist(c.from, trace(k)) + Dist(trace(k), c.to), 500.0, kTol) << "point " << k;
        }
    }
}

TEST(FaultTraces, BendIsATracePointAndTheStepsAfterItFollowTheNextSegment) {
    const double a2 = -30.0 / kDegPerRad;
    const Vertex bend{200, 400};
    const Vertex tip{200 + 300 * std::cos(a2), 400 + 300 * std::sin(a2)};
    const ModelState m = FaultThrough({{0, 400}, bend, tip});
    const Array1<Vertex> trace = TraceOf(m);
    const double s = 500.0 / 499.0;

    Integer atBend = 0;
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        if (trace(k) == bend)
            atBend = k;
    ASSERT_GT(atBend, 1);
    // Only whole steps fit before the bend, so the last one is at least s and shorter than 2s.
    EXPECT_GE(Dist(trace(atBend - 1), bend), s - kTol);
    EXPECT_LT(Dist(trace(atBend - 1), bend), 2 * s);
    EXPECT_NEAR(trace(atBend + 1).x - bend.x, s * std::cos(a2), kTol);
    EXPECT_NEAR(trace(atBend + 1).y - bend.y, s * std::sin(a2), kTol);
    // Every point lies on one of the two segments.
    for (Integer k = 1; k <= kOldFaultPoints; ++k) {
        const Vertex& p = trace(k);
        const bool onFirst = Dist({0, 400}, p) + Dist(p, bend) < 200 + kTol;
        const bool onSecond = Dist(bend, p) + Dist(p, tip) < 300 + kTol;
        ASSERT_TRUE(onFirst || onSecond) << "point " << k;
    }
    // Segment lengths that are no whole number of steps leave the trace short of 500 points
    // written: it is filled with the tip, never with points off the fault.
    EXPECT_EQ(trace(kOldFaultPoints), tip);
    EXPECT_EQ(trace(kOldFaultPoints - 1), tip);
}

TEST(FaultTraces, FirstSegmentLengthComesFromItsVerticesNotTheOpenLength) {
    ModelState m = FaultThrough({{0, 0}, {499, 0}});
    ASSERT_EQ(m.ramplength(1), kOpenSegmentLength);
    const Array1<Vertex> trace = TraceOf(m);
    EXPECT_NEAR(trace(2).x, 1.0, kTol);
    EXPECT_NEAR(trace(250).x, 249.0, kTol);
}

TEST(FaultTraces, ShortSegmentsPastFiveHundredPointsDropInnerPointsEvenlyAndKeepEveryVertex) {
    // A long segment followed by 59 segments far shorter than the spacing: each of them still ends
    // on its vertex, which would make 556 points.
    std::vector<Vertex> vertices{{0, 400}, {1000, 400}};
    for (int j = 0; j < 59; ++j)
        vertices.push_back({vertices.back().x + 0.1, 400});
    const ModelState m = FaultThrough(vertices);
    const Array1<Vertex> trace = TraceOf(m);
    const double s = (1000.0 + 5.9) / 499.0;

    EXPECT_EQ(trace(1), vertices.front());
    EXPECT_EQ(trace(kOldFaultPoints), vertices.back());
    for (const Vertex& v : vertices)
        EXPECT_TRUE(Contains(trace, v)) << "vertex at x = " << v.x;
    for (Integer k = 2; k <= kOldFaultPoints; ++k) {
        ASSERT_GT(trace(k).x, trace(k - 1).x) << "point " << k;
        // Dropped points are spread out: never two neighbours gone, so no step is longer than a
        // dropped point beside the longest step onto a vertex (under 2s).
        ASSERT_LT(trace(k).x - trace(k - 1).x, 3 * s) << "point " << k;
        ASSERT_EQ(trace(k).y, 400.0);
    }
}

TEST(FaultTraces, FaultOfNoLengthGivesFiveHundredCopiesOfItsLowerEnd) {
    ModelState one = FaultThrough({{50, 60}, {50, 60}});
    ModelState rampUp = FaultThrough({{0, 60}, {0, 60}, {0, 60}});
    rampUp.ramplength(2) = 0.0;
    for (const ModelState* m : {&one, &rampUp}) {
        const Array1<Vertex> trace = TraceOf(*m);
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            ASSERT_EQ(trace(k), m->xyf(1)) << "point " << k;
    }
}

TEST(FaultTraces, LoadfaultsKeepsTheTraceAsOldFaultNfaults) {
    ModelState m = FaultThrough({{100, 500}, {300, 420}, {500, 300}});
    m.nfaults = 1;
    ASSERT_TRUE(m.Loadfaults());
    m.xyf(3) = {520, 280};
    m.nfaults = 2;
    ASSERT_TRUE(m.Loadfaults());

    const Array1<Vertex> second = TraceOf(m);
    EXPECT_EQ(m.oldFaults(1, kOldFaultPoints), (Vertex{500, 300}));
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        ASSERT_EQ(m.oldFaults(2, k), second(k)) << "point " << k;
}

TEST(FaultTraces, LoadfaultsRefusesAFaultNumberOutsideTheTableAndChangesNothing) {
    ModelState m = FaultThrough({{100, 500}, {500, 300}});
    for (Integer f = 1; f <= kOldFaultBound; ++f)
        m.oldFaults(f, 1) = {static_cast<double>(f), 1.0};
    const Array2<Vertex> before = m.oldFaults;
    for (Integer n : {Integer{0}, kOldFaultBound + 1}) {
        m.nfaults = n;
        EXPECT_FALSE(m.Loadfaults()) << "nfaults " << n;
        EXPECT_EQ(m.nfaults, n);
        EXPECT_TRUE(m.oldFaults == before);
    }
    m.nfaults = kOldFaultBound;
    EXPECT_TRUE(m.Loadfaults());
    EXPECT_EQ(m.oldFaults(kOldFaultBound, kOldFaultPoints), (Vertex{500, 300}));
}

TEST(SavedFault, InitMBfaultPutsBackTheKeptFaultWhateverTheModelDidSince) {
    ModelState m = FaultThrough({{0, 700}, {150, 650}, {300, 500}, {380, 380}});
    m.slopeKink(1) = -0.7;
    m.slopeKink(2) = 2.5;
    m.slipIncr(2) = 1.75;
    SavedFault saved;
    saved.Save(m);
    const ModelState drawn = m;

    // A run and another model change the fault...
    m.nr = 1;
    for (Integer i = 1; i <= 4; ++i) {
        m.xyf(i) = {1.0 * i, 2.0 * i};
        m.ramp(i) = m.rampSlope(i) = m.ramplength(i) = m.slipIncr(i) = m.slopeKink(i) = 9.0;
    }
    m.displ = 40.0;
    m.neg = -drawn.neg;
    m.RampUp = !drawn.RampUp;
    m.hwbSlope = 0.3;
    m.fwbSlope = -0.2;

    ASSERT_TRUE(saved.InitMBfault(m));
    EXPECT_EQ(m.nr, 3);
    for (Integer i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.xyf(i), drawn.xyf(i));
        EXPECT_EQ(m.ramp(i), drawn.ramp(i));
        EXPECT_EQ(m.rampSlope(i), drawn.rampSlope(i));
        EXPECT_EQ(m.ramplength(i), drawn.ramplength(i));
        EXPECT_EQ(m.slipIncr(i), drawn.slipIncr(i));
        EXPECT_EQ(m.slopeKink(i), drawn.slopeKink(i));
    }
    // The trace faces the way it was drawn, whatever fault was typed since.
    EXPECT_EQ(m.neg, drawn.neg);
    EXPECT_EQ(m.RampUp, drawn.RampUp);
    // Intercepts follow the restored fault; the rest of the model is left alone.
    EXPECT_NEAR(m.d(2), 650 - m.rampSlope(2) * 150, kTol);
    EXPECT_NEAR(m.e(2), 500 - 2.5 * 300, kTol);
    EXPECT_NEAR(m.b, 380 - 380 * 0.3, kTol);
    EXPECT_EQ(m.displ, 40.0);
    EXPECT_EQ(m.hwbSlope, 0.3);
}

TEST(SavedFault, NothingIsRestoredBeforeADrawnFaultWasFinished) {
    SavedFault saved;
    EXPECT_FALSE(saved.HasFault());
    ModelState m = FaultThrough({{0, 700}, {300, 500}});
    const ModelState before = m;
    EXPECT_FALSE(saved.InitMBfault(m));
    EXPECT_EQ(m.nr, 1);
    EXPECT_TRUE(m.xyf == before.xyf);
    EXPECT_TRUE(m.ramp == before.ramp);
}
