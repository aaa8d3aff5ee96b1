#include "session/RunRefusal.h"

#include "model/FaultSegments.h"
#include "model/ForwardRun.h"
#include "model/NumberFormat.h"

namespace ostrel {

namespace {

// A run from the accumulated slip towards total in increments of slipIncr would take more than
// kMaxRunIncrements; a total already reached or passed takes none, however far behind it lies.
bool TooManyIncrements(const ModelState& m, double total, double slipIncr, double roundOff) {
    return !TotalReached(total, m.displ, slipIncr, roundOff) && !IncrementsFit(total - m.displ, slipIncr);
}

// The refusal of a fault that cannot slip as a run started now slips it, empty for a sound one.
QString FaultRefusal(const ModelState& m) {
    const SegmentVerdict verdict = FaultCannotSlip(m);
    const QString segment = QString::number(verdict.segment);
    switch (verdict.failure) {
    case SegmentFailure::None:
        return QString();
    case SegmentFailure::FallsTowardsTip:
        return kRunSegmentFalls.arg(segment);
    case SegmentFailure::AgainstSense:
        break;
    }
    if (m.parallel)
        return kRunSegmentAgainstSense.arg(segment);
    return kRunSegmentTooSteep.arg(segment, ShownNumber(m.Alpha * kDegPerRad),
                                   ShownNumber(ShearDirectionRise(m)));
}

} // namespace

QString RunRefusal(const ModelState& m, double total, double roundOff) {
    const double s = RunSlipIncr(m);
    if (s == 0.0)
        return kRunIncrementZero;
    if (const QString refusal = FaultRefusal(m); !refusal.isEmpty())
        return refusal;
    if (TooManyIncrements(m, total, s, roundOff))
        return kRunTooLong;
    return QString();
}

QString RunningIncrementRefusal(const ModelState& m, double slipIncr, double roundOff) {
    return TooManyIncrements(m, m.Slip, slipIncr, roundOff) ? kRunningIncrementTooSmall : QString();
}

} // namespace ostrel
