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
    return TipPastFootRefusal(kRunTipPastFoot, m, total, roundOff);
}

QString RunningIncrementRefusal(const ModelState& m, double slipIncr, double roundOff) {
    if (TooManyIncrements(m, m.Slip, slipIncr, roundOff))
        return kRunningIncrementTooSmall;
    // The fault as the run would go on with the increment: its fields alone decide.
    ModelState probe(m, ModelState::WithoutPointSets{});
    probe.slipIncr(1) = slipIncr;
    if (const SegmentVerdict verdict = FaultCannotSlip(probe); !verdict.Sound())
        return kRunningIncrementFault.arg(QString::number(verdict.segment),
                                          SegmentFailureWords(probe, verdict));
    return QString();
}

} // namespace ostrel
