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
// Why the settings palette does not take a slip increment while a run goes on.
inline const QString kRunningIncrementTooSmall = QStringLiteral(
    "The run going on would take more than 1000000 slip increments to reach the \"Total slip\" "
    "with this \"Slip increment\" (the slip still to go divided by it). Type a larger slip "
    "increment. Nothing was changed.");
// A slip increment with which a segment of the fault could not slip: %1 the segment, %2 why.
inline const QString kRunningIncrementFault =
    QStringLiteral("The run going on cannot take this \"Slip increment\": segment %1 of the fault %2. Type "
                   "another slip increment. Nothing was changed.");
// Model > Run, and Continue with the total it would set: the message that refuses a run towards
// total, empty when the run may start. A fault of which a segment cannot slip is refused whatever the
// total (FaultCannotSlip, kRunSegmentRefusal), a run that would carry the tip back past the foot of
// its segment (TipTravelTowards, kRunTipPastFoot), and one that would carry the tip or the hanging
// wall beyond reach (RunReachTowards, kRunBeyondReach). A total already reached or passed ends the
// run at once: reached as the run decides it (TotalReached), with roundOff, the round-off the runs
// have left in the accumulated slip (ForwardRun::RoundOff).
QString RunRefusal(const ModelState& m, double total, double roundOff);
// A slip increment typed while a run goes on, which the run takes from its next increment with every
// bend fitted to it (EnterSlipIncrement, then CarryEnteredIncrement): judged as Run judges a new run
// from the slip so far to the run's total, by the same bound, the same "reached" and the same rules
// as RunRefusal's, each refusal in the running increment's words; empty when the run may go on with
// it.
QString RunningIncrementRefusal(const ModelState& m, double slipIncr, double roundOff);
// The increment typed while a run goes on, taken as RunningIncrementRefusal judged it.
void TakeRunningIncrement(ModelState& m, double slipIncr);

} // namespace ostrel
