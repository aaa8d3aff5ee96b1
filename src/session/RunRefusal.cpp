#include "session/RunRefusal.h"

#include "model/FaultSegments.h"
#include "model/ForwardRun.h"
#include "session/FaultRefusals.h"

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
    if (const SegmentVerdict verdict = FaultCannotSlip(m); !verdict.Sound())
        return SegmentRefusal(SegmentRefuser::Run, m, ThrustShown(m), verdict);
    if (TooManyIncrements(m, total, s, roundOff))
        return kRunTooLong;
    if (QString refusal = TipPastFootRefusal(RunRefuser::Run, m, total, roundOff); !refusal.isEmpty())
        return refusal;
    return BeyondReachRefusal(RunRefuser::Run, m, total, roundOff);
}

void TakeRunningIncrement(ModelState& m, double slipIncr) {
    EnterSlipIncrement(m, slipIncr);
    CarryEnteredIncrement(m);
}

QString RunningIncrementRefusal(const ModelState& m, double slipIncr, double roundOff) {
    // The fault as the run would go on with the increment: its fields alone decide.
    ModelState probe(m, ModelState::WithoutPointSets{});
    TakeRunningIncrement(probe, slipIncr);
    if (TooManyIncrements(probe, probe.Slip, RunSlipIncr(probe), roundOff))
        return kRunningIncrementTooSmall;
    if (const SegmentVerdict verdict = FaultCannotSlip(probe); !verdict.Sound())
        return kRunningIncrementFault.arg(QString::number(verdict.segment),
                                          SegmentFailureWords(probe, verdict));
    if (QString refusal = TipPastFootRefusal(RunRefuser::RunningIncrement, probe, probe.Slip, roundOff);
        !refusal.isEmpty())
        return refusal;
    return BeyondReachRefusal(RunRefuser::RunningIncrement, probe, probe.Slip, roundOff);
}

} // namespace ostrel
