#pragma once
// The forward run: the model is deformed increment by increment until the accumulated slip reaches
// the total slip or a stop is requested. Each Step applies one slip increment to the fault, every
// bed vertex, the growth surface, the strain markers, the old faults and the particle paths. The
// run is a steppable job: the interface drives it in slices and repaints in between.

#include "model/Kinematics.h"
#include "model/ModelState.h"

#include <functional>

namespace ostrel {

// The most slip increments a forward run may take to its total slip, and one trial of the grid
// search to its largest displacement. Every increment moves every point of the model once, so this
// bounds how long one run or one trial can keep the program busy.
inline constexpr double kMaxRunIncrements = 1.0e6;
// Whether slip taken in increments of slipIncr needs at most kMaxRunIncrements of them, in either
// direction; false for a quotient that is not a number.
bool IncrementsFit(double slip, double slipIncr);

// The increments a run carries, from the one the user entered (ModelState::EnteredSlipIncr):
// slipIncr(1) holds the entered increment again, and under similar folding the active segment slips
// the inclined shear's; a fault of one segment then keeps that derived increment in slipIncr(1) and
// the entered one beside it. Start does this, and so does an increment entered while a run goes on.
void CarryEnteredIncrement(ModelState& m);

// The increment the accumulated slip grows by in a run started now: the entered one, or on a single
// segment under similar folding the one Start derives from it.
double RunSlipIncr(const ModelState& m);

// The slip increments a run started now from the accumulated slip towards total takes, as its steps
// count them (each adds RunSlipIncr to the slip, with the round-off it brings, until TotalReached):
// none once the total is reached, and counting stops past kMaxRunIncrements. roundOff: the
// round-off the runs have left in the accumulated slip (ForwardRun::RoundOff).
double RunIncrements(const ModelState& m, double total, double roundOff);

// Whether the accumulated slip displ has reached the total slip in the direction of increments of
// slipIncr: it has met or passed the total, or falls short of it by no more than roundOff, the most
// that floating-point round-off may have moved it from the exact sum of its increments (see
// ForwardRun::RoundOff). Never with a slip increment of 0. Model > Run, the end of every run and
// Model > Continue all decide "reached" here, so that a run that ended at its total is one that
// Continue extends.
bool TotalReached(double total, double displ, double slipIncr, double roundOff);

class ForwardRun {
public:
    ForwardRun(ModelState& model, Kinematics& kinematics) : m_(model), k_(kinematics) {}

    // The stop request, shared by the run and the interface's timer.
    bool StopNow = false;
    // Whether a mouse button has been pressed: the run then stops after the increment it is doing.
    // Unset in a run without an interface.
    std::function<bool()> MouseDown;

    // Prepares a run: clears the stop request (or sets it when the slip is already reached),
    // fills the ramp sines and cosines and tan(Alpha), puts the entered increment back into
    // slipIncr(1) and derives the active segment's increment from it for similar folding, closes
    // the segments the fault continues beyond, and sets up the trishear frame.
    void Start();
    // One pass of the run: false, with nothing done, once the run has ended; otherwise one slip
    // increment is applied.
    bool Step();
    // The run gives way to the interface after this increment: after every i_display-th one, or
    // after each when i_display is 0.
    bool DisplayDue() const;
    // Applies increments until the run ends.
    void RunToEnd();
    // TotalReached for the model's total and accumulated slip, with the round-off the runs have
    // left in the accumulated slip.
    bool SlipReached() const;
    // A stop has been requested or found; the interface closes the run when it sees it.
    bool Ended() const { return StopNow; }
    // Increments applied since Start.
    Integer Counter() const { return counter_; }
    // Points moved since Start: the work the run has done.
    Integer PointsMoved() const { return moved_; }
    // The most by which floating-point round-off may have moved the accumulated slip away from the
    // exact sum of the increments added to it since it last was a value of its own (0, a total it
    // settled on, one read from a file or set by a command), which counts as exact.
    double RoundOff() const;

private:
    void MovePoint(Vertex& v);
    // After an increment: an accumulated slip within RoundOff of the total differs from it by
    // round-off only, and becomes the total itself.
    void SettleOnTotal();

    ModelState& m_;
    Kinematics& k_;
    Integer counter_ = 0;
    Integer moved_ = 0;
    // The running bound behind RoundOff, and the accumulated slip the last increment left: a slip
    // that differs from it has been set since, and carries no round-off of the runs.
    double roundOff_ = 0.0;
    double lastDispl_ = 0.0;
};

// Model > Continue's total slip: once the accumulated slip has reached the total slip in the
// direction of the increments (TotalReached, with the round-off the runs left in it), the total
// grows by one run's slip; a run stopped early keeps its total and resumes towards it. A zero
// increment changes nothing.
double ContinuedSlip(const ModelState& m, double roundOff);

} // namespace ostrel
