// Trishear kinematics of one slip increment.

#include "model/Kinematics.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

double Sign(double v) {
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

} // namespace

void Kinematics::TS_coordTrans() {
    const double phi = m->ramp(m->nr);
    // X runs ahead of the tip, the way the fault sense carries it. Taking that way from the sign of
    // the angle instead would turn the frame round for a thrust whose active segment is flat (an
    // angle of -0.0) or dips forward, and the zone ahead of its tip would move backwards.
    if (m->neg > 0) {
        a[1][1] = std::cos(-phi);
        a[1][2] = std::cos(kRightAngle - phi);
    } else {
        a[1][1] = std::cos(kPi - phi);
        a[1][2] = std::cos(phi + kRightAngle);
    }
    a[2][1] = std::cos(kRightAngle - phi);
    a[2][2] = std::cos(phi + kPi);

    const double neg = static_cast<double>(m->neg);
    allRiseForward = true;
    for (Integer i = 1; i <= m->nr; ++i)
        if (RampCos(i) < 0.0 || RampSin(i) * neg > 0.0)
            allRiseForward = false;
}

void Kinematics::FrameFromFirstRamp() {
    RampSin(1) = std::sin(m->ramp(1));
    RampCos(1) = std::cos(m->ramp(1));
    TS_coordTrans();
}

double Kinematics::FootwallSideByX(Integer i) const {
    // The footwall lies on one side of the segment's line directed from its lower end towards the
    // tip: on its right for a fault verging right, on its left for one verging left, whether the
    // segment rises, lies level, stands vertical or leans back past the vertical. Seen from the
    // point's height that side lies the way the fault sense points from a segment that rises
    // forward, the other way from a vertical one that runs down, and from a segment that runs back
    // the way its slope's sign gives (a level one's signed zero puts its footwall above it). A
    // segment that runs forward level or dipping is tested at the point's x instead, its footwall
    // below it, so that neither the sign of a zero slope (-0.0 when entered as 0 degrees, +0.0 when
    // drawn or read back) nor a level segment turned a hair by a rotation makes the hanging wall
    // above it footwall.
    const double neg = static_cast<double>(m->neg);
    const double slope = m->rampSlope(i);
    if (slope == kVerticalSlope)
        return RampSin(i) * neg > 0.0 ? -neg : neg;
    if (RampCos(i) < 0.0)
        return std::signbit(slope) ? -1.0 : 1.0;
    if (slope * neg < 0.0)
        return neg;
    return 0.0;
}

bool Kinematics::FootwallBoundaryRunsBack() const {
    // Ahead of a tip that rises forward or runs level the boundary of a zone narrower than a half
    // turn runs forward.
    const Integer nr = m->nr;
    if (RampCos(nr) >= 0.0 && RampSin(nr) * static_cast<double>(m->neg) <= 0.0)
        return false;
    // (1, slope) runs along a boundary's line either way from the tip; the way ahead along the
    // fault, (a11, a12), tells which way is the boundary's own.
    const double fwbAhead = a[1][1] + a[1][2] * m->fwbSlope;
    const double hwbAhead = a[1][1] + a[1][2] * m->hwbSlope;
    // The tests of the zone hold only while its hanging-wall boundary rises from the tip (y down);
    // where it runs level or down the footwall boundary keeps its test below its line.
    const bool hwbRises = hwbAhead * m->hwbSlope < 0.0;
    return hwbRises && static_cast<double>(m->neg) * fwbAhead < 0.0;
}

void Kinematics::MoveFault() {
    ModelState& g = *m;
    const Integer nr = g.nr;
    const double inc = (g.parallel ? g.slipIncr(1) : g.slipIncr(nr)) * g.PS_ratio;
    const double step = static_cast<double>(g.neg) * inc;
    Vertex& tip = g.xyf(nr + 1);
    tip.x += RampCos(nr) * step;
    tip.y += RampSin(nr) * step;
    g.x0 = tip.x;
    g.y0 = tip.y;
    g.prop += inc;
    g.ramplength(nr) += inc;
    g.displ += g.slipIncr(1);
    g.CalcIntercepts(false);
}

void Kinematics::MovePt(double& x, double& y) {
    // While every segment rises forward the tests of the footwall and of the zone's footwall
    // boundary keep their short forms, which give the same answers there.
    if (allRiseForward)
        MovePtBy<false>(x, y);
    else
        MovePtBy<true>(x, y);
}

template <bool anyWay> void Kinematics::MovePtBy(double& x, double& y) {
    const ModelState& g = *m;
    const Integer nr = g.nr;
    const double neg = static_cast<double>(g.neg);

    // Trishear zone. A point on either boundary line counts as inside. The zone lies below the line
    // of its footwall boundary while that boundary runs forward from the tip, and above it once the
    // fault leans back past the vertical by more than the zone's footwall half and the boundary runs
    // back: the boundary's slope, negated when it runs back, tells the side either way.
    if (g.hwbSlope != 0.0) {
        const double xH = (y - g.b) / g.hwbSlope;
        const double xF = g.fwbSlope != 0.0 ? (y - g.c) / g.fwbSlope : kFarX;
        const double fwbSide = anyWay && FootwallBoundaryRunsBack() ? -g.fwbSlope : g.fwbSlope;
        const bool outside =
            (x - xH) * neg < 0.0 || (x - xF) * fwbSide < 0.0 || (g.fwbSlope == 0.0 && y >= g.xyf(nr + 1).y);
        if (!outside) {
            if (g.AsymmTS)
                TStransAsymm(x, y);
            else
                TStrans(x, y);
            return;
        }
    }

    // Footwall. Below a flat first segment nothing moves. Otherwise each segment whose height range
    // holds the point (the first open downwards, the last upwards) decides by the side of its line
    // (FootwallSideByX). The test is strict so that a point on the fault moves with the hanging wall.
    if (g.rampSlope(1) == 0.0 && y > g.xyf(1).y)
        return;
    for (Integer i = nr; i >= 1; --i) {
        const bool belowUpper = i == nr || g.xyf(i + 1).y < y;
        const bool notBelowLower = i == 1 || y <= g.xyf(i).y;
        if (belowUpper && notBelowLower) {
            const double slope = g.rampSlope(i);
            // Of segments that all rise forward only the vertical mark and a rising slope are tested
            // at the point's height, with the footwall ahead.
            const double side = anyWay ? FootwallSideByX(i) : neg;
            if (anyWay ? side != 0.0 : slope * neg < 0.0 || slope == kVerticalSlope) {
                const double xr = (y - g.d(i)) / slope;
                if ((x - xr) * side > 0.0)
                    return;
            } else if (y > slope * x + g.d(i)) {
                return;
            }
        }
    }

    // Hanging wall: the segment beneath the point is the one whose kink line the point is in front of.
    if (nr == 1) {
        HWtrans(x, y, 1);
        return;
    }
    for (Integer k = nr - 1; k >= 1; --k) {
        const double xk = (y - g.e(k)) / g.slopeKink(k);
        if ((x - xk) * neg >= 0.0) {
            if (g.parallel)
                HWtrans(x, y, k + 1);
            else
                HWtransSS(x, y, k + 1);
            return;
        }
    }
    HWtrans(x, y, 1);
}

void Kinematics::HWtrans(double& x, double& y, Integer seg) {
    const double step = m->slipIncr(seg) * static_cast<double>(m->neg);
    x += step * RampCos(seg);
    y += step * RampSin(seg);
}

void Kinematics::HWtransSS(double& x, double& y, Integer seg) {
    const double neg = static_cast<double>(m->neg);
    const double slope = std::tan(m->ramp(seg));
    const double u = m->slipIncr(1) * neg / (1.0 - slope * neg * TanAlpha);
    x += u;
    y += slope * u;
}

void Kinematics::TStrans(double& x, double& y) {
    const ModelState& g = *m;
    const Vertex T = g.xyf(g.nr + 1);
    const double V = g.slipIncr(g.nr);
    const double px = x - T.x;
    const double py = y - T.y;
    double X = a[1][1] * px + a[1][2] * py;
    double Y = a[2][1] * px + a[2][2] * py;
    tg = std::tan(g.gamma);
    // At the tip itself, behind it, or in a zone of no width the velocity field is undefined: the
    // point waits.
    if (!(X > 0.0) || tg == 0.0)
        return;

    double vx;
    double vy;
    if (g.NormVelField) {
        const double I = std::abs(Y) / (tg * X);
        s = g.CenterConc;
        if (s == 1.0) {
            vx = V * 0.5 * (Sign(Y) * I + 1.0);
            vy = V * 0.5 * (0.5 * tg * (I * I - 1.0));
        } else {
            vx = V * 0.5 * (std::pow(I, 1.0 / s) * Sign(Y) + 1.0);
            vy = V * 0.5 * (tg / (s + 1.0)) * (std::pow(I, 1.0 / s + 1.0) - 1.0);
        }
    } else {
        const double t = kPi * Y / (2.0 * tg * X);
        vx = V * 0.5 * (std::sin(t) + 1.0);
        vy = (V / kPi) * tg * (std::cos(t) + t * std::sin(t) - kRightAngle);
    }
    X += vx;
    Y += vy;
    x = a[1][1] * X + a[2][1] * Y + T.x;
    y = a[1][2] * X + a[2][2] * Y + T.y;
}

void Kinematics::TStransAsymm(double& x, double& y) {
    const ModelState& g = *m;
    const Vertex T = g.xyf(g.nr + 1);
    const double V = g.slipIncr(g.nr);
    const double px = x - T.x;
    const double py = y - T.y;
    double X = a[1][1] * px + a[1][2] * py;
    double Y = a[2][1] * px + a[2][2] * py;
    if (!(X > 0.0))
        return;

    const double tH = std::tan(g.HWgamma);
    const double tF = std::tan(g.FWgamma);
    double vx;
    double vy;
    if (tF == 0.0) {
        // No footwall half: the zone closes onto the fault line and moves with the hanging wall.
        vx = V;
        vy = 0.0;
    } else if (g.JinGroshong) {
        // Rounding can put a point on a boundary a hair outside [0, 1], where the power is undefined.
        const double base = std::clamp((Y + tF * X) / ((tH + tF) * X), 0.0, 1.0);
        // As the hanging-wall half closes the exponent tF / tH grows without bound, and in the limit
        // only the fault line itself (base 1) moves. Taking that limit for any zero tH keeps a
        // share typed as -0 from raising base to the power of minus infinity.
        const double P = tH == 0.0 ? (base == 1.0 ? 1.0 : 0.0) : std::pow(base, 1.0 / (tH / tF));
        vx = V * P;
        vy = V * (((tH / tF) * (-tF) * X + Y) / ((tH / tF + 1.0) * X)) * P;
    } else {
        const double E = tH / (tH + tF);
        if (Y > 0.0 && tH == 0.0) {
            // No hanging-wall half: a point on the hanging-wall side moves with the hanging wall.
            vx = V;
            vy = 0.0;
        } else if (Y > 0.0 && E == 1.0) {
            // A footwall half too narrow to count beside the hanging-wall half: E / (1 - E) would
            // divide by zero, and the field's limit is the hanging wall's motion.
            vx = V;
            vy = 0.0;
        } else if (Y > 0.0) {
            const double q = Y / (tH * X);
            vx = V * (1.0 - E) * (E / (1.0 - E) + q);
            vy = V * (1.0 - E) * tH * 0.5 * (q * q - 1.0);
        } else {
            const double q = Y / (tF * X);
            vx = V * E * (1.0 + q);
            vy = V * E * (0.5 * tF) * (q * q - 1.0);
        }
    }
    X += vx;
    Y += vy;
    x = a[1][1] * X + a[2][1] * Y + T.x;
    y = a[1][2] * X + a[2][2] * Y + T.y;
}

} // namespace ostrel
