#include "model/MouseDrawing.h"

#include <cmath>

namespace ostrel {

// ---- the multi-bend fault ---------------------------------------------------------------------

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
    refused = {};
    const bool firstGesture = FirstGesture();
    if (firstGesture && P == D) {
        // No direction for the first segment. After a decollement the click ends it, and the fault
        // is the decollement alone, which the sense chosen for the model faces; without one the
        // gesture is forgotten and the next one is the first again.
        m.nr -= 1;
        if (!m.RampUp)
            return DrawingStep::Going;
        v(2) = D;
        m.SetFirstPt();
        m.rampSlope(1) = ModelState::RampSlopeOf(m.ramp(1));
        m.ramplength(1) = kDrawnOpenSegmentLength;
        m.CalcIntercepts(true);
        Finish();
        return DrawingStep::Finished;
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
    // A segment that cannot slip with the fault is not laid: the fault ends at the segment before,
    // whose end the next press goes on from; a first gesture refused is forgotten, and the next one
    // is the first again. The first gesture after a decollement also sets the facing the decollement
    // takes, and so is judged with it.
    SegmentVerdict verdict{SegmentCannotSlip(m, k), k};
    if (const SegmentFailure decollement =
            firstGesture && m.RampUp ? SegmentCannotSlip(m, 1) : SegmentFailure::None;
        decollement != SegmentFailure::None)
        verdict = {decollement, 1};
    if (!verdict.Sound()) {
        refused = verdict;
        m.nr -= 1;
        v(1) = lower;
        v(2) = bend;
        m.neg = facing;
        if (!firstGesture) {
            m.CalcIntercepts(true);
            m.SetTSBoundaries();
        }
        return DrawingStep::Refused;
    }
    return DrawingStep::Going;
}

void FaultDrawing::Finish() {
    m.SetTSBoundaries();
    m.CalcIntercepts(false);
    saved.Save(m);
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
