#include "session/RunRefusal.h"

#include "model/ForwardRun.h"

namespace ostrel {

namespace {

// A run from the accumulated slip towards total in increments of slipIncr would take more than
// kMaxRunIncrements; a total already reached or passed takes none, however far behind it lies.
bool TooManyIncrements(const ModelState& m, double total, double slipIncr, double roundOff) {
    return !TotalReached(total, m.displ, slipIncr, roundOff) && !IncrementsFit(total - m.displ, slipIncr);
}

} // namespace

QString RunRefusal(const ModelState& m, double total, double roundOff) {
    const double s = RunSlipIncr(m);
    if (s == 0.0)
        return kRunIncrementZero;
    if (TooManyIncrements(m, total, s, roundOff))
        return kRunTooLong;
    return QString();
}

QString RunningIncrementRefusal(const ModelState& m, double slipIncr, double roundOff) {
    return TooManyIncrements(m, m.Slip, slipIncr, roundOff) ? kRunningIncrementTooSmall : QString();
}

} // namespace ostrel
