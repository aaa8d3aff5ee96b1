#pragma once
// The rules of the four dialogs that define and change a model: New Model, Modify Model Parameters,
// Add Beds and Start New Fault. Each dialog is a form of texts and switches; what its Open event
// fills in, what its handlers rewrite and what its OK does to the model are the functions below,
// so that the windows only move text between their controls and these forms.

#include "io/ModelTextFile.h"
#include "model/FaultSegments.h"
#include "model/FaultTraces.h"
#include "model/ModelState.h"
#include "session/FaultRefusals.h"
#include "session/FieldEntries.h"
#include "session/ModelOptions.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

inline const QString kRetrodeformedQuestion =
    QStringLiteral("Do you want to forward model the retrodeformed beds?");
inline const QString kScaleRefusal = QStringLiteral("Scale and bed point spacing must not be 0.");
inline const QString kThirdSegmentWarning = QStringLiteral(
    "Warning: Any beds that lie above the intersections of two kink axes will not plot correctly!! Also, "
    "local zones of similar folding may result, but the section will still be area balanced.");
inline const QString kOldFaultsFull =
    QStringLiteral("No more than 34 old faults can be kept. Nothing was changed.");
inline const QString kBedPointsRefusal =
    QStringLiteral("A bed can hold no more than %1 points: make \"Length of beds\" shorter or \"Spacing btwn "
                   "points on bed\" larger (Windows > Inspector). Nothing was changed.")
        .arg(kBedVertexBound);
inline const QString kNewFaultRequired =
    QStringLiteral("You must define a new fault to go with the new forward model!");

// ---- the fault sense fields -------------------------------------------------------------------
// The P/S field, the total-slip field and the thrust/normal pair: thrust stands for a non-negative
// P/S and slip, normal for negative ones.
struct SenseFields {
    QString ps;
    QString slip;
    bool thrust = true;
};
// The P/S field lost the focus: its sign picks the sense and the slip field follows. The P/S text
// itself stays as typed.
void PSFieldLeft(SenseFields& f);
// The total-slip field lost the focus: the same with the roles exchanged.
void SlipFieldLeft(SenseFields& f);
// "thrust" or "normal" was chosen: both fields take that sign.
void ThrustChosen(SenseFields& f);
void NormalChosen(SenseFields& f);

// ---- bed rows ----------------------------------------------------------------------------------
// One row of a bed list: the check box (the bed is shown), the bed number and the "Top" (model
// units) and "Dip" (degrees, positive rising to the right) texts.
struct BedRow {
    bool shown = true;
    QString number;
    QString top;
    QString dip;
    // The bed's top (model units) and dip (radians, as stored) behind the texts Open showed: a cell
    // left as shown gives them back unrounded (FieldValue). A row added since holds none.
    std::optional<ShownValue> shownTop = {};
    std::optional<ShownValue> shownDip = {};
    bool operator==(const BedRow&) const = default;
};
// "Add bed" and Return: a checked row with empty cells, numbered with the new row count.
void AppendBedRow(std::vector<BedRow>& rows);
// The rows that stand for beds: a row whose "Top" was left empty is no bed and is passed over.
std::vector<BedRow> RowsWithTop(const std::vector<BedRow>& rows);
// "Delete": removes the selected rows from firstDeletable on (rows above it stand for beds that
// already exist and stay), then numbers every row by its position from 1.
void DeleteBedRows(std::vector<BedRow>& rows, const std::vector<bool>& selected, int firstDeletable = 0);
// Where Tab (or Shift+Tab) moves the cell editor from (row, column) of a list of rowCount rows whose
// editable columns are 1 "Top" and 2 "Dip"; nothing when there is no row to go to, so the key is
// left to the list.
struct CellPos {
    int row = 0;
    int column = 0;
    bool operator==(const CellPos&) const = default;
};
std::optional<CellPos> BedRowTabTarget(int row, int column, bool shift, int rowCount);

// Scale and bed point spacing divide the entered values; OK refuses while either is 0 or not a
// number, with kScaleRefusal, before it changes anything.
bool ScaleAndSpacingUsable(const ModelState& m);

// Every OK below first refuses, with a message and the model unchanged, a scale or bed point spacing
// of 0 and any field it reads that is not a finite number within the field's range (see
// FieldEntries.h); New Model and Add Beds also refuse beds of more points than a bed holds
// (kBedPointsRefusal), and a model of more bed points than a model holds (kModelBedsRefusal), so
// that its model text file reads back.

// Shows kModelBedsRefusal unless the model's beds, as a command would make them, are within the bound
// of a model's bed points (withinBound, the model's own rule: BedArraysWithinBound, RoomForNewBeds,
// AdHocToForwardWithinBound); true when refused. New Model, Add Beds and Ad Hoc->Forward refuse so.
bool RefusePastTheBound(bool withinBound);

// What became of the fault after an OK.
enum class FaultOutcome {
    Refused,       // a message was shown and the model did not change
    Typed,         // a straight or ramp-up fault from the entered angle and tip: ready to run
    DrawWithMouse, // the fault is to be drawn with the mouse: the window arms its drawing mode
    Same,          // the fault restored by File > New stands
};

// ---- New Model ---------------------------------------------------------------------------------
struct NewModelForm {
    QString rampAngle;
    QString tsAngle; // full apical angle, degrees
    SenseFields sense;
    QString tipX, tipY; // model coordinates
    bool rampUp = false;
    bool multiBend = false;
    // The restored fault is reused: "Initial multi-bend fault" is checked and locked, the ramp
    // angle and "Ramp up from decollement" are locked.
    bool faultLocked = false;
    std::vector<BedRow> beds;
    // The model's values behind the numbers Open showed (ramp in radians, half apical angle, P/S,
    // slip and tip in canvas units), so that Okay gives back unrounded what was left as shown.
    struct Shown {
        std::optional<ShownValue> rampAngle, tsAngle, ps, slip, tipX, tipY;
    } shown;
};
// The Open event: asks kRetrodeformedQuestion while ad hoc beds exist (a Yes shows the present tip
// instead of the initial one, keeps "thrust" and proposes each bed at the top with which Okay lays it
// out along the line through its present first vertex at its dip), then fills the form from the
// model. With same, the fault drawn before that the user chose to reuse, the form shows that fault
// (its ramp angle, ramp-up and tip) locked; the model keeps its own until Okay.
NewModelForm NewModelOpen(const ModelState& m, const SavedFault* same = nullptr);
// Okay: a fresh model from the form, one bed per row with a "Top", no strain marker selected; a
// field or cell left as Open showed it keeps the model's value unrounded. With same, the fault drawn
// before is put back into the model (SavedFault::InitMBfault) and its bends and slip increments are
// fitted anew to the chosen sense, the folding and the new beds, as drawing it now would fit them.
// Refused, with the model unchanged (the fault it had included), while the scale or the bed point
// spacing is unusable, for an entry that is no finite number within its range, for a bed of more
// points than a bed holds, for a same fault that cannot slip in the chosen sense under the folding
// (kSameFaultRefusal), or for a typed fault, straight or ramping up from a decollement, of which a
// segment cannot slip (FaultCannotSlip: TypedRampRefusal with kTypedRampTooSteepInspectorRefusal for
// the ramp typed).
FaultOutcome NewModelOK(ModelState& m, const DefaultsState& defaults, const NewModelForm& form,
                        const SavedFault* same = nullptr);

// ---- Modify Model Parameters -------------------------------------------------------------------
struct ModifyForm {
    QString rampAngle;
    QString psRatio;
    QString totalSlip; // model units; opens with the accumulated slip
    QString tsAngle;
    VelocityField field = VelocityField::Linear;
    QString centerConc;
    bool parallel = true;
    QString alpha; // degrees
    QString displayIncrement;
    // The model's values behind the numbers Open showed (the ramp angle in degrees, as Okay compares
    // it; the slip applied so far, the half apical angle and the shear angle as the model keeps
    // them), recorded when the sheet opened: a field left as shown gives back what it showed, whatever
    // changed the model while the sheet stood open.
    struct Shown {
        std::optional<ShownValue> rampAngle, psRatio, totalSlip, tsAngle, centerConc, alpha, displayIncrement;
    } shown;
};
ModifyForm ModifyOpen(const ModelState& m);

// The way back from a Modify OK whose new ramp the kink solver could not fit: the solver's warning
// sends the user to Edit > Undo. One level: the model as it was before that OK, offered only while
// the model is still as that OK left it, so that any later change (a run, a dialog, an edit on the
// canvas, a file read) ends the offer instead of being undone with it.
class ModifyUndo {
public:
    // Keeps before as the state to go back to from after; replaces what was kept.
    void Keep(ModelState before, const ModelState& after);
    void Clear();
    // Whether Undo would restore a kept state into m. A state kept for a model that has changed
    // since is dropped here.
    bool Available(const ModelState& m);
    // Puts the kept state into m and forgets it; false, with m unchanged, when none is available.
    bool Undo(ModelState& m);

private:
    std::unique_ptr<ModelState> before_;
    std::unique_ptr<ModelState> after_;
};

// OK: applies the entered form; a field left as Open showed it gives back the value Open recorded,
// unrounded. The total slip and its sense change only when the "Total slip:" text differs from the
// one Open showed, the slip applied so far: the slip goes on towards a total above it and turns back
// towards one below it, so a run stopped short goes on to a larger total and turns back to a smaller
// one. A total within roundOff of the slip applied so far (the round-off the runs left in it, see
// ForwardRun::RoundOff) is that slip: it turns nothing. A new ramp angle more than half a degree from
// the active one starts a new segment at the tip. A turned slip turns every segment's increment with
// the first, and a change to parallel folding fits every bend anew, as drawing the fault under it
// would. Returns false, with the model unchanged, while the scale or the bed point spacing is 0, and
// when this OK changes the fault's geometry, folding or sense and the fault, however it was made, would
// then have a segment that cannot slip with it (FaultCannotSlip): the new ramp typed is refused with
// TypedRampRefusal (kTypedRampTooSteepRefusal), a segment the fault had with kModifyFaultRefusal.
// An OK that changes none of them (a display increment alone) is not refused for the fault it leaves
// as it was. Refused too when this OK changes the total, P/S, the folding or the fault and the run to
// the total would then carry the tip back past the foot of its segment (kModifyTipPastFoot). With an
// undo, what it kept is forgotten, and the model before this OK is kept there when the new bend could
// not be fitted.
bool ModifyOK(ModelState& m, const ModifyForm& form, double roundOff = 0.0, ModifyUndo* undo = nullptr);

// ---- Add Beds ----------------------------------------------------------------------------------
// The rows of the existing beds (their present highest elevation and their dip) and one new,
// checked row for the next bed.
std::vector<BedRow> AddBedsOpen(const ModelState& m);
// OK: every row in newRows with a "Top" becomes a growth stratum above the existing beds, laid out
// straight and clipped against the growth surface when clipping is on; without one, nothing
// changes. Refused, with the model unchanged, while the scale or the bed point spacing is 0.
bool AddBedsOK(ModelState& m, const DefaultsState& defaults, const std::vector<BedRow>& newRows);

// ---- Start New Fault ---------------------------------------------------------------------------
struct NewFaultForm {
    QString rampAngle;
    QString tsAngle;
    SenseFields sense;
    QString tipX, tipY; // empty on opening
    bool rampUp = false;
    bool multiBend = false;
    // The model's values behind the numbers Open showed (as for New Model; the tip shows none).
    struct Shown {
        std::optional<ShownValue> rampAngle, tsAngle, ps, slip;
    } shown;
};
NewFaultForm AddNewFaultOpen(const ModelState& m);
// OK: the active fault becomes an old fault (none while the model waits for its fault, nfaults -1),
// then the new fault replaces it from zero accumulated slip. As in New Model, P/S and the total slip
// take their sizes from the fields and their signs from the sense selected; a field left as Open
// showed it keeps the model's value unrounded. Refused, with the model unchanged, when 34 old faults
// are kept already, when the scale or the bed point spacing is 0, or for a typed fault of which a
// segment cannot slip, as New Model refuses it.
FaultOutcome AddNewFaultOK(ModelState& m, const NewFaultForm& form);
// Cancel, Escape and the close box: refused with kNewFaultRequired while the model waits for its
// fault.
bool AddNewFaultMayClose(const ModelState& m);

} // namespace ostrel
