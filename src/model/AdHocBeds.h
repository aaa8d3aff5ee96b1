#pragma once
// The ad hoc beds as a whole: copied from the model, turned into model beds, started one more for
// digitizing, cleared. The store holds a fixed number of beds of a fixed number of points; every
// change that would not fit is refused before anything is written.

#include "model/BedBound.h"
#include "model/ModelState.h"

namespace ostrel {

struct DefaultsState;

inline const QString kAdHocStoreFull =
    QStringLiteral("At most 20 Ad Hoc beds of 1000 points can be held. Nothing was changed");
inline const QString kIncludeFaultsQuestion =
    QStringLiteral("Do you want to include the fault(s) with the digitized beds?");
inline const QString kAddToModelQuestion = QStringLiteral("Add to existing forward model beds?");
inline const QString kNoDigitizedBeds =
    QStringLiteral("No digitized beds have been entered. Nothing was changed");
inline const QString kNoAdHocBeds = QStringLiteral("No Ad Hoc beds have been entered");
inline const QString kDefineNewFault =
    QStringLiteral("Every forward model must be associated with an active fault. Define the fault asociated "
                   "with this new forward model in the following dialog box.");
inline const QString kEraseAdHocQuestion = QStringLiteral("Are you sure you want to erase all Ad Hoc beds?");

// The model beds, then (withFaults) the old faults and the current fault as 500-point traces, become
// the ad hoc beds in colour. Returns false and changes nothing when they do not fit the store.
bool ForwardToAdHoc(ModelState& m, bool withFaults, Color color);

// The ad hoc beds become model beds: added on top as growth strata (add), or in place of the
// model beds as pre-growth strata, which leaves the model waiting for its new fault. Both
// nbedsStart and nbedsOld count the beds that were there before (add) or the new beds (replace).
void AdHocToForward(ModelState& m, const DefaultsState& defaults, bool add);
// Whether the model AdHocToForward makes (add or not) stays within the bound of a model's bed points,
// so that its model text file reads back: beds added grow the bed arrays (BedArraysWithinBound),
// beds in place of the model's are judged by themselves (RoomForNewBeds).
bool AdHocToForwardWithinBound(const ModelState& m, bool add);

// One more ad hoc bed, with no points yet, in colour. Returns false and changes nothing when the
// store is full.
bool StartAdHocBed(ModelState& m, Color color);

// No ad hoc beds any more.
void ClearAdHocBeds(ModelState& m);

// There are ad hoc beds to turn into model beds or to clear.
inline bool HasAdHocBeds(const ModelState& m) {
    return m.dbeds && m.nDbeds != 0;
}

} // namespace ostrel
