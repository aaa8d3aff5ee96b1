#include "session/FaultRefusals.h"

#include "model/ForwardRun.h"
#include "model/NumberFormat.h"
#include "session/FieldEntries.h"

#include <cmath>

namespace ostrel {

namespace {

QString SenseWord(bool thrust) {
    return thrust ? QStringLiteral("thrust") : QStringLiteral("normal");
}

// What the command tells the user to do about the failure.
QString Remedy(SegmentRefuser by, SegmentFailure failure) {
    using F = SegmentFailure;
    const bool shape = failure == F::FallsTowardsTip || failure == F::TurnsBack;
    switch (by) {
    case SegmentRefuser::Drawing:
        return failure == F::FallsTowardsTip      ? kDrawLevelOrRising
               : failure == F::TurnsBack          ? kDrawSteepBack
               : failure == F::PastShearDirection ? kDrawBelowShear
                                                  : kDrawAnotherWay;
    case SegmentRefuser::SameFault:
        return shape                              ? kDrawNewFault
               : failure == F::PastShearDirection ? kSameFaultOtherFolding
                                                  : kSameFaultOtherIncrement;
    case SegmentRefuser::Modify:
        return shape                              ? kStartNewFault
               : failure == F::PastShearDirection ? kModifyOtherFolding
               : failure == F::AgainstSense       ? kIncrementSignAgain
                                                  : kSmallerIncrement;
    case SegmentRefuser::Run:
        break;
    }
    return shape                              ? kStartNewFault
           : failure == F::PastShearDirection ? kRunOtherFolding
           : failure == F::AgainstSense       ? kIncrementSignAgain
                                              : kSmallerIncrement;
}

// A ramp angle typed for a fault facing as m's: positive rises to the right.
QString FacingAngle(const ModelState& m, double degrees) {
    return ShownNumber(m.neg < 0 ? -degrees : degrees);
}

// A total slip as Modify's "Total slip:" field takes it, rounded towards the slip so far, so that the
// text typed back reaches no further than the value.
QString TotalTowardsSlip(const ModelState& m, double total) {
    const int places = LengthDecimals(m.scale);
    const double unit = std::pow(10.0, -places);
    const double value = total * m.scale;
    const double from = m.displ * m.scale;
    const double rounded = value < from ? std::ceil(value / unit) * unit : std::floor(value / unit) * unit;
    return ShownLength(rounded, m.scale);
}

} // namespace

QString SegmentFailureWords(const ModelState& m, const SegmentVerdict& verdict) {
    switch (verdict.failure) {
    case SegmentFailure::None:
        break;
    case SegmentFailure::FallsTowardsTip:
        return kFallsWords;
    case SegmentFailure::TurnsBack:
        return kTurnsBackWords;
    case SegmentFailure::PastShearDirection:
        return kPastShearWords.arg(ShownNumber(m.Alpha * kDegPerRad), ShownNumber(ShearDirectionRise(m)));
    case SegmentFailure::AgainstSense:
        return kAgainstSenseWords.arg(ShownSmallNumber(m.EnteredSlipIncr()));
    case SegmentFailure::BeyondReach:
        return kBeyondReachWords.arg(ShownNumber(RunSegmentIncrement(m, verdict.segment) * m.scale),
                                     ShownNumber(kCanvasReach * m.scale));
    }
    return QString();
}

QString SegmentRefusal(SegmentRefuser by, const ModelState& m, bool thrust, const SegmentVerdict& verdict) {
    const QString segment = QString::number(verdict.segment);
    const QString why = SegmentFailureWords(m, verdict);
    const QString remedy = Remedy(by, verdict.failure);
    switch (by) {
    case SegmentRefuser::SameFault:
        return kSameFaultRefusal.arg(SenseWord(thrust), segment, why, remedy);
    case SegmentRefuser::Drawing:
        return kDrawnSegmentRefusal.arg(SenseWord(thrust), segment, why, remedy);
    case SegmentRefuser::Modify:
        return kModifyFaultRefusal.arg(SenseWord(thrust), segment, why, remedy);
    case SegmentRefuser::Run:
        break;
    }
    return kRunSegmentRefusal.arg(segment, why, remedy);
}

QString DrawnSegmentRefusal(const ModelState& m, const SegmentVerdict& refused) {
    return SegmentRefusal(SegmentRefuser::Drawing, m, ThrustShown(m), refused);
}

QString TypedRampRefusal(const ModelState& m, const QString& caption, double typedDeg, bool thrust,
                         const SegmentVerdict& verdict, const QString& tooSteep) {
    const QString field = FieldName(caption);
    const QString typed = ShownNumber(typedDeg);
    switch (verdict.failure) {
    case SegmentFailure::FallsTowardsTip:
        return kTypedRampFallsRefusal.arg(field, typed, SenseWord(thrust), FacingAngle(m, kMostTurnedBack));
    case SegmentFailure::TurnsBack:
        return kTypedRampTurnsBackRefusal.arg(field, typed, SenseWord(thrust),
                                              FacingAngle(m, kMostTurnedBack));
    case SegmentFailure::PastShearDirection:
        return tooSteep.arg(field, typed, SenseWord(thrust), ShownNumber(m.Alpha * kDegPerRad),
                            FacingAngle(m, ShearDirectionRise(m)));
    default:
        break;
    }
    return SegmentRefusal(SegmentRefuser::Modify, m, thrust, verdict);
}

QString TipPastFootRefusal(RunRefuser by, const ModelState& m, double total, double roundOff) {
    const TipTravel travel = TipTravelTowards(m, total, roundOff);
    if (!travel.LeavesSegment())
        return QString();
    const QString to = ShownLength(total * m.scale, m.scale);
    const QString back = ShownLength(travel.back * m.scale, m.scale);
    const QString segment = QString::number(m.nr);
    const QString room = ShownLength(travel.room * m.scale, m.scale);
    // A total typed anew can stop the tip at the foot; an increment typed during a run leaves the
    // run's total as it is.
    switch (by) {
    case RunRefuser::Modify:
        return kModifyTipPastFoot.arg(to, back, segment, room, TotalTowardsSlip(m, travel.farthestTotal));
    case RunRefuser::Run:
        return kRunTipPastFoot.arg(to, back, segment, room, TotalTowardsSlip(m, travel.farthestTotal));
    case RunRefuser::RunningIncrement:
        break;
    }
    return kRunningIncrementTipPastFoot.arg(to, back, segment, room);
}

QString BeyondReachRefusal(RunRefuser by, const ModelState& m, double total, double roundOff) {
    const RunReach reach = RunReachTowards(m, total, roundOff);
    if (!reach.Beyond())
        return QString();
    // Whichever goes farther, a travel that is not a number among them.
    const bool tip = !(reach.tip <= reach.hangingWall);
    const QString what = tip ? kReachTipWords.arg(m.nr) : kReachHangingWallWords.arg(reach.segment);
    const QString& refusal = by == RunRefuser::Modify ? kModifyBeyondReach
                             : by == RunRefuser::Run  ? kRunBeyondReach
                                                      : kRunningIncrementBeyondReach;
    return refusal.arg(ShownLength(total * m.scale, m.scale), what,
                       ShownLength((tip ? reach.tip : reach.hangingWall) * m.scale, m.scale),
                       ShownNumber(kCanvasReach * m.scale));
}

} // namespace ostrel
