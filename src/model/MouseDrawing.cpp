#include "model/MouseDrawing.h"

#include <cmath>
#include <numbers>

namespace ostrel {

// ---- the multi-bend fault ---------------------------------------------------------------------

namespace {

// The sine of a segment's rise below which it lies level: a segment stored at a half turn has a sine
// of rounding error, of either sign.
constexpr double kLevel = 1e-9;

} // namespace

DrawingStep FaultDrawing::Press(Vertex D) {
    // The vertex of a new segment would have no room for the closing click after it.
    if (m.nr >= kMaxDrawnSegments) {
        Finish();
        return DrawingStep::Finished;
    }
    m.nr += 1;
    if (FirstGesture())
        return DrawingStep::Going; // its vertices are placed by the release
    m.xyf(m.nr + 1) = D;
    m.SetTSBoundaries();
    return DrawingStep::Going;
}

void FaultDrawing::Drag(Vertex D, Vertex P) {
    // Level with the press point or plumb above it, the vertex stays where it is.
    if (P.x != D.x && P.y != D.y)
        SegmentUpdate(P);
}

void FaultDrawing::SegmentUpdate(Vertex P) {
    const Integer k = m.nr;
    Array1<Vertex>& v = m.xyf;
    v(k + 1) = P;
    // The first gesture's segment rises from the fault's lower end, and the fault's sense follows
    // its slope. Every later segment runs the way it was drawn, also straight up or up and back, as
    // the same segment typed would.
    const double dx = v(k + 1).x - v(k).x;
    const double dy = v(k + 1).y - v(k).y;
    if (dx != 0.0) {
        const double line = std::atan((v(k).y - v(k + 1).y) / (v(k).x - v(k + 1).x));
        m.ramp(k) = FirstGesture() ? line : ModelState::DirectedRampAngle(line, dx, dy, m.neg);
        m.rampSlope(k) = std::tan(line);
    } else {
        m.ramp(k) = FirstGesture() ? kRightAngle : ModelState::DirectedRampAngle(kRightAngle, dx, dy, m.neg);
        m.rampSlope(k) = kVerticalSlope;
    }
    m.ramplength(k) = k == 1 ? kDrawnOpenSegmentLength : m.SegmentLength(k);

    if (k >= 2)
        FitNewestBend(m);
    m.CalcIntercepts(true);
    m.SetTSBoundaries();
}

DrawingStep FaultDrawing::Release(Vertex D, Vertex P) {
    const Integer k = m.nr;
    Array1<Vertex>& v = m.xyf;
    if (FirstGesture() && P == D) {
        // No direction for the first segment, with or without a decollement before it: the
        // gesture is forgotten and the next one is the first again.
        m.nr -= 1;
        return DrawingStep::Going;
    }
    // What the first gesture after a decollement sets anew, to be given back should it be refused.
    const Vertex lower = v(1), bend = v(2);
    const Integer facing = m.neg;
    if (!m.RampUp && k == 1) {
        v(2) = P;
        m.ramp(1) = std::atan((D.y - v(2).y) / (D.x - v(2).x));
        m.neg = m.ramp(1) > 0.0 ? -1 : 1;
        m.SetFirstPt();
    } else if (m.RampUp && k == 2) {
        v(2) = D;
        v(3) = P;
        m.ramp(2) = std::atan((v(3).y - v(2).y) / (v(3).x - v(2).x));
        m.neg = m.ramp(2) > 0.0 ? -1 : 1;
        m.SetFirstPt();
    }
    SegmentUpdate(P);

    // Strictly within 2 units on both axes: the click was made on the last vertex.
    if (std::abs(v(k).x - v(k + 1).x) < 2.0 && std::abs(v(k).y - v(k + 1).y) < 2.0) {
        m.nr -= 1; // the zero-length segment of the closing click
        Finish();
        return DrawingStep::Finished;
    }
    // Beyond a bend, a segment that would slip against the fault's sense is not laid: the fault
    // ends at the segment before, whose end the next press goes on from.
    if (k >= 2 && !NewestSegmentSlipsInSense(m)) {
        m.nr -= 1;
        v(1) = lower;
        v(2) = bend;
        m.neg = facing;
        m.CalcIntercepts(true);
        m.SetTSBoundaries();
        return DrawingStep::Refused;
    }
    return DrawingStep::Going;
}

void FaultDrawing::Finish() {
    m.SetTSBoundaries();
    m.CalcIntercepts(false);
    saved.Save(m);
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

bool NewestSegmentSlipsInSense(const ModelState& m) {
    const Integer k = m.nr;
    // Each segment runs towards the tip along neg * (cos, sin) of its angle, y down. One that turns
    // more than a right angle from the segment before it and does not rise turns the fault back on
    // itself: the hanging wall that came up the segment before could only go back down the way it
    // came. Whatever increment its bend was given, a run of it leaves the hanging wall where it was,
    // moves the beds ahead of the tip instead and sends the tip back through the footwall. Turned up
    // and back, a segment carries the hanging wall on upwards, as the same segment typed does.
    if (k >= 2) {
        const double rise = -static_cast<double>(m.neg) * std::sin(m.ramp(k));
        if (std::cos(m.ramp(k) - m.ramp(k - 1)) < 0.0 && !(rise > kLevel))
            return false;
    }
    const double increment = m.slipIncr(k);
    const double first = m.slipIncr(1);
    if (!std::isfinite(increment))
        return false;
    return first > 0.0 ? increment > 0.0 : first < 0.0 ? increment < 0.0 : true;
}

DrawnFaultRefit RefitDrawnFault(ModelState& m) {
    using Failure = DrawnFaultRefit::Failure;
    const Integer n = m.nr;
    DrawnFaultRefit refit;
    // Each bend is fitted as it was when its segment was the newest one drawn.
    for (Integer k = 2; k <= n && refit.failure == Failure::None; ++k) {
        m.nr = k;
        FitNewestBend(m);
        if (!NewestSegmentSlipsInSense(m))
            refit = {Failure::WrongWay, k};
    }
    m.nr = n;
    return refit;
}

// ---- the ad hoc bed ---------------------------------------------------------------------------

void BedDigitizing::Press(Vertex D, bool gap) {
    Integer& n = nTempVert;
    if (n == 0) {
        n = 1;
        tempVert(1) = D;
    }
    n += 1;
    tempVert(n) = D;
    if (gap) {
        ngap += 1;
        if (ngap > gapIndex.ub())
            gapIndex.Redim(2 * gapIndex.ub());
        gapIndex(ngap) = n;
    }
}

void BedDigitizing::Drag(Vertex P) {
    tempVert(nTempVert) = P;
}

DrawingStep BedDigitizing::Release(Vertex R) {
    Integer& n = nTempVert;
    tempVert(n) = R;
    bool finished = false;
    // Within 2 units on each axis, bounds included: the click was made on the last vertex.
    if (n >= 3 && std::abs(tempVert(n).x - tempVert(n - 1).x) <= 2.0 &&
        std::abs(tempVert(n).y - tempVert(n - 1).y) <= 2.0) {
        n -= 1;
        finished = true;
    } else if (n >= tempVert.ub()) {
        finished = true; // the buffer is full: the bed ends at this vertex
    }
    Resample();
    return finished ? DrawingStep::Finished : DrawingStep::Going;
}

void BedDigitizing::DoubleClick() {
    nTempVert -= 1;
    Resample();
}

} // namespace ostrel
