#include "model/Kinematics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ostrel;

namespace {

// Canvas units; every displacement here is about 1. The frame is built with the stored right angle,
// a few 1e-13 off pi/2, so a round trip through it is exact only to about 1e-12 of the distance
// from the tip (at most a few hundred units here).
constexpr double kTol = 1e-9;

struct Segment {
    double enteredDeg; // rising to the right is positive, as a dialog takes it
    double length;
};

// A small section: a fault built from its rear end and its segments, with a symmetric trishear zone
// of full angle 2 * gammaDeg, kink lines bisecting the bends, and the frame ready for an increment.
struct Section {
    ModelState m;
    Kinematics k{m};

    Section(Vertex rear, const std::vector<Segment>& segments, double gammaDeg, double slip = 2.0) {
        m.nr = static_cast<Integer>(segments.size());
        m.neg = 1;
        m.xyf(1) = rear;
        for (Integer i = 1; i <= m.nr; ++i) {
            const Segment& s = segments[static_cast<size_t>(i - 1)];
            m.ramp(i) = -s.enteredDeg / kDegPerRad; // an entered 0 becomes -0.0
            m.rampSlope(i) = ModelState::RampSlopeOf(m.ramp(i));
            m.xyf(i + 1) = {m.xyf(i).x + s.length * std::cos(m.ramp(i)),
                            m.xyf(i).y + s.length * std::sin(m.ramp(i))};
            m.slipIncr(i) = slip;
        }
        for (Integer i = 1; i < m.nr; ++i)
            m.slopeKink(i) = std::tan((m.ramp(i + 1) + m.ramp(i) + 3.141592653589793) * 0.5);
        m.gamma = gammaDeg / kDegPerRad;
        m.HWgamma = m.FWgamma = m.gamma;
        m.PS_ratio = 1.5;
        m.NormVelField = true;
        m.CenterConc = 1.0;
        m.JinGroshong = true;
        m.parallel = true;
        m.SetTSBoundaries();
        m.CalcIntercepts(true);
        Prepare();
    }
    Section(const Section&) = delete; // the kinematics point at this section's own model

    // What the run does before its first increment.
    void Prepare() {
        for (Integer i = 1; i <= m.nr; ++i) {
            k.RampSin(i) = std::sin(m.ramp(i));
            k.RampCos(i) = std::cos(m.ramp(i));
        }
        k.TanAlpha = std::tan(m.Alpha);
        k.TS_coordTrans();
    }

    Vertex Tip() const { return m.xyf(m.nr + 1); }

    // The point X along the fault ahead of the tip and Y across it (hanging-wall side positive).
    Vertex InFrame(double X, double Y) const {
        const Vertex t = Tip();
        return {t.x + X * k.a[1][1] + Y * k.a[2][1], t.y + X * k.a[1][2] + Y * k.a[2][2]};
    }
    // A displacement expressed in the trishear frame (along, across).
    Vertex ToFrame(double dx, double dy) const {
        return {k.a[1][1] * dx + k.a[1][2] * dy, k.a[2][1] * dx + k.a[2][2] * dy};
    }
};

Vertex Moved(Section& s, Vertex p) {
    s.k.MovePt(p.x, p.y);
    return p;
}

// A 30 degree thrust whose tip lies at the origin, with a 40 degree zone: both boundaries inclined.
Section OneRamp() {
    const double L = 300.0;
    const double r = -30.0 / kDegPerRad;
    return Section({-L * std::cos(r), -L * std::sin(r)}, {{30.0, L}}, 20.0);
}

} // namespace

TEST(Kinematics, FrameRunsAlongTheFaultAheadOfTheTipWithHangingWallPositive) {
    Section s = OneRamp();
    // Along the fault, up-dip; across it, towards the hanging wall (up and to the left on screen).
    const double r = -30.0 / kDegPerRad;
    EXPECT_NEAR(s.k.a[1][1], std::cos(r), 1e-12);
    EXPECT_NEAR(s.k.a[1][2], std::sin(r), 1e-12);
    EXPECT_NEAR(s.k.a[2][1], std::sin(r), 1e-12);
    EXPECT_NEAR(s.k.a[2][2], -std::cos(r), 1e-12);
}

TEST(Kinematics, EachDomainMovesItsPointsAsItShould) {
    // Displacements in canvas units; V = 2 along a 30 degree ramp is (sqrt 3, -1).
    const double c30 = std::sqrt(3.0);
    const double tg = std::tan(20.0 / kDegPerRad);
    struct Case {
        const char* what;
        double X, Y;            // position in the trishear frame of the tip
        double alongV, acrossV; // expected motion in that frame
    };
    const Case cases[] = {
        {"hanging wall behind the tip", -200.0, 40.0, 2.0, 0.0},
        {"footwall behind the tip", -200.0, -40.0, 0.0, 0.0},
        {"on the hanging-wall boundary", 50.0, 50.0 * tg, 2.0, 0.0},
        {"on the footwall boundary", 50.0, -50.0 * tg, 0.0, 0.0},
        {"on the fault line ahead of the tip", 50.0, 0.0, 1.0, -0.5 * tg},
        {"ahead of the zone on the footwall side", 150.0, -100.0, 0.0, 0.0},
        {"at the tip", 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Section s = OneRamp();
        const Vertex p = s.InFrame(c.X, c.Y);
        const Vertex q = Moved(s, p);
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        const Vertex v = s.ToFrame(q.x - p.x, q.y - p.y);
        EXPECT_NEAR(v.x, c.alongV, kTol);
        EXPECT_NEAR(v.y, c.acrossV, kTol);
    }
    // The hanging wall moves parallel to the ramp in canvas terms as well.
    Section s = OneRamp();
    const Vertex p = s.InFrame(-200.0, 40.0);
    const Vertex q = Moved(s, p);
    EXPECT_NEAR(q.x - p.x, c30, kTol);
    EXPECT_NEAR(q.y - p.y, -1.0, kTol);
}

TEST(Kinematics, FaultLineBelongsToTheHangingWallAndTheFirstSegmentIsOpenDownwards) {
    // A 30 degree ramp from (0, 400), 200 long; the zone lies far above.
    const double c30 = std::sqrt(3.0);
    struct Case {
        const char* what;
        Vertex p;
        double dx, dy;
    };
    const Case cases[] = {
        {"on the fault at its rear end", {0.0, 400.0}, c30, -1.0},
        {"footwall below the rear end", {50.0, 450.0}, 0.0, 0.0},
        {"hanging wall below the rear end", {-150.0, 450.0}, c30, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Section s({0.0, 400.0}, {{30.0, 200.0}}, 30.0);
        const Vertex q = Moved(s, c.p);
        EXPECT_NEAR(q.x - c.p.x, c.dx, kTol);
        EXPECT_NEAR(q.y - c.p.y, c.dy, kTol);
    }
}

TEST(Kinematics, FlatThenRampMovesByTheSegmentBeneathAndNothingBelowTheFlat) {
    // Decollement at y = 400 from x = 0 to 200, then a 30 degree ramp 200 long; 60 degree zone.
    struct Case {
        const char* what;
        Vertex p;
        bool parallel;
        double dx, dy;
    };
    const double c30 = std::sqrt(3.0);
    const Case cases[] = {
        {"below the flat", {100.0, 450.0}, true, 0.0, 0.0},
        {"above the flat behind the kink", {100.0, 380.0}, true, 2.0, 0.0},
        {"above the ramp in front of the kink", {250.0, 350.0}, true, c30, -1.0},
        {"in front of the kink, similar folding", {250.0, 350.0}, false, 2.0, -2.0 / c30},
        {"footwall of the ramp above the flat's level", {350.0, 380.0}, true, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Section s({0.0, 400.0}, {{0.0, 200.0}, {30.0, 200.0}}, 30.0);
        s.m.parallel = c.parallel;
        s.Prepare();
        const Vertex q = Moved(s, c.p);
        EXPECT_NEAR(q.x - c.p.x, c.dx, kTol);
        EXPECT_NEAR(q.y - c.p.y, c.dy, kTol);
    }
}

TEST(Kinematics, PointAboveAnUpperFlatEnteredAsZeroMovesWithTheHangingWall) {
    // A 30 degree ramp into an upper flat held at -0.0: its slope is -0.0 and a point above it sees
    // the flat's line at +infinity, so it is not taken for footwall.
    Section s({0.0, 500.0}, {{30.0, 400.0}, {0.0, 200.0}}, 30.0);
    s.m.slipIncr(2) = 1.2;
    ASSERT_TRUE(std::signbit(s.m.rampSlope(2)));
    const Vertex tip = s.Tip();

    const Vertex above{tip.x - 100.0, tip.y - 20.0};
    const Vertex q = Moved(s, above);
    EXPECT_NEAR(q.x - above.x, 1.2, kTol);
    EXPECT_NEAR(q.y - above.y, 0.0, kTol);

    const Vertex below{tip.x - 100.0, tip.y + 20.0};
    EXPECT_EQ(Moved(s, below), below);
}

TEST(Kinematics, UpperFlatHasItsFootwallBelowItWhateverTheSignOfItsZero) {
    // A flat drawn with the mouse, turned by 0 degrees or read from a file holds +0.0, and a fault
    // verging left has neg = -1: in every case the hanging wall above the flat moves along it and
    // the footwall below it stays.
    struct Case {
        const char* what;
        double flat; // the stored angle of the flat
        bool vergesLeft;
    };
    const Case cases[] = {
        {"entered as 0 degrees", -0.0, false},
        {"drawn left to right", +0.0, false},
        {"verging left, entered as 0 degrees", -0.0, true},
        {"verging left, drawn", +0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Section s({0.0, 500.0}, {{30.0, 400.0}, {0.0, 200.0}}, 30.0);
        ModelState& m = s.m;
        m.slipIncr(2) = 1.2;
        if (c.vergesLeft) {
            // The mirror image at x = 0.
            m.neg = -1;
            for (Integer i = 1; i <= m.nr + 1; ++i)
                m.xyf(i).x = -m.xyf(i).x;
            m.ramp(1) = -m.ramp(1);
            m.rampSlope(1) = ModelState::RampSlopeOf(m.ramp(1));
            m.slopeKink(1) = -m.slopeKink(1);
        }
        m.ramp(2) = c.flat;
        m.rampSlope(2) = ModelState::RampSlopeOf(m.ramp(2));
        m.SetTSBoundaries();
        m.CalcIntercepts(true);
        s.Prepare();
        const double ahead = static_cast<double>(m.neg);
        const Vertex tip = s.Tip();

        const Vertex above{tip.x - ahead * 100.0, tip.y - 20.0};
        const Vertex q = Moved(s, above);
        EXPECT_NEAR(q.x - above.x, ahead * 1.2, kTol);
        EXPECT_NEAR(q.y - above.y, 0.0, kTol);

        const Vertex below{tip.x - ahead * 100.0, tip.y + 20.0};
        EXPECT_EQ(Moved(s, below), below);
    }
}

TEST(Kinematics, ZoneAheadOfAFlatOrForwardDippingTipCarriesPointsForward) {
    // The frame of the zone follows the fault sense, not the sign of the angle: ahead of a thrust
    // tip on an upper flat (held at -0.0) or on a segment dipping forward, the zone moves points
    // forward as it does ahead of a ramp.
    for (const double lastDeg : {0.0, -10.0}) {
        SCOPED_TRACE(lastDeg);
        Section s({0.0, 500.0}, {{30.0, 400.0}, {lastDeg, 200.0}}, 30.0);
        const double phi = s.m.ramp(2);
        const Vertex along{std::cos(phi), std::sin(phi)};
        const Vertex up{std::sin(phi), -std::cos(phi)}; // towards the hanging wall
        const double V = s.m.slipIncr(2);
        const double tg = std::tan(s.m.gamma);
        const Vertex tip = s.Tip();

        // On the fault's line ahead of the tip: half the increment forward, a quarter of V * tg down.
        const Vertex onLine{tip.x + 50.0 * along.x, tip.y + 50.0 * along.y};
        const Vertex q = Moved(s, onLine);
        EXPECT_NEAR(q.x - onLine.x, 0.5 * V * along.x - 0.25 * V * tg * up.x, kTol);
        EXPECT_NEAR(q.y - onLine.y, 0.5 * V * along.y - 0.25 * V * tg * up.y, kTol);

        // On the hanging-wall boundary: the whole increment along the fault.
        const Vertex onBoundary{onLine.x + 50.0 * tg * up.x, onLine.y + 50.0 * tg * up.y};
        const Vertex r = Moved(s, onBoundary);
        EXPECT_NEAR(r.x - onBoundary.x, V * along.x, 1e-8);
        EXPECT_NEAR(r.y - onBoundary.y, V * along.y, 1e-8);
    }
}

TEST(Kinematics, TrishearBoundaryVelocitiesOfEachField) {
    struct Case {
        const char* what;
        bool normVelField;
        double centerConc;
        double Y;         // as a multiple of tan(gamma) * X
        double alongV;    // expected along-fault motion, as a share of V
        double acrossTol; // the motion across the fault must be below this
    };
    const Case cases[] = {
        {"linear, hanging-wall boundary", true, 1.0, 1.0, 1.0, kTol},
        {"linear, footwall boundary", true, 1.0, -1.0, 0.0, kTol},
        {"concentrated, hanging-wall boundary", true, 2.5, 1.0, 1.0, kTol},
        {"concentrated, footwall boundary", true, 2.5, -1.0, 0.0, kTol},
        {"concentrated, on the fault line", true, 2.5, 0.0, 0.5, 1.0},
        {"sine, hanging-wall boundary", false, 1.0, 1.0, 1.0, 1e-10},
        {"sine, footwall boundary", false, 1.0, -1.0, 0.0, 1e-10},
        {"sine, on the fault line", false, 1.0, 0.0, 0.5, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Section s = OneRamp();
        s.m.NormVelField = c.normVelField;
        s.m.CenterConc = c.centerConc;
        const double X = 80.0;
        const Vertex p = s.InFrame(X, c.Y * std::tan(s.m.gamma) * X);
        Vertex q = p;
        s.k.TStrans(q.x, q.y);
        const Vertex v = s.ToFrame(q.x - p.x, q.y - p.y);
        EXPECT_NEAR(v.x, c.alongV * 2.0, kTol);
        EXPECT_LT(std::abs(v.y), c.acrossTol);
    }
}

TEST(Kinematics, ConcentratedFieldApproachesTheLinearOneAsItsExponentNearsOne) {
    Section lin = OneRamp();
    Section conc = OneRamp();
    conc.m.CenterConc = 1.0 + 1e-9;
    const Vertex p = lin.InFrame(60.0, 0.3 * std::tan(lin.m.gamma) * 60.0);
    Vertex a = p, b = p;
    lin.k.TStrans(a.x, a.y);
    conc.k.TStrans(b.x, b.y);
    EXPECT_NEAR(a.x, b.x, 1e-7);
    EXPECT_NEAR(a.y, b.y, 1e-7);
}

TEST(Kinematics, AsymmetricZoneBoundaryVelocities) {
    // Hanging-wall half 20 degrees, footwall half 35 degrees.
    const double tH = std::tan(20.0 / kDegPerRad);
    const double tF = std::tan(35.0 / kDegPerRad);
    const double E = tH / (tH + tF);
    struct Case {
        const char* what;
        bool jinGroshong;
        double Y; // across the fault, per unit of X
        double alongV;
    };
    const Case cases[] = {
        {"power law, hanging-wall boundary", true, tH, 1.0},
        {"power law, footwall boundary", true, -tF, 0.0},
        {"piecewise, hanging-wall boundary", false, tH, 1.0},
        {"piecewise, footwall boundary", false, -tF, 0.0},
        {"piecewise, on the fault line", false, 0.0, E},
        {"piecewise, a hair above the fault line", false, 1e-12, E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Section s = OneRamp();
        s.m.AsymmTS = true;
        s.m.HWgamma = 20.0 / kDegPerRad;
        s.m.FWgamma = 35.0 / kDegPerRad;
        s.m.JinGroshong = c.jinGroshong;
        // Many distances from the tip: rounding puts some boundary points a hair outside the zone.
        for (double X = 0.5; X < 300.0; X += 0.37) {
            const Vertex p = s.InFrame(X, c.Y * X);
            Vertex q = p;
            s.k.TStransAsymm(q.x, q.y);
            ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << "X = " << X;
            const Vertex v = s.ToFrame(q.x - p.x, q.y - p.y);
            ASSERT_NEAR(v.x, c.alongV * 2.0, kTol) << "X = " << X;
            if (c.Y != 0.0 && c.Y != 1e-12) {
                ASSERT_NEAR(v.y, 0.0, kTol) << "X = " << X;
            }
        }
    }
}

TEST(Kinematics, DegenerateZonesNeverWriteNonFiniteCoordinates) {
    struct Case {
        const char* what;
        bool asymm, jinGroshong;
        double hwDeg, fwDeg;
        double X, Y;
    };
    const Case cases[] = {
        {"symmetric, at the tip", false, false, 20.0, 20.0, 0.0, 0.0},
        {"symmetric, behind the tip", false, false, 20.0, 20.0, -5.0, 1.0},
        {"symmetric, zone of no width", false, false, 0.0, 0.0, 30.0, 0.0},
        {"power law, at the tip", true, true, 20.0, 35.0, 0.0, 0.0},
        {"piecewise, at the tip", true, false, 20.0, 35.0, 0.0, 0.0},
        {"power law, no footwall half", true, true, 20.0, 0.0, 30.0, 5.0},
        {"piecewise, no footwall half", true, false, 20.0, 0.0, 30.0, 5.0},
        {"piecewise, no hanging-wall half", true, false, 0.0, 35.0, 30.0, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Section s = OneRamp();
        s.m.gamma = c.hwDeg / kDegPerRad;
        s.m.AsymmTS = c.asymm;
        s.m.JinGroshong = c.jinGroshong;
        s.m.HWgamma = c.hwDeg / kDegPerRad;
        s.m.FWgamma = c.fwDeg / kDegPerRad;
        const Vertex p = s.InFrame(c.X, c.Y);
        Vertex q = p;
        if (c.asymm)
            s.k.TStransAsymm(q.x, q.y);
        else
            s.k.TStrans(q.x, q.y);
        ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        if (c.X <= 0.0) {
            EXPECT_EQ(q, p) << "a point at or behind the tip waits";
        }
    }
}

TEST(Kinematics, ZoneWithoutFootwallHalfMovesWithTheHangingWall) {
    for (const bool jinGroshong : {true, false}) {
        SCOPED_TRACE(jinGroshong);
        Section s = OneRamp();
        s.m.AsymmTS = true;
        s.m.JinGroshong = jinGroshong;
        s.m.HWgamma = 20.0 / kDegPerRad;
        s.m.FWgamma = 0.0;
        const Vertex p = s.InFrame(30.0, 5.0);
        Vertex q = p;
        s.k.TStransAsymm(q.x, q.y);
        const Vertex v = s.ToFrame(q.x - p.x, q.y - p.y);
        EXPECT_NEAR(v.x, 2.0, kTol);
        EXPECT_NEAR(v.y, 0.0, kTol);
    }
}

TEST(Kinematics, HangingWallShareAtEitherEndMovesPointsByTheFieldsLimit) {
    // The full apical angle of 60 degrees split as a share typed for the hanging wall; a share of -0
    // is what typing "-0" stores. Across the whole zone every point stays finite, and the half that
    // is left moves as the field does in the limit: with no footwall half the hanging-wall half
    // moves as the hanging wall, with no hanging-wall half the footwall half stays put.
    const double full = 60.0 / kDegPerRad;
    struct Case {
        const char* what;
        bool jinGroshong;
        double hwGamma, fwGamma;
        bool movesWithHangingWall; // else the footwall half stays put
    };
    const Case cases[] = {
        {"power law, share 1", true, full, 0.0, true},
        {"piecewise, share 1", false, full, 0.0, true},
        {"piecewise, footwall half below rounding", false, full, 1e-17, true},
        {"power law, share 0", true, 0.0, full, false},
        {"piecewise, share 0", false, 0.0, full, false},
        {"power law, share -0", true, -0.0, full, false},
        {"piecewise, share -0", false, -0.0, full, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Section s = OneRamp();
        s.m.AsymmTS = true;
        s.m.JinGroshong = c.jinGroshong;
        s.m.HWgamma = c.hwGamma;
        s.m.FWgamma = c.fwGamma;
        const double tH = std::tan(c.hwGamma);
        const double tF = std::tan(c.fwGamma);
        for (double X : {0.5, 30.0, 250.0}) {
            for (double f = -1.0; f <= 1.0; f += 0.125) {
                // f runs from the footwall boundary (-1) over the fault line (0) to the hanging-wall
                // boundary (1).
                const double Y = f < 0.0 ? f * tF * X : f * tH * X;
                const Vertex p = s.InFrame(X, Y);
                Vertex q = p;
                s.k.TStransAsymm(q.x, q.y);
                ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << "X = " << X << ", f = " << f;
                if (c.movesWithHangingWall ? f > 0.0 : f < 0.0) {
                    const Vertex v = s.ToFrame(q.x - p.x, q.y - p.y);
                    EXPECT_NEAR(v.x, c.movesWithHangingWall ? 2.0 : 0.0, kTol)
                        << "X = " << X << ", f = " << f;
                    EXPECT_NEAR(v.y, 0.0, kTol) << "X = " << X << ", f = " << f;
                }
            }
        }
    }
}

TEST(Kinematics, MoveFaultAdvancesTheTipAndCountsSlipOnTheFirstSegment) {
    // Similar folding: the tip uses the last segment's increment, the slip count the first's.
    Section s({0.0, 500.0}, {{30.0, 200.0}, {10.0, 100.0}}, 30.0);
    s.m.parallel = false;
    s.m.slipIncr(1) = 2.0;
    s.m.slipIncr(2) = 3.0;
    s.m.ramplength(2) = 100.0;
    s.m.displ = 10.0;
    s.m.prop = 4.0;
    const Vertex tip = s.Tip();

    s.k.MoveFault();

    const double inc = 3.0 * 1.5;
    const Vertex t = s.Tip();
    EXPECT_NEAR(t.x - tip.x, inc * std::cos(-10.0 / kDegPerRad), kTol);
    EXPECT_NEAR(t.y - tip.y, inc * std::sin(-10.0 / kDegPerRad), kTol);
    EXPECT_EQ(s.m.x0, t.x);
    EXPECT_EQ(s.m.y0, t.y);
    EXPECT_NEAR(s.m.prop, 4.0 + inc, kTol);
    EXPECT_NEAR(s.m.ramplength(2), 100.0 + inc, kTol);
    EXPECT_NEAR(s.m.displ, 12.0, kTol);
    // The boundary lines pass through the new tip.
    EXPECT_NEAR(s.m.hwbSlope * t.x + s.m.b, t.y, kTol);
    EXPECT_NEAR(s.m.fwbSlope * t.x + s.m.c, t.y, kTol);

    // Parallel folding propagates by the first segment's increment; a normal fault runs backwards.
    Section n({0.0, 500.0}, {{30.0, 200.0}}, 30.0);
    n.m.neg = -1;
    n.m.slipIncr(1) = 2.0;
    const Vertex before = n.Tip();
    n.k.MoveFault();
    EXPECT_NEAR(n.Tip().x - before.x, -3.0 * std::cos(-30.0 / kDegPerRad), kTol);
    EXPECT_NEAR(n.Tip().y - before.y, -3.0 * std::sin(-30.0 / kDegPerRad), kTol);
}

TEST(Kinematics, FootwallAndZoneLieOnTheirSidesOfTheFaultWhicheverWayItRuns) {
    // One segment through a tip at (500, 400), verging right or left, rising, level, dipping
    // forward, vertical or leaning back past the vertical, under zones of 60 and of 20 degrees. Each
    // point around the tip is placed by its own coordinates along the fault (X, ahead of the tip)
    // and across it (Y, towards the hanging wall): behind the tip the footwall (Y < 0) stays and
    // the hanging wall moves by the increment along the fault; ahead of it the zone moves points
    // by the linear velocity field and leaves the footwall beyond its boundary where it is.
    struct Case {
        const char* what;
        double enteredDeg; // rising to the right for a fault verging right
        bool verticalMark; // the vertical segment held as the stored right angle and vertical slope
    };
    const Case cases[] = {
        {"rising", 30.0, false},           {"level", 0.0, false},
        {"dipping forward", -20.0, false}, {"steep", 80.0, false},
        {"typed vertical", 90.0, false},   {"vertical mark", 90.0, true},
        {"leaning back", 100.0, false},    {"leaning back past the zone", 120.0, false},
        {"overturned", 135.0, false},      {"nearly upside down", 160.0, false},
    };
    const Vertex tip{500.0, 400.0};
    const double V = 2.0;
    Integer checked = 0;
    for (const Case& c : cases)
        for (const double sense : {1.0, -1.0})
            for (const double gammaDeg : {30.0, 10.0}) {
                // Only where the hanging-wall boundary rises from the tip.
                if (c.enteredDeg + gammaDeg >= 180.0 || c.enteredDeg + gammaDeg <= 0.0)
                    continue;
                SCOPED_TRACE(std::string(c.what) + (sense > 0.0 ? ", verging right, " : ", verging left, ") +
                             std::to_string(static_cast<int>(gammaDeg)));
                ModelState m;
                Kinematics k{m};
                m.nr = 1;
                m.neg = static_cast<Integer>(sense);
                m.ramp(1) = c.verticalMark ? -sense * kRightAngle : -sense * c.enteredDeg / kDegPerRad;
                m.rampSlope(1) = c.verticalMark ? kVerticalSlope : std::tan(m.ramp(1));
                // The way the tip runs (y down), and the way across the fault to the hanging wall.
                const double up = c.enteredDeg / kDegPerRad;
                const Vertex along{sense * std::cos(up), -std::sin(up)};
                const Vertex across{sense * along.y, -sense * along.x};
                m.xyf(2) = tip;
                m.xyf(1) = {tip.x - 300.0 * along.x, tip.y - 300.0 * along.y};
                m.slipIncr(1) = V;
                m.gamma = gammaDeg / kDegPerRad;
                m.PS_ratio = 1.0;
                m.NormVelField = true;
                m.CenterConc = 1.0;
                m.parallel = true;
                m.SetTSBoundaries();
                m.CalcIntercepts(true);
                k.RampSin(1) = std::sin(m.ramp(1));
                k.RampCos(1) = std::cos(m.ramp(1));
                k.TS_coordTrans();
                const double tg = std::tan(m.gamma);
                for (double X = -150.0; X <= 150.0; X += 7.0)
                    for (double Y = -150.0; Y <= 150.0; Y += 7.0) {
                        // Clear of the fault, the zone's boundaries and the tip.
                        if (std::abs(Y) < 1.0 || std::abs(X) < 1.0 ||
                            (X > 0.0 && std::abs(std::abs(Y) - tg * X) < 1.0))
                            continue;
                        const Vertex p{tip.x + X * along.x + Y * across.x,
                                       tip.y + X * along.y + Y * across.y};
                        Vertex q = p;
                        k.MovePt(q.x, q.y);
                        const Vertex d{q.x - p.x, q.y - p.y};
                        const double dAlong = d.x * along.x + d.y * along.y;
                        const double dAcross = d.x * across.x + d.y * across.y;
                        double vAlong = 0.0, vAcross = 0.0; // the footwall
                        if (X > 0.0 && std::abs(Y) <= tg * X) {
                            const double I = Y / (tg * X);
                            vAlong = V * 0.5 * (I + 1.0);
                            vAcross = V * 0.25 * tg * (I * I - 1.0);
                        } else if (Y > 0.0) {
                            vAlong = V;
                        }
                        ASSERT_NEAR(dAlong, vAlong, 1e-9) << "X " << X << ", Y " << Y;
                        ASSERT_NEAR(dAcross, vAcross, 1e-9) << "X " << X << ", Y " << Y;
                        ++checked;
                    }
            }
    EXPECT_GT(checked, 30000);
}
