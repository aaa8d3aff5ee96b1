#pragma once
// The one rule for the segments of a fault, however the fault was made (typed, bent by Modify, drawn
// with the mouse, read from a file, turned by a rotation, re-folded in the palette): each segment
// judged as a run started now would carry it, from its own vertices, the fault's facing and the
// folding in force; the fitting of the bends (each bend's kink line and the slip increment of the
// segment beyond it, from the entered increment and the folding); and how far a run may carry the tip
// back along its segment.

#include "model/ModelState.h"

#include <limits>

namespace ostrel {

// Why a segment cannot slip with the fault.
enum class SegmentFailure {
    None,
    // It falls towards the tip: the hanging wall that came up the segments before could only go
    // down again, and the run's tests of the footwall and the hanging wall, which sort a point by
    // the segments at its height, no longer hold.
    FallsTowardsTip,
    // It runs back over the fault further than it rises (more than kMostTurnedBack from the level
    // ahead). The run takes the side of a segment running back that lies under it for its hanging
    // wall: a wedge between the segment and the level of its foot that thins to nothing as the
    // segment turns level, while the section the fault carried up is left standing as footwall.
    TurnsBack,
    // Similar folding: it rises at least as steeply as the shear direction. On the direction the
    // inclined shear gives it no finite slip; beyond it the slip runs against the fault's sense, and
    // the kink line at its bend, which follows the direction, lies along or across the segment.
    PastShearDirection,
    // Parallel folding: its slip increment is not of the sign of the entered increment, whose sign
    // is the sense of the fault's slip: it would carry its hanging wall back while the rest goes on
    // and tear the section at its bend.
    AgainstSense,
    // Its slip in one increment of a run is no finite number within kCanvasReach, the most a slip
    // increment may be: one increment would carry its hanging wall beyond every section.
    BeyondReach,
};

// The first segment of a fault that cannot slip, and why; segment 0 when every one can.
struct SegmentVerdict {
    SegmentFailure failure = SegmentFailure::None;
    Integer segment = 0;
    bool Sound() const { return failure == SegmentFailure::None; }
    bool operator==(const SegmentVerdict&) const = default;
};

// The most a segment may turn back, in degrees from the level ahead in the fault's sense: it rises at
// least as steeply as it runs back.
inline constexpr double kMostTurnedBack = 135.0;

// The way segment k runs towards the tip, in the fault's sense, as a unit vector: forward the share
// that runs on towards the tip (below 0 for a segment that runs back), rise the share that rises. A
// segment beyond a bend runs from its vertex k to its vertex k + 1; the first segment, which is open
// below, and a segment of no length yet run along their stored angle, the way the run carries the
// tip along it (neg * (cos, sin) of it, y down).
struct SegmentWay {
    double forward = 1.0;
    double rise = 0.0;
};
SegmentWay WayOf(const ModelState& m, Integer k);

// The slip per increment of segment k in a run started now: the first segment slips the entered
// increment (RunSlipIncr), but alone under similar folding the inclined shear's; each later one its
// own increment under parallel folding, the inclined shear's under similar folding.
double RunSegmentIncrement(const ModelState& m, Integer k);

// Whether segment k (1..nr) can slip with the fault as a run started now slips it, by its way
// (WayOf): it lies level or rises towards the tip, onward or straight up or back no further than
// kMostTurnedBack; under similar folding it rises less steeply than the shear direction; under
// parallel folding its increment has the sign of the entered one; and in one increment of the run it
// slips a finite distance within kCanvasReach.
SegmentFailure SegmentCannotSlip(const ModelState& m, Integer k);

// The fault standing, as a run started now would slip it: the first of its segments that cannot.
SegmentVerdict FaultCannotSlip(const ModelState& m);

// Whether the stored angle of segment k (1..nr) may stand with its vertices, the fault's facing
// included: vertex k + 1 lies on the segment's line, ahead along it; or, where it does not, the
// vertices themselves run a way no fault can slip (falling, or turned back too far), which the run
// refuses whatever the angle. A run turned back leaves such a segment where it carries the tip behind
// the foot of its segment, or behind the lower vertex of an open first segment. A segment of no length
// has no way of its own and agrees. Every fault the program makes agrees: drawing, Modify, a run, a
// rotation and a rescaling keep the two together.
bool AngleAgreesWithVertices(const ModelState& m, Integer k);

// The facing (1 right, -1 left) in which the first segment runs from its vertex 1 to its vertex 2 the
// way its angle says; for a segment of no length, the facing in which its angle rises towards the
// tip; 0 when neither tells (a level segment of no length).
Integer FacingOfFirstSegment(const ModelState& m);

// Whether choosing parallel folding (or similar folding at the shear angle alpha, radians) changes
// the folding the fault's bends are fitted to: parallel for similar folding or back, or similar
// folding at another shear angle. The shear angle of parallel folding plays no part.
bool ChangesFolding(const ModelState& m, bool parallel, double alpha);

// The increment of the segment before bend k - 1, which the slip ratio of the bend carries onto
// segment k under parallel folding: the entered increment for the first segment (whatever a run
// under similar folding left in slipIncr(1)), else slipIncr(k - 1).
double BendBaseIncrement(const ModelState& m, Integer k);

// The slope of a kink line under similar folding: along the shear direction, at Alpha from the
// vertical, leaning as the fault faces.
double SimilarKinkSlope(const ModelState& m);
// The slope of the kink line from a ramp-up's decollement into its first ramp (segment 2) under
// parallel folding: the bisector of the bend.
double DecollementKinkSlope(const ModelState& m);

// The kink line of the bend between segments nr - 1 and nr, and segment nr's slip increment, from
// the entered increment under the model's folding: under similar folding the inclined-shear axis;
// under parallel folding the bisector from a ramp-up's decollement into its first ramp, else the
// kink solver's axial angle and slip ratio, without its warning (where no axial angle fits the bend,
// its fallback stands). The intercepts are the caller's to recompute.
void FitNewestBend(ModelState& m);

// Every bend fitted anew, bend by bend from the lowest, as drawing the same vertices under the
// model's folding fits them, and the fault then judged (FaultCannotSlip). The intercepts are the
// caller's to recompute.
SegmentVerdict RefitEveryBend(ModelState& m);

// Every bend fitted anew to the folding in force: under parallel folding every bend as drawing it now
// would fit it (RefitEveryBend), under similar folding every kink line along the shear direction and
// every increment the inclined shear's (SimilarBendIncrement), each kink line's intercept through its
// bend. A fault of one segment has no bend and keeps everything.
void FitEveryBend(ModelState& m);
// Every bend fitted to the folding in force after it changed (from parallel folding when
// wasParallel, or from similar folding at another shear angle), by FitEveryBend; parallel folding
// kept keeps its bends.
void FitBendsToFolding(ModelState& m, bool wasParallel);

// The slip increment the user enters (the palette's "Slip increment:"), taken as the run will carry
// it: segment 1 slips it, and every later segment what its bend makes of it, every bend fitted anew
// (FitEveryBend) as though the fault had been built with it. The increment the model holds as its
// entered one (ModelState::EnteredSlipIncr) changes nothing.
void EnterSlipIncrement(ModelState& m, double increment);

// Whether the slip increments of the fault's later segments follow from the entered one through its
// bends as the program fits them under parallel folding: across each bend either the slip ratio its
// kink line stands for (ModelState::KinkLineSlipRatio) or the increment carried on unchanged (a bend
// the slip has passed, the bend from a ramp-up's decollement, a bend no axial angle fitted). A segment
// above a bend the slip has passed was fitted from an increment that bend has since handed on, and is
// not judged. Under similar folding every run derives the increments from the entered one, and any
// stored ones follow.
bool IncrementsFollowBends(const ModelState& m);
// Every bend under similar folding: the kink line along the shear direction through the bend, and
// the inclined shear's increment of the segment beyond it.
void FitSimilarBends(ModelState& m);
// The slip increment of segment i under similar folding, from the entered increment (see
// ModelState::SimilarSlipIncr). A segment that runs along the shear direction gives no finite
// increment; then it keeps the one it had.
double SimilarBendIncrement(const ModelState& m, Integer i);

// The rise, in degrees above the level in the fault's sense, of the shear direction of similar folding
// at the model's Alpha, in [0, 180): a segment that rises less steeply slips in the sense of the fault,
// one that rises more steeply slips against it.
double ShearDirectionRise(const ModelState& m);

// How far a run from the accumulated slip towards total carries what it moves farthest: the tip
// along its segment (the increments the run takes, times the slip per increment of the tip's segment,
// times P/S), and the hanging wall above the segment that slips most in one increment (the
// increments times that slip). A run that carries either beyond kCanvasReach carries the model beyond
// every section.
struct RunReach {
    double tip = 0.0;
    double hangingWall = 0.0;
    Integer segment = 0; // the segment above which the hanging wall goes farthest
    bool Beyond() const;
};
// roundOff: the round-off the runs have left in the accumulated slip (ForwardRun::RoundOff).
RunReach RunReachTowards(const ModelState& m, double total, double roundOff);

// How a run from the accumulated slip towards total carries the tip along its segment, nr. The tip
// moves along the segment by the slip per increment times P/S: on, or back towards the foot of the
// segment (its vertex nr), past which the fault no longer runs. A fault of one segment is open below.
struct TipTravel {
    double back = 0.0;                                     // how far the run carries it back
    double room = std::numeric_limits<double>::infinity(); // how far back the foot lies
    double farthestTotal = 0.0; // the total furthest back a run may go to with the tip on its segment
    bool LeavesSegment() const;
};
// roundOff: the round-off the runs have left in the accumulated slip (ForwardRun::RoundOff).
TipTravel TipTravelTowards(const ModelState& m, double total, double roundOff);

} // namespace ostrel
