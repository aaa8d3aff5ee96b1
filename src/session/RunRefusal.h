#pragma once
// Why a forward run does not start, or does not take a slip increment while it runs: a run of
// increments of 0 never reaches its total, a run may take at most kMaxRunIncrements to it, and every
// segment of its fault must slip with the fault.

#include "model/ModelState.h"

#include <QString>

namespace ostrel {

// Why Model > Run or Continue does not start.
inline const QString kRunIncrementZero = QStringLiteral(
    "The run cannot start: the \"Slip increment\" is 0, so the run would never reach its \"Total "
    "slip\". Set a slip increment other than 0 in Windows > Inspector. Nothing was changed.");
inline const QString kRunTooLong = QStringLiteral(
    "The run cannot start: it would take more than 1000000 slip increments to reach the \"Total "
    "slip\" (the slip still to go divided by the \"Slip increment\"). Choose a larger slip "
    "increment in Windows > Inspector or a smaller total slip. Nothing was changed.");
// A fault whose segment cannot slip with it (SegmentCannotSlip), as the settings palette or a model file
// can leave it: %1 the segment. Under similar folding %2 is the shear angle and %3 the rise of its
// shear direction; under parallel folding the segment's increment runs against the first's.
inline const QString kRunSegmentFalls = QStringLiteral(
    "The run cannot start: segment %1 of the fault falls towards the tip, and a fault slips only on "
    "segments that lie level or rise towards its tip. Start a new fault with Model > Start New Fault. "
    "Nothing was changed.");
inline const QString kRunSegmentTooSteep = QStringLiteral(
    "The run cannot start: segment %1 of the fault rises at least as steeply as the shear direction of "
    "similar folding at %2, which rises %3 degrees, so it would slip against the fault's sense. Choose "
    "parallel folding or another shear angle in Windows > Inspector or Model > Modify, or start a new "
    "fault. Nothing was changed.");
inline const QString kRunSegmentAgainstSense = QStringLiteral(
    "The run cannot start: segment %1 of the fault would slip against the fault's sense with parallel "
    "folding. Choose other folding in Model > Modify, or start a new fault with Model > Start New Fault. "
    "Nothing was changed.");
// Why the settings palette does not take a slip increment while a run goes on.
inline const QString kRunningIncrementTooSmall = QStringLiteral(
    "The run going on would take more than 1000000 slip increments to reach the \"Total slip\" "
    "with this \"Slip increment\" (the slip still to go divided by it). Type a larger slip "
    "increment. Nothing was changed.");

// Model > Run, and Continue with the total it would set: the message that refuses a run towards
// total, empty when the run may start. A fault of which a segment cannot slip with the rest is
// refused whatever the total (FaultCannotSlip). A total already reached or passed ends the run at once:
// reached as the run decides it (TotalReached), with roundOff, the round-off the runs have left in
// the accumulated slip (ForwardRun::RoundOff).
QString RunRefusal(const ModelState& m, double total, double roundOff);
// A slip increment typed while a run goes on, which the run takes from its next increment: the
// message that refuses it when the run would then take too many increments to its total, empty
// when the run may go on with it. The same bound, and the same "reached", as RunRefusal's.
QString RunningIncrementRefusal(const ModelState& m, double slipIncr, double roundOff);

} // namespace ostrel
