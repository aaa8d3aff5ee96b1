#pragma once
// Why a forward run does not start, or does not take a slip increment while it runs: a run of
// increments of 0 never reaches its total, and a run may take at most kMaxRunIncrements to it.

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

// Model > Run, and Continue with the total it would set: the message that refuses a run towards
// total, empty when the run may start. A total already reached or passed ends the run at once:
// reached as the run decides it (TotalReached), with roundOff, the round-off the runs have left in
// the accumulated slip (ForwardRun::RoundOff).
QString RunRefusal(const ModelState& m, double total, double roundOff);
// A slip increment typed while a run goes on, which the run takes from its next increment: the
// message that refuses it when the run would then take too many increments to its total, empty
// when the run may go on with it. The same bound, and the same "reached", as RunRefusal's.
QString RunningIncrementRefusal(const ModelState& m, double slipIncr, double roundOff);

} // namespace ostrel
