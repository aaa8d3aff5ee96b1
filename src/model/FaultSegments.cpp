#include "model/FaultSegments.h"

#include "model/ForwardRun.h"

#include <cmath>
#include <numbers>

namespace ostrel {

namespace {

// The share of a segment's way below which it lies level, or plumb: a segment stored at a half turn
// has a sine of rounding error, of either sign, and a flat drawn or typed as 0 degrees a signed zero.
constexpr double kLevel = 1e-9;
// How near the shear direction (radians) a segment counts as on it: far wider than the rounding of an
// angle typed or drawn in whole degrees and of the shear angle through the factor 57.2957795131 (a
// ramp typed at 30 degrees under a shear angle of -60 misses the direction by some 1e-13), and far
// narrower than any angle typed to a millionth of a degree.
constexpr double kOnShearDirection = 1e-9;
// A segment shorter than this (canvas units) has no way of its own that rounding does not blur: a new
// segment at the tip, or one whose tip a run carried back to its foot.
constexpr double kNoLength = 1e-6;
// How far (canvas units) a run's rounding may carry the tip beyond where its increments add up to:
// above what a million increments leave, and below kNoLength, so that a tip the slack leaves behind
// the foot of its segment still makes a segment of no length, whose way is its angle's.
constexpr double kTipSlack = 1e-7;
// Below this the inclined shear runs along the segment and gives it no finite slip.
constexpr double kMinShearDenominator = 1e-9;
// How far (a share of the value) an increment or a kink line read back may stand from the slip ratio
// the program fitted it with: far above the rounding of a ratio through a rotation of the section or
// a file's digits, far below any change of a ratio a user would make.
constexpr double kRatioRounding = 1e-6;

// The tip's step along its segment in one increment of a run, as the run's fault advance takes it:
// the entered increment under parallel folding, the inclined shear's on the segment under similar
// folding, times P/S.
double TipStep(const ModelState& m) {
    return (m.parallel ? m.EnteredSlipIncr() : m.SimilarSlipIncr(m.nr)) * m.PS_ratio;
}

// The way of a segment along the stored angle, which the run carries the tip along.
SegmentWay StoredWay(const ModelState& m, Integer k) {
    const double sense = static_cast<double>(m.neg);
    // Towards the tip along neg * (cos, sin) of the angle, y down: the level share ahead is that
    // way's x seen in the fault's sense, the rise its upward share.
    return {std::cos(m.ramp(k)), -sense * std::sin(m.ramp(k))};
}

} // namespace

SegmentWay WayOf(const ModelState& m, Integer k) {
    if (k == 1)
        return StoredWay(m, k);
    const double dx = m.xyf(k + 1).x - m.xyf(k).x;
    const double dy = m.xyf(k + 1).y - m.xyf(k).y;
    const double length = std::hypot(dx, dy);
    if (!(length > kNoLength))
        return StoredWay(m, k);
    return {static_cast<double>(m.neg) * dx / length, -dy / length};
}

double RunSegmentIncrement(const ModelState& m, Integer k) {
    if (k == 1)
        return RunSlipIncr(m);
    // Under similar folding the run moves the hanging wall above a segment by the inclined shear of
    // the entered increment, whatever increment the segment holds.
    return m.parallel ? m.slipIncr(k) : m.SimilarSlipIncr(k);
}

double ShearDirectionRise(const ModelState& m) {
    // The inclined shear carries a segment rising theta in the fault's sense by a step of the sign of
    // cos(theta - Alpha) / cos(Alpha), which changes sign where the segment turns past the shear
    // direction, 90 degrees on from Alpha; a level segment always slips in the sense.
    const double rise = std::fmod(90.0 + m.Alpha * kDegPerRad, 180.0);
    return rise < 0.0 ? rise + 180.0 : rise;
}

namespace {

// Whether a segment running its way can slip with the fault at all, whatever the folding: it must not
// fall towards the tip, and running back it must rise at least as steeply as it runs back (straight
// up, up and back, and the bound itself are taken).
SegmentFailure ShapeFailure(SegmentWay way) {
    if (way.rise < -kLevel)
        return SegmentFailure::FallsTowardsTip;
    if (way.forward < 0.0 && way.rise + kLevel < -way.forward)
        return SegmentFailure::TurnsBack;
    return SegmentFailure::None;
}

} // namespace

SegmentFailure SegmentCannotSlip(const ModelState& m, Integer k) {
    const SegmentWay way = WayOf(m, k);
    if (const SegmentFailure shape = ShapeFailure(way); shape != SegmentFailure::None)
        return shape;
    if (!m.parallel) {
        // The shear direction in the radians the kinematics take tan(Alpha) in, 0 to pi.
        double shear = std::fmod(0.5 * kPi + m.Alpha, kPi);
        if (shear < 0.0)
            shear += kPi;
        const double rise = std::atan2(std::fmax(way.rise, 0.0), way.forward);
        if (rise >= shear - kOnShearDirection)
            return SegmentFailure::PastShearDirection;
    }
    const double increment = RunSegmentIncrement(m, k);
    if (m.parallel && k >= 2) {
        const double first = m.EnteredSlipIncr();
        const bool inSense = first > 0.0 ? increment > 0.0 : first < 0.0 ? increment < 0.0 : true;
        if (!inSense)
            return SegmentFailure::AgainstSense;
    }
    if (!(std::abs(increment) <= kCanvasReach))
        return SegmentFailure::BeyondReach;
    return SegmentFailure::None;
}

SegmentVerdict FaultCannotSlip(const ModelState& m) {
    for (Integer k = 1; k <= m.nr; ++k)
        if (const SegmentFailure failure = SegmentCannotSlip(m, k); failure != SegmentFailure::None)
            return {failure, k};
    return {};
}

bool AngleAgreesWithVertices(const ModelState& m, Integer k) {
    const double dx = m.xyf(k + 1).x - m.xyf(k).x;
    const double dy = m.xyf(k + 1).y - m.xyf(k).y;
    const double length = std::hypot(dx, dy);
    if (!(length > kNoLength))
        return true;
    // The stored way, neg * (cos, sin) of the angle: vertex k + 1 must lie on its line, off it by no
    // more than rounding, and ahead along it.
    const double sense = static_cast<double>(m.neg);
    const double wx = sense * std::cos(m.ramp(k));
    const double wy = sense * std::sin(m.ramp(k));
    const double along = wx * dx + wy * dy;
    const double across = std::abs(wx * dy - wy * dx);
    const double slack = kNoLength * (1.0 + std::abs(m.xyf(k + 1).x) + std::abs(m.xyf(k + 1).y));
    if (across <= slack && along > 0.0)
        return true;
    // The angle runs another way than the vertices. That matters where they run a way a fault can slip:
    // a run would take the segment by them and carry its hanging wall along the angle. Vertices that
    // cannot slip so the run refuses, whatever the angle: among them those of a segment whose tip a run
    // turned back carried behind its foot, or behind the lower vertex of an open first segment, the
    // angle still running the way it ran.
    const SegmentWay vertices = {sense * dx / length, -dy / length};
    return ShapeFailure(vertices) != SegmentFailure::None;
}

Integer FacingOfFirstSegment(const ModelState& m) {
    const double dx = m.xyf(2).x - m.xyf(1).x;
    const double dy = m.xyf(2).y - m.xyf(1).y;
    if (std::hypot(dx, dy) > kNoLength) {
        // Facing right the segment runs (cos, sin) of its angle from vertex 1 to vertex 2.
        const double along = std::cos(m.ramp(1)) * dx + std::sin(m.ramp(1)) * dy;
        if (along != 0.0)
            return along > 0.0 ? 1 : -1;
    }
    // No length of its own: the facing in which its angle rises towards the tip (y down).
    const double sine = std::sin(m.ramp(1));
    if (std::abs(sine) > kLevel)
        return sine < 0.0 ? 1 : -1;
    return 0;
}

bool ChangesFolding(const ModelState& m, bool parallel, double alpha) {
    return parallel != m.parallel || (!parallel && alpha != m.Alpha);
}

double BendBaseIncrement(const ModelState& m, Integer k) {
    return k == 2 ? m.EnteredSlipIncr() : m.slipIncr(k - 1);
}

double SimilarKinkSlope(const ModelState& m) {
    return static_cast<double>(m.neg) * std::tan(kRightAngle - m.Alpha);
}

double DecollementKinkSlope(const ModelState& m) {
    const double neg = static_cast<double>(m.neg);
    return neg * std::tan((neg * m.ramp(2) + std::numbers::pi) * 0.5);
}

void FitNewestBend(ModelState& m) {
    const Integer k = m.nr;
    if (!m.parallel) {
        m.slopeKink(k - 1) = SimilarKinkSlope(m);
        m.slipIncr(k) = m.SimilarSlipIncr(k);
        return;
    }
    if (k == 2 && m.RampUp) {
        // From the decollement into the first ramp the kink line bisects the bend.
        m.slipIncr(2) = BendBaseIncrement(m, 2);
        m.slopeKink(1) = DecollementKinkSlope(m);
        return;
    }
    double phi = 0.0, ratio = 0.0;
    m.SolveKink(phi, ratio, true); // a bend no axial angle fits takes the solver's fallback, unwarned
    m.slipIncr(k) = BendBaseIncrement(m, k) * ratio;
    m.slopeKink(k - 1) = static_cast<double>(m.neg) * std::tan(phi);
}

SegmentVerdict RefitEveryBend(ModelState& m) {
    const Integer n = m.nr;
    // Each bend is fitted as it was when its segment was the newest one drawn.
    for (Integer k = 2; k <= n; ++k) {
        m.nr = k;
        FitNewestBend(m);
    }
    m.nr = n;
    return FaultCannotSlip(m);
}

double SimilarBendIncrement(const ModelState& m, Integer i) {
    const double den =
        std::cos(m.ramp(i)) - static_cast<double>(m.neg) * std::sin(m.ramp(i)) * std::tan(m.Alpha);
    const double incr = m.SimilarSlipIncr(i);
    if (!(std::abs(den) > kMinShearDenominator) || !std::isfinite(incr))
        return m.slipIncr(i);
    return incr;
}

void FitSimilarBends(ModelState& m) {
    const double slope = SimilarKinkSlope(m);
    for (Integer i = 2; i <= m.nr; ++i) {
        m.slopeKink(i - 1) = slope;
        m.e(i - 1) = m.xyf(i).y - m.slopeKink(i - 1) * m.xyf(i).x;
        m.slipIncr(i) = SimilarBendIncrement(m, i);
    }
}

void FitEveryBend(ModelState& m) {
    if (m.nr < 2)
        return;
    if (!m.parallel) {
        FitSimilarBends(m);
        return;
    }
    RefitEveryBend(m);
    for (Integer i = 2; i <= m.nr; ++i)
        m.e(i - 1) = m.xyf(i).y - m.slopeKink(i - 1) * m.xyf(i).x;
}

void FitBendsToFolding(ModelState& m, bool wasParallel) {
    // Parallel folding kept keeps its bends: the kink solver fitted them, and a run may since have
    // handed the slip on across them. Every other change fits every bend anew, where the inclined
    // shear's kink lines and increments would stay, or the kink solver's.
    if (m.parallel && wasParallel)
        return;
    FitEveryBend(m);
}

void EnterSlipIncrement(ModelState& m, double increment) {
    if (increment == m.EnteredSlipIncr())
        return;
    m.slipIncr(1) = increment;
    m.enteredSlipIncr = 0.0;
    m.derivedSlipIncr = 0.0;
    FitEveryBend(m);
}

bool IncrementsFollowBends(const ModelState& m) {
    // Under similar folding every run derives the increments from the entered one.
    if (!m.parallel)
        return true;
    const auto near = [](double a, double b) { return std::abs(a - b) <= kRatioRounding * std::abs(b); };
    for (Integer k = 2; k <= m.nr; ++k) {
        // The increment before the bend as the bend was fitted: segment 1's is the entered one. A
        // bend below that the slip has passed since handed segment k - 1 the increment before it and
        // took its kink line for its bisector: what segment k was fitted from is gone, and segment k
        // is not judged.
        if (k >= 3 && near(m.slopeKink(k - 2), m.BisectorKinkSlope(k - 1)))
            continue;
        const double base = k == 2 ? m.EnteredSlipIncr() : m.slipIncr(k - 1);
        if (base == 0.0)
            return false;
        const double ratio = m.slipIncr(k) / base;
        // The kink line's own ratio; or the increment carried on unchanged, as a bend the slip has
        // passed, the bend from a ramp-up's decollement and a bend no axial angle fits carry it.
        if (!(near(ratio, 1.0) || near(ratio, m.KinkLineSlipRatio(k))))
            return false;
    }
    return true;
}

bool RunReach::Beyond() const {
    return !(tip <= kCanvasReach && hangingWall <= kCanvasReach);
}

RunReach RunReachTowards(const ModelState& m, double total, double roundOff) {
    RunReach reach;
    const double n = RunIncrements(m, total, roundOff);
    if (n == 0.0)
        return reach;
    reach.tip = n * std::abs(TipStep(m));
    for (Integer k = 1; k <= m.nr; ++k) {
        const double travel = n * std::abs(RunSegmentIncrement(m, k));
        // A travel that is not a number counts as beyond every other.
        if (!(travel <= reach.hangingWall)) {
            reach.hangingWall = travel;
            reach.segment = k;
        }
    }
    return reach;
}

bool TipTravel::LeavesSegment() const {
    return back > room + kTipSlack;
}

TipTravel TipTravelTowards(const ModelState& m, double total, double roundOff) {
    TipTravel travel;
    if (m.nr < 2)
        return travel; // a single segment is open below
    const double step = TipStep(m);
    travel.room = m.SegmentLength(m.nr);
    if (!(step < 0.0))
        return travel;
    travel.back = -step * RunIncrements(m, total, roundOff);
    // The most increments back that keep the tip on the segment, and the total they reach.
    const double most = std::floor((travel.room + kTipSlack) / -step);
    travel.farthestTotal = m.displ + most * RunSlipIncr(m);
    return travel;
}

} // namespace ostrel
