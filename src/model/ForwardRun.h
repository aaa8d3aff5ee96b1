#pragma once
// The forward run: the model is deformed increment by increment until the accumulated slip reaches
// the total slip or a stop is requested. Each Step applies one slip increment to the fault, every
// bed vertex, the growth surface, the strain markers, the old faults and the particle paths. The
// run is a steppable job: the interface drives it in slices and repaints in between.

#include "model/Kinematics.h"
#include "model/ModelState.h"

#include <functional>

namespace ostrel {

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
    // The accumulated slip has reached the total in the direction of slip; never with a slip
    // increment of 0.
    bool SlipReached() const;
    // A stop has been requested or found; the interface closes the run when it sees it.
    bool Ended() const { return StopNow; }
    // Increments applied since Start.
    Integer Counter() const { return counter_; }

private:
    void MovePoint(Vertex& v);

    ModelState& m_;
    Kinematics& k_;
    Integer counter_ = 0;
};

} // namespace ostrel
