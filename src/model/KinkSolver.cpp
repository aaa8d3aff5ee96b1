// Axial angle and slip ratio of a fault bend under parallel folding, and the hand-over of slip from
// one segment to the next once the hanging wall has travelled the whole length of a segment.

#include "model/ModelState.h"
#include "model/Platform.h"

#include <cmath>

namespace ostrel {

namespace {

// Largest mismatch between the bend and the bend implied by an axial angle that still counts.
constexpr double kBendTolerance = 0.05235987755981373;
// The axial angle chosen when none fits the bend: 89 degrees.
constexpr double kFallbackAxialAngle = -1.553343034274474;

} // namespace

bool ModelState::SolveKink(double& angle, double& ratio, bool drawingMBfault) {
    // Signed change of dip at the bend, and the angle between the lower segment and the top bed,
    // both seen in the fault's sense: a fault verging left under mirrored beds is the mirror image
    // of one verging right, and must find the same axial angle.
    const double sense = static_cast<double>(neg);
    const double topDip = bed(nbeds).dip * sense;
    const double thetaS = (ramp(nr) - ramp(nr - 1)) * sense;
    double phi = ramp(nr - 1) * sense - topDip;
    if (thetaS > 0.0)
        phi = -phi;
    const double theta = std::abs(thetaS);

    angle = -1.0;
    ratio = 1.0;
    double best = 500.0;
    double previous = -1.0;
    bool stopped = false;
    // Walk the axial angle down from 89 degrees; the first candidate that is no closer than the one
    // before it ends the search, and the one before it is taken.
    for (int k = 89; k >= 1; --k) {
        const double g = k / kDegPerRad;
        const double w = std::sin(2.0 * g - phi) - std::sin(phi);
        const double beta = std::atan(-std::sin(g - phi) * w / (std::cos(g - phi) * w - std::sin(g)));
        const double diff = std::abs(beta - theta);
        if (diff < kBendTolerance && (thetaS <= 0.0 || g > -ramp(2) * sense)) {
            if (diff < best) {
                best = diff;
                previous = g;
            } else {
                angle = previous;
                stopped = true;
                break;
            }
        }
    }
    // Candidates that kept improving down to 1 degree: the closest of them is the answer.
    if (best < 500.0 && !stopped)
        angle = previous;
    // An axial angle that makes the slip ratio non-positive (the spurious shallow candidates of a
    // steep ramp-to-flat bend) is no solution either.
    if (best < 500.0)
        ratio = std::sin(angle - phi) / std::sin(angle + theta - phi);
    const bool solved = best < 500.0 && std::isfinite(ratio) && ratio > 0.0;

    if (!solved) {
        angle = kFallbackAxialAngle;
        ratio = 1.0;
        if (!drawingMBfault)
            Platform().MsgBox(
                "Warning: Ramp entered is impossible given the previous ramp. Zoraredo has chosen "
                "a value, but area will not be preserved! Choose 'Undo' from the Edit Menu to go "
                "back.");
    } else if (thetaS > 0.0) {
        angle = -angle;
    }
    // Back from the fault's sense: the caller's slope tan(angle) * neg mirrors with the section.
    angle = topDip + angle;
    return solved;
}

void ModelState::AdjustSlipIncr() {
    if (!parallel)
        return;
    const double sense = static_cast<double>(neg);
    for (Integer i = 2; i <= nr; ++i) {
        if (displ - rampDispl(i - 1) >= ramplength(i - 1)) {
            slipIncr(i) = slipIncr(i - 1);
            slopeKink(i - 1) = std::tan((ramp(i) * sense + ramp(i - 1) * sense + kPi) * 0.5) * sense;
            e(i - 1) = xyf(i).y - slopeKink(i - 1) * xyf(i).x;
        }
    }
}

double ModelState::EnteredSlipIncr() const {
    const double s = slipIncr(1);
    // The run's derived increment, or that increment reversed (Modify and New Model reverse it),
    // stands for the entered one; any other value has been entered since.
    if (derivedSlipIncr != 0.0) {
        if (s == derivedSlipIncr)
            return enteredSlipIncr;
        if (s == -derivedSlipIncr)
            return -enteredSlipIncr;
    }
    return s;
}

double ModelState::SimilarSlipIncr(Integer seg) const {
    // The step of the inclined shear above a segment is slipIncr(1) * neg / (1 - tan(ramp) * neg *
    // tan(Alpha)) across; the slip along the segment that matches it carries the same sense.
    const double r = ramp(seg);
    return EnteredSlipIncr() / (std::cos(r) - static_cast<double>(neg) * std::sin(r) * std::tan(Alpha));
}

double ModelState::SegmentLength(Integer i) const {
    return std::hypot(xyf(i + 1).x - xyf(i).x, xyf(i + 1).y - xyf(i).y);
}

void ModelState::CloseInnerSegments() {
    for (Integer i = 1; i < nr; ++i)
        if (!(ramplength(i) < kOpenSegmentLength))
            ramplength(i) = SegmentLength(i);
}

} // namespace ostrel
