#pragma once
// The words in which the commands refuse a fault that cannot slip (FaultCannotSlip), or a run that
// would carry its tip off it (TipTravelTowards): one clause for why each failure stops a segment,
// shared by every command, and what each command tells the user to do about it.

#include "model/FaultSegments.h"
#include "model/ModelState.h"

#include <QString>

namespace ostrel {

// Why segment N cannot slip, as every refusal says it after "its segment N" or "segment N of the
// fault". Similar folding: %1 the shear angle, %2 the rise of its shear direction. Parallel folding,
// an increment of the other sign: %1 the "Slip increment". Beyond reach: %1 the slip of one
// increment, %2 the most a slip increment may be.
inline const QString kFallsWords = QStringLiteral("falls towards the tip");
inline const QString kTurnsBackWords = QStringLiteral(
    "turns back over the fault without rising clear of it: it runs back further than it rises");
inline const QString kPastShearWords = QStringLiteral(
    "rises at least as steeply as the shear direction of similar folding at %1, which rises %2 degrees");
inline const QString kAgainstSenseWords =
    QStringLiteral("would slip against the \"Slip increment\" of %1, which turned the slip of the first "
                   "segment alone");
inline const QString kBeyondReachWords =
    QStringLiteral("would slip %1 in one increment, more than any slip increment may be (%2)");

// The commands that refuse a fault's segment, each in words of its own: %1 thrust or normal, %2 the
// segment, %3 why (the words above), %4 what to do.
enum class SegmentRefuser { SameFault, Drawing, Modify, Run };
inline const QString kSameFaultRefusal = QStringLiteral(
    "The multibend fault trace of last time cannot slip as a %1 fault: its segment %2 %3. %4 Nothing was "
    "changed.");
inline const QString kDrawnSegmentRefusal = QStringLiteral(
    "The multibend fault cannot slip as a %1 fault: its segment %2 %3. The segment was not laid: %4.");
inline const QString kModifyFaultRefusal =
    QStringLiteral("The fault cannot slip as a %1 fault: its segment %2 %3. %4 Nothing was changed.");
// The run names no sense: %1 the segment, %2 why, %3 what to do.
inline const QString kRunSegmentRefusal =
    QStringLiteral("The run cannot start: segment %1 of the fault %2. %3 Nothing was changed.");

// What to do, by the command and the failure.
inline const QString kDrawLevelOrRising = QStringLiteral("draw it level or rising towards the tip");
inline const QString kDrawSteepBack = QStringLiteral("draw it rising at least as steeply as it runs back");
inline const QString kDrawBelowShear = QStringLiteral(
    "draw it less steep than the shear direction, or choose other folding in Windows > Inspector");
inline const QString kDrawAnotherWay = QStringLiteral("draw it another way");
inline const QString kDrawNewFault = QStringLiteral("Draw a new fault.");
inline const QString kSameFaultOtherFolding =
    QStringLiteral("Choose other folding in Windows > Inspector, or draw a new fault.");
inline const QString kSameFaultOtherIncrement =
    QStringLiteral("Choose another \"Slip increment\" in Windows > Inspector, or draw a new fault.");
inline const QString kStartNewFault = QStringLiteral("Start a new fault with Model > Start New Fault.");
inline const QString kModifyOtherFolding =
    QStringLiteral("Choose other folding, or start a new fault with Model > Start New Fault.");
inline const QString kRunOtherFolding = QStringLiteral(
    "Choose parallel folding or another shear angle in Windows > Inspector or Model > Modify, or start a "
    "new fault.");
inline const QString kIncrementSignAgain = QStringLiteral(
    "Give the \"Slip increment\" its sign again in Windows > Inspector, or turn the slip in Model > Modify "
    "with a total below the slip so far, which turns every segment with the first.");
inline const QString kSmallerIncrement = QStringLiteral(
    "Choose a smaller \"Slip increment\" in Windows > Inspector, or start a new fault with Model > Start "
    "New Fault.");

// A ramp angle typed for a segment (the "Ramp angle" of a typed fault, Modify's "New ramp angle")
// that cannot slip with the fault: %1 the field, %2 the angle typed, %3 thrust or normal. Past the
// shear direction: %4 the shear angle, %5 the ramp angle along the shear direction (facing as the
// fault faces); Modify holds the folding, New Model and Start New Fault take it from the settings
// palette. Falling, or turned back too far: %4 the steepest ramp angle turned back
// (kMostTurnedBack, facing as the fault faces).
inline const QString kTypedRampTooSteepRefusal = QStringLiteral(
    "The %1 of %2 cannot slip as a %3 fault with similar folding at %4: the ramp rises at least as steeply "
    "as "
    "the shear direction, and this folding takes only ramp angles nearer to 0 than %5. Enter a gentler ramp "
    "angle, or choose other folding. Nothing was changed.");
inline const QString kTypedRampTooSteepInspectorRefusal = QStringLiteral(
    "The %1 of %2 cannot slip as a %3 fault with similar folding at %4: the ramp rises at least as steeply "
    "as "
    "the shear direction, and this folding takes only ramp angles nearer to 0 than %5. Enter a gentler ramp "
    "angle, or choose other folding in Windows > Inspector. Nothing was changed.");
inline const QString kTypedRampFallsRefusal =
    QStringLiteral("The %1 of %2 falls towards the tip of the %3 fault, which cannot slip so. Enter a ramp "
                   "angle from 0 to %4: level or rising. Nothing was changed.");
inline const QString kTypedRampTurnsBackRefusal = QStringLiteral(
    "The %1 of %2 turns back over the %3 fault without rising clear of it: a ramp that runs back must rise "
    "at least as steeply as it runs back. Enter a ramp angle from 0 to %4. Nothing was changed.");

// A run towards a total behind the slip so far that would carry the tip back past the foot of its
// segment: %1 the total, %2 how far the tip would go back, %3 the segment, %4 its length, %5 the total
// furthest back that keeps the tip on it (all in model units).
inline const QString kModifyTipPastFoot = QStringLiteral(
    "A run to the total slip of %1 would carry the fault's tip %2 back along its segment %3, past the foot "
    "of that segment, which is only %4 long. Enter a total slip no further back than %5. Nothing was "
    "changed.");
inline const QString kRunTipPastFoot = QStringLiteral(
    "The run cannot start: it would carry the fault's tip %2 back along its segment %3 to the total slip of "
    "%1, past the foot of that segment, which is only %4 long. Choose a total slip no further back than %5 "
    "in Model > Modify. Nothing was changed.");
// A slip increment typed while a run goes on, with which the run would carry the tip past the foot:
// %1 to %4 as above.
inline const QString kRunningIncrementTipPastFoot = QStringLiteral(
    "The run going on cannot take this \"Slip increment\": it would carry the fault's tip %2 back along its "
    "segment %3 to the total slip of %1, past the foot of that segment, which is only %4 long. Type another "
    "slip increment. Nothing was changed.");

// A run towards a total that would carry the tip, or the hanging wall above a segment, beyond
// kCanvasReach (RunReachTowards): %1 the total, %2 what it carries (the words below), %3 how far, %4
// the reach (all in model units).
inline const QString kReachTipWords = QStringLiteral("the fault's tip along its segment %1");
inline const QString kReachHangingWallWords =
    QStringLiteral("the hanging wall above segment %1 of the fault");
inline const QString kModifyBeyondReach = QStringLiteral(
    "A run to the total slip of %1 would carry %2 as far as %3, beyond the reach of any section (%4). Enter "
    "a smaller total slip or propagation to slip ratio, or a ramp further from the shear direction of "
    "similar folding. Nothing was changed.");
inline const QString kRunBeyondReach = QStringLiteral(
    "The run cannot start: to the total slip of %1 it would carry %2 as far as %3, beyond the reach of any "
    "section (%4). Choose a smaller total slip or propagation to slip ratio in Model > Modify, or other "
    "folding. Nothing was changed.");
inline const QString kRunningIncrementBeyondReach = QStringLiteral(
    "The run going on cannot take this \"Slip increment\": to the total slip of %1 it would carry %2 as far "
    "as %3, beyond the reach of any section (%4). Type another slip increment. Nothing was changed.");

// The commands that refuse a run towards a total, each in words of its own: Modify with the total it
// sets, Model > Run and Continue, and the palette's slip increment while a run goes on.
enum class RunRefuser { Modify, Run, RunningIncrement };

// The sense the model's total slip shows: thrust for a slip that is not negative.
inline bool ThrustShown(const ModelState& m) {
    return !(m.Slip < 0.0);
}
// Why segment verdict.segment cannot slip, as the refusals say it (the words above, filled in).
QString SegmentFailureWords(const ModelState& m, const SegmentVerdict& verdict);
// The refusal of the segment of verdict, in the sense given (thrust or normal) under the model's
// folding, as the command shows it.
QString SegmentRefusal(SegmentRefuser by, const ModelState& m, bool thrust, const SegmentVerdict& verdict);
// The refusal of a segment of a fault being drawn, just refused as it was laid, in the sense of the
// model's total slip, as New Model and Start New Fault show it.
QString DrawnSegmentRefusal(const ModelState& m, const SegmentVerdict& refused);
// Why a ramp typed in the field caption for segment verdict.segment, the segment laid at typedDeg,
// cannot slip with the fault of m, in the sense given: it falls, it turns back too far, or it rises at
// least as steeply as the shear direction (tooSteep: the refusal that says where the folding is
// chosen). Any other failure is told as Modify tells a segment the fault had.
QString TypedRampRefusal(const ModelState& m, const QString& caption, double typedDeg, bool thrust,
                         const SegmentVerdict& verdict, const QString& tooSteep);
// The refusal of a run towards total that would carry the tip off its segment (kModifyTipPastFoot,
// kRunTipPastFoot or kRunningIncrementTipPastFoot); empty when it stays on it.
QString TipPastFootRefusal(RunRefuser by, const ModelState& m, double total, double roundOff);
// The refusal of a run towards total that would carry the tip or the hanging wall beyond reach
// (kModifyBeyondReach, kRunBeyondReach or kRunningIncrementBeyondReach); empty when it stays within
// it.
QString BeyondReachRefusal(RunRefuser by, const ModelState& m, double total, double roundOff);

} // namespace ostrel
