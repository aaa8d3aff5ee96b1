#pragma once
// Multi-bend faults laid into the default model as the mouse draws them: vertices placed one after
// the other, each segment's angle from its two vertices, the first segment open, and each bend's kink
// line and slip increment by the rule of the folding mode.

#include "model/ModelState.h"

#include <cmath>
#include <initializer_list>

namespace ostrel::faults {

// Kink lines and slip increments of bends 1..nr-1, each solved when its segment was the newest:
// under similar folding the inclined-shear axis and increment, under parallel folding the kink
// solver's axial angle and slip ratio.
inline void SolveBendsAsDrawn(ModelState& m) {
    const Integer n = m.nr;
    const double sense = static_cast<double>(m.neg);
    for (Integer k = 2; k <= n; ++k) {
        m.nr = k;
        if (m.parallel) {
            double angle = 0.0, ratio = 0.0;
            m.SolveKink(angle, ratio, true);
            m.slipIncr(k) = m.slipIncr(k - 1) * ratio;
            m.slopeKink(k - 1) = sense * std::tan(angle);
        } else {
            m.slopeKink(k - 1) = sense * std::tan(kRightAngle - m.Alpha);
            m.slipIncr(k) = m.SimilarSlipIncr(k);
        }
    }
    m.nr = n;
    m.SetTSBoundaries();
    m.CalcIntercepts(true);
}

// The fault through the given vertices (the last one the tip), verging the way the tip lies from the
// first vertex.
inline void DrawFault(ModelState& m, std::initializer_list<Vertex> points) {
    m.nr = static_cast<Integer>(points.size()) - 1;
    Integer i = 0;
    for (const Vertex& p : points)
        m.xyf(++i) = p;
    m.neg = m.xyf(m.nr + 1).x > m.xyf(1).x ? 1 : -1;
    for (Integer k = 1; k <= m.nr; ++k) {
        const Vertex a = m.xyf(k), b = m.xyf(k + 1);
        m.ramp(k) = std::atan((a.y - b.y) / (a.x - b.x));
        m.rampSlope(k) = std::tan(m.ramp(k));
        m.ramplength(k) = k == 1 ? 99999999999.99 : m.SegmentLength(k);
        m.rampDispl(k) = 0.0;
    }
    SolveBendsAsDrawn(m);
}

// Re-lays the default beds at the given entered dip (positive rises to the right).
inline void DipBeds(ModelState& m, double enteredDeg) {
    for (Integer i = 1; i <= m.nbeds; ++i)
        m.bed(i).dip = -enteredDeg / kDegPerRad;
    m.nbedsOld = 0;
    m.Loadbeds(m.LeftEdge);
}

} // namespace ostrel::faults
