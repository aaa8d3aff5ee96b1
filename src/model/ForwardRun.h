#pragma once
// The forward run: the model is deformed increment by increment until the accumulated slip reaches
// the total slip or a stop is requested. Each Step applies one slip increment to the fault, every
// bed vertex, the growth surface, the strain markers, the old faults and the particle paths. The
// run is a steppable job: the interface drives it in slices and repaints in between.

#include "model/Kinematics.h"
#include "model/ModelState.h"

#include <QString>
#include <functional>

namespace ostrel {

// The most slip increments a forward run may take to its total slip, and one trial of the grid
// search to its largest displacement. Every increment moves every point of the model once, so this
// bounds how long one run or one trial can keep the program busy.
inline constexpr double kMaxRunIncrements = 1.0e6;
// Whether slip taken in increments of slipIncr needs at most kMaxRunIncrements of them, in either
// direction; false for a quotient that is not a number.
bool IncrementsFit(double slip, double slipIncr);

// The sum of a run's increments drifts from the total slip by round-off (a thousand increments of
// 0.1 add up to a little less than 100). A total within this fraction of one increment counts as
// reached, so the run takes the number of increments the total needs, not one more.
inline constexpr double kSlipSliver = 1.0e-3;

// Why Model > Run or Continue does not start.
inline const QString kRunIncrementZero = QStringLiteral(
    "The run cannot start: the \"Slip increment\" is 0, so the run would never reach its \"Total "
    "slip\". Set a slip increment other than 0 in Windows > Inspector. Nothing was changed.");
inline const QString kRunTooLong = QStringLiteral(
    "The run cannot start: it would take more than 1000000 slip increments to reach the \"Total "
    "slip\" (the slip still to go divided by the \"Slip increment\"). Choose a larger slip "
    "increment in Windows > Inspector or a smaller total slip. Nothing was changed.");

class ForwardRun {
public:
    ForwardRun(ModelState& model, Kinematics& kinematics) : m_(model), k_(kinematics) {}

    // The stop request, shared by the run and the interface's timer.
    bool StopNow = false;
    // Whether a mouse button is down: the run then stops after the increment it is doing. Unset
    // in a run without an interface.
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
    // Applies increments until the next display point or the end; false once the run has ended.
    bool RunToDisplay();
    // Applies increments until the run ends.
    void RunToEnd();
    // The accumulated slip has reached the total in the direction of slip, or lies within
    // kSlipSliver of an increment short of it; never with a slip increment of 0.
    bool SlipReached() const;
    // A stop has been requested or found; the interface closes the run when it sees it.
    bool Ended() const { return StopNow; }
    // Increments applied since Start.
    Integer Counter() const { return counter_; }

private:
    void MovePoint(Vertex& v);
    // After an increment: an accumulated slip within kSlipSliver of an increment of the total
    // differs from it by round-off only, and becomes the total itself.
    void SettleOnTotal();

    ModelState& m_;
    Kinematics& k_;
    Integer counter_ = 0;
};

// Model > Continue's total slip: once the accumulated slip has reached the total slip in the
// direction of the increments, the total grows by one run's slip; a run stopped early keeps its
// total and resumes towards it. A zero increment changes nothing.
double ContinuedSlip(const ModelState& m);
// Model > Continue: the total slip becomes ContinuedSlip.
void ExtendSlipForContinue(ModelState& m);

// Model > Run, and Continue with the total it would set: the message that refuses a run towards
// total, empty when the run may start. A slip increment of 0 never reaches a total, and a run may
// take at most kMaxRunIncrements to it; a total already reached or passed ends the run at once.
QString RunRefusal(const ModelState& m, double total);

} // namespace ostrel
