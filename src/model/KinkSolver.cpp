// Axial angle and slip ratio of a fault bend under parallel folding, and the hand-over of slip from
// one segment to the next once the hanging wall has travelled the whole length of a segment.

#include "model/ModelState.h"
#include "model/Platform.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

// Largest mismatch between the bend and the bend implied by an axial angle that still counts.
constexpr double kBendTolerance = 0.05235987755981373;
// The axial angle chosen when none fits the bend: 89 degrees.
constexpr double kFallbackAxialAngle = -1.553343034274474;
// An axis that rises within this angle (radians) of the segment beyond the bend lies along the
// fault rather than above it, and the slip ratio it gives is a quotient of rounding errors.
constexpr double kAlongTheFault = 1e-9;
// A slip ratio below this is zero but for rounding: the axis lies along the line of the segment
// before the bend, which the hanging wall never crosses.
constexpr double kNoSlipPassed = 1e-9;

// The slip ratio of a bend that turns the fault by theta (radians, in the fault's sense, its size),
// carried across an axial line at g from the top bed, the segment before the bend lying at phi from
// it: the hanging wall's slip beyond the bend over its slip before it, the parallel-folding relation
// of a kink band.
double BendSlipRatio(double g, double phi, double theta) {
    return std::sin(g - phi) / std::sin(g + theta - phi);
}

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

    // The axial angle g is measured from the top bed; the axis must rise above the segment being
    // added (segment nr), or it would lie in the footwall. Where the bend flattens the fault the
    // axis leans forward and rises at g less the bed's dip, so g must exceed the segment's rise plus
    // that dip; where it steepens the axis leans back from the bed, and its upward half must stay
    // clear of the segment ahead (under level beds and beds that dip towards the hinterland this
    // never refuses a candidate). Segment 2, the ramp the hanging wall climbs first, is held to the
    // same test: the point mover sorts a hanging-wall point by the side of each whole kink line at
    // the point's height, and a line through the newest bend that leans forward yet rises less
    // steeply than segment 2 would, followed downwards, cross to the hanging-wall side of that
    // ramp's line and could claim points behind the ramp for the newest segment. So a steep second
    // segment refuses the gentle axes of a later flattening bend (the fallback and its warning
    // follow when no other fits), where a gentle one accepts them; on a fault of two segments both
    // tests are one.
    const double newRise = -ramp(nr) * sense;
    const double secondRise = -ramp(2) * sense;
    const double steepest = topDip + std::max(newRise, secondRise) + kAlongTheFault;
    const double leanLimit = kPi - std::max(newRise, secondRise) - topDip - kAlongTheFault;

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
        const bool aboveSegment = thetaS > 0.0 ? g > steepest : g < leanLimit;
        if (diff < kBendTolerance && aboveSegment) {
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
    // Candidates that kept improving down to 1 degree: the closest of them is the answer. (A bend
    // with a single fitting candidate ends so: a segment added at the angle of the one before, a
    // flat into a vertical ramp.)
    if (best < 500.0 && !stopped)
        angle = previous;
    // An axial angle that makes the slip ratio non-positive (the spurious shallow candidates of a
    // steep ramp-to-flat bend), or zero but for rounding, is no solution either.
    if (best < 500.0)
        ratio = BendSlipRatio(angle, phi, theta);
    const bool solved = best < 500.0 && std::isfinite(ratio) && ratio > kNoSlipPassed;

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

double ModelState::BisectorKinkSlope(Integer k) const {
    const double sense = static_cast<double>(neg);
    return std::tan((ramp(k) * sense + ramp(k - 1) * sense + kPi) * 0.5) * sense;
}

void ModelState::AdjustSlipIncr() {
    if (!parallel)
        return;
    for (Integer i = 2; i <= nr; ++i) {
        if (displ - rampDispl(i - 1) >= ramplength(i - 1)) {
            slipIncr(i) = slipIncr(i - 1);
            slopeKink(i - 1) = BisectorKinkSlope(i);
            e(i - 1) = xyf(i).y - slopeKink(i - 1) * xyf(i).x;
        }
    }
}

double ModelState::KinkLineSlipRatio(Integer k) const {
    // SolveKink leaves the axial line at the top bed's dip plus or minus its angle g from that bed, and
    // the ratio takes g less the angle phi of the segment before the bend from the same bed: the
    // bed's dip drops out, so the kink line and the segment before the bend alone give the ratio. The
    // line's angle is known only up to a half turn, which turns both sines of the ratio alike.
    const double sense = static_cast<double>(neg);
    const double thetaS = (ramp(k) - ramp(k - 1)) * sense;
    const double axial = std::atan(slopeKink(k - 1) * sense);
    const double psi = thetaS > 0.0 ? ramp(k - 1) * sense - axial : axial - ramp(k - 1) * sense;
    return BendSlipRatio(psi, 0.0, std::abs(thetaS));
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
