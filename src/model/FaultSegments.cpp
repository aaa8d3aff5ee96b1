#include "model/FaultSegments.h"

#include <cmath>
#include <numbers>

namespace ostrel {

namespace {

// The sine of a segment's rise below which it lies level: a segment stored at a half turn has a sine
// of rounding error, of either sign, and a flat drawn or typed as 0 degrees a signed zero.
constexpr double kLevel = 1e-9;

} // namespace

double RunSegmentIncrement(const ModelState& m, Integer k) {
    // Under similar folding the run moves the hanging wall above a segment by the inclined shear of
    // the entered increment, whatever increment the segment holds.
    return m.parallel ? m.slipIncr(k) : m.SimilarSlipIncr(k);
}

SegmentFailure SegmentCannotSlip(const ModelState& m, Integer k) {
    // Each segment runs towards the tip along neg * (cos, sin) of its angle, y down: it rises where
    // that way points up the canvas.
    const double rise = -static_cast<double>(m.neg) * std::sin(m.ramp(k));
    if (rise < -kLevel)
        return SegmentFailure::FallsTowardsTip;
    const double increment = RunSegmentIncrement(m, k);
    const double first = m.slipIncr(1);
    if (!std::isfinite(increment))
        return SegmentFailure::AgainstSense;
    const bool inSense = first > 0.0 ? increment > 0.0 : first < 0.0 ? increment < 0.0 : true;
    return inSense ? SegmentFailure::None : SegmentFailure::AgainstSense;
}

SegmentVerdict FaultCannotSlip(const ModelState& m) {
    for (Integer k = 2; k <= m.nr; ++k)
        if (const SegmentFailure failure = SegmentCannotSlip(m, k); failure != SegmentFailure::None)
            return {failure, k};
    return {};
}

void FitNewestBend(ModelState& m) {
    const Integer k = m.nr;
    const double neg = static_cast<double>(m.neg);
    if (!m.parallel) {
        m.slopeKink(k - 1) = neg * std::tan(kRightAngle - m.Alpha);
        m.slipIncr(k) = m.SimilarSlipIncr(k);
        return;
    }
    if (k == 2 && m.RampUp) {
        // From the decollement into the first ramp the kink line bisects the bend.
        m.slipIncr(2) = m.slipIncr(1);
        m.slopeKink(1) = neg * std::tan((neg * m.ramp(2) + std::numbers::pi) * 0.5);
        return;
    }
    double phi = 0.0, ratio = 0.0;
    m.SolveKink(phi, ratio, true); // a bend no axial angle fits takes the solver's fallback, unwarned
    m.slipIncr(k) = m.slipIncr(k - 1) * ratio;
    m.slopeKink(k - 1) = neg * std::tan(phi);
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

double ShearDirectionRise(const ModelState& m) {
    // The inclined shear carries a segment rising theta in the fault's sense by a step of the sign of
    // cos(theta - Alpha) / cos(Alpha), which changes sign where the segment turns past the shear
    // direction, 90 degrees on from Alpha; a level segment always slips in the sense.
    const double rise = std::fmod(90.0 + m.Alpha * kDegPerRad, 180.0);
    return rise < 0.0 ? rise + 180.0 : rise;
}

} // namespace ostrel
