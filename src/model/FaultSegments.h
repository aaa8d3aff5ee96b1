#pragma once
// The one rule for the segments of a fault of several segments, however the fault was made (typed,
// bent by Modify, drawn with the mouse, read from a file), and the fitting of its bends: each bend's
// kink line and the slip increment of the segment beyond it, from slipIncr(1) and the folding.

#include "model/ModelState.h"

namespace ostrel {

// Why a segment beyond a bend cannot slip with the fault.
enum class SegmentFailure {
    None,
    // It falls towards the tip: the hanging wall that came up the segments before could only go
    // down again, and the run's tests of the footwall and the hanging wall, which sort a point by
    // the segments at its height, no longer hold.
    FallsTowardsTip,
    // Its slip increment is not a finite number of the sense of slipIncr(1): it would carry its
    // hanging wall back while the rest goes on, and tear the section at its bend.
    AgainstSense,
};

// The first segment of a fault that cannot slip, and why; segment 0 when every one can.
struct SegmentVerdict {
    SegmentFailure failure = SegmentFailure::None;
    Integer segment = 0;
    bool Sound() const { return failure == SegmentFailure::None; }
    bool operator==(const SegmentVerdict&) const = default;
};

// The slip per increment of segment k in a run started now: under parallel folding its own slip
// increment, under similar folding the inclined shear's, from the entered increment and the angle.
double RunSegmentIncrement(const ModelState& m, Integer k);

// Whether segment k (2..nr) can slip with the fault as a run started now slips it: it lies level or
// rises towards the tip (whether onward, straight up or up and back), and it slips a finite
// increment of the sense of slipIncr(1).
SegmentFailure SegmentCannotSlip(const ModelState& m, Integer k);

// The fault standing, as a run started now would slip it: the first segment beyond a bend that
// cannot. A fault of one segment is always sound.
SegmentVerdict FaultCannotSlip(const ModelState& m);

// The kink line of the bend between segments nr - 1 and nr, and segment nr's slip increment, from
// slipIncr(1) under the model's folding: under similar folding the inclined-shear axis; under
// parallel folding the bisector from a ramp-up's decollement into its first ramp, else the kink
// solver's axial angle and slip ratio, without its warning (where no axial angle fits the bend, its
// fallback stands). The intercepts are the caller's to recompute.
void FitNewestBend(ModelState& m);

// Every bend fitted anew, bend by bend from the lowest, as drawing the same vertices under the
// model's folding fits them, and the fault then judged (FaultCannotSlip). The intercepts are the
// caller's to recompute.
SegmentVerdict RefitEveryBend(ModelState& m);

// The rise, in degrees above the level in the fault's sense, of the shear direction of similar folding
// at the model's Alpha, in [0, 180): a segment that rises less steeply slips in the sense of the fault,
// one that rises more steeply slips against it.
double ShearDirectionRise(const ModelState& m);

} // namespace ostrel
