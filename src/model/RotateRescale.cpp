#include "model/ModelState.h"

#include <cmath>
#include <vector>

namespace ostrel {

namespace {

// Calls f on every stored point that moves with the section as a whole: the fault, the model
// beds, the ad hoc beds (while there are any), the strain markers, the particle paths, the old
// faults (all 500 points of each) and the growth surface.
template <class F> void ForEachSectionPoint(ModelState& m, F f) {
    for (Integer i = 1; i <= m.nr + 1; ++i)
        f(m.xyf(i));
    for (Integer i = 1; i <= m.nbeds; ++i)
        for (Integer k = 1; k <= m.bed(i).nVert; ++k)
            f(m.beds(i, k));
    if (m.dbeds)
        for (Integer i = 1; i <= m.nDbeds; ++i)
            for (Integer k = 1; k <= m.dBed(i).nVert; ++k)
                f(m.defBeds(i, k));
    for (Integer n = 1; n <= m.n_ellipse; ++n)
        for (Integer k = 1; k <= m.ptperEllps; ++k)
            f(m.ellipse(n, k));
    for (Integer p = 1; p <= m.nPP; ++p)
        for (Integer s = 1; s <= m.nPPsteps(p); ++s)
            f(m.PP(p, s));
    for (Integer j = 1; j <= m.nfaults; ++j)
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            f(m.oldFaults(j, k));
    for (Integer k = 1; k <= m.nSurfVert; ++k)
        f(m.surface(k));
}

// Fits a straight line to every model bed and stores its dip and intercept. A bed whose fit gives
// no finite dip or intercept (all vertices on one x, a single vertex) keeps the values it had.
void RefitBeds(ModelState& m) {
    for (Integer i = 1; i <= m.nbeds; ++i) {
        double intercept = 0.0, slope = 0.0;
        m.FitBedLine(i, intercept, slope);
        const double dip = std::atan(slope);
        if (std::isfinite(dip) && std::isfinite(intercept)) {
            m.bed(i).dip = dip;
            m.bed(i).intercept = intercept;
        }
    }
}

} // namespace

void ModelState::RotateModel(double angle, double x, double y) {
    const double a = angle / kDegPerRad;
    double rot[3][3] = {};
    rot[1][1] = std::cos(-a);
    rot[1][2] = std::cos(kRightAngle + a);
    rot[2][1] = std::cos(kRightAngle - a);
    rot[2][2] = std::cos(-a);

    // Remember which segments have no length: their direction cannot be read from their vertices.
    std::vector<bool> noLength(static_cast<std::size_t>(nr) + 1, false);
    for (Integer i = 1; i <= nr; ++i)
        noLength[static_cast<std::size_t>(i)] = xyf(i + 1) == xyf(i);

    ForEachSectionPoint(*this, [&](Vertex& p) {
        const double px = p.x - x;
        const double py = p.y - y;
        const double qx = rot[1][1] * px + rot[1][2] * py;
        const double qy = rot[2][1] * px + rot[2][2] * py;
        p.x = qx + x;
        p.y = qy + y;
    });

    // Each segment keeps the way it runs from its lower end towards the tip, also when the turn
    // takes it past the vertical: its tip goes on up the fault, and its footwall stays its footwall.
    for (Integer i = 1; i <= nr; ++i) {
        const double dx = xyf(i + 1).x - xyf(i).x;
        const double dy = xyf(i + 1).y - xyf(i).y;
        if (noLength[static_cast<std::size_t>(i)]) {
            // A segment of no length (a ramp or a new segment not yet grown) turns its stored angle.
            if (a != 0.0) {
                const double turned = ramp(i) + a;
                const double sense = static_cast<double>(neg);
                rampSlope(i) = std::tan(turned);
                ramp(i) = DirectedRampAngle(std::atan(rampSlope(i)), sense * std::cos(turned),
                                            sense * std::sin(turned), neg);
            }
        } else if (dx == 0.0) {
            rampSlope(i) = kVerticalSlope;
            ramp(i) = DirectedRampAngle(-kRightAngle, dx, dy, neg);
        } else {
            rampSlope(i) = dy / dx;
            ramp(i) = DirectedRampAngle(std::atan(rampSlope(i)), dx, dy, neg);
        }
        if (nr > 1 && i < nr)
            slopeKink(i) = std::tan(std::atan(slopeKink(i)) + a);
    }

    SetTSBoundaries();
    CalcIntercepts(true);
    if (dbeds)
        RefitBeds(*this);
}

bool ModelState::ReScaleModel(double oldScale, Integer oldOriginX, Integer oldOriginY) {
    const double S = scale;
    if (!(std::isfinite(S) && S > 0.0 && std::isfinite(oldScale) && oldScale > 0.0))
        return false;
    const double f = oldScale / S;

    prop *= f;
    displ *= f;
    Slip *= f;
    firstSlip *= f;
    radius *= f;
    // Scaled alike, slipIncr(1) still holds the increment derived from the entered one.
    enteredSlipIncr *= f;
    derivedSlipIncr *= f;
    for (Integer i = 1; i <= nr; ++i) {
        slipIncr(i) *= f;
        rampDispl(i) *= f;
        // The open length of a segment still growing at the tip stays a mark, not a length.
        if (ramplength(i) < kOpenSegmentLength)
            ramplength(i) *= f;
    }

    const double X0 = static_cast<double>(oldOriginX);
    const double Y0 = static_cast<double>(oldOriginY);
    ForEachSectionPoint(*this, [&](Vertex& p) {
        p.x = (p.x - X0) * f + OriginX;
        p.y = (p.y - Y0) * f + OriginY;
    });

    CalcIntercepts(true);
    if (dbeds)
        RefitBeds(*this);
    return true;
}

} // namespace ostrel
