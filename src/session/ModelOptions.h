#pragma once
// The rules of the settings palette: the text typed into its fields turned into stored model
// options and plot styles, the velocity-field choice, and the stored values turned back into the
// text the palette shows. The palette only moves text and clicks between its controls and these.

#include "model/ModelState.h"

#include <QString>
#include <array>
#include <vector>

namespace ostrel {

class ForwardRun;

// ---- model options ----
// Each setter stores the typed value and returns an empty text, or, when the text is not one finite
// number within the field's range (see FieldEntries.h), stores nothing and returns the message that
// refuses it. The palette decides when to show it: it has no OK and reads a field at every
// keystroke, so the text passes through "", "-" or "1," on its way to what is typed.

// Bed length: the typed value, no longer than 1000 vertex spacings (the spacing stored now), and
// 100 when that leaves nothing above 0.
QString SetBedLength(ModelState& m, const QString& text);
// The spacing; then the bed-length rule again, from the length as typed (lengthText), so that a bed
// never holds more than 1000 vertices whichever of the two was typed last.
QString SetBedPtSpacing(ModelState& m, const QString& text, const QString& lengthText);
// The slip increment the user enters: slip per increment on the first fault segment, and on every
// later one what its bend makes of it, every bend fitted to it (EnterSlipIncrement). 0 is refused: a
// run of increments of 0 never ends. While a run goes on (runGoingOn, nullptr when none does) it takes
// the increment from its next one, judged as Run judges a new run from the slip so far
// (RunningIncrementRefusal, with the run's round-off), and then carries it (TakeRunningIncrement).
QString SetSlipIncrement(ModelState& m, const QString& text, const ForwardRun* runGoingOn);
// The slip increment the palette shows: the one the user entered, which Return in the field keeps,
// not the one a run of a single segment under similar folding derives from it.
QString SlipIncrementText(const ModelState& m);
// Why the palette takes no change of folding while a run goes on.
inline const QString kFoldingUnderRun = QStringLiteral(
    "The folding cannot be changed while a forward run goes on: the run would take it from its next "
    "increment, over bends fitted to the folding it started with. Let the run end (a click stops it), "
    "then choose the folding again. Nothing was changed.");
// Parallel folding, or similar folding at the shear angle alpha (radians), as the palette chooses
// them. A change of folding (ChangesFolding) fits every bend of the fault to the new one, as Modify
// fits it (FitBendsToFolding); while a run goes on (runGoing) it is refused with kFoldingUnderRun and
// nothing changes. The shear angle of parallel folding is stored whenever.
QString SetFolding(ModelState& m, bool parallel, double alpha, bool runGoing);
// The inclined-shear angle of similar folding, typed in degrees, stored in radians through SetFolding.
QString SetShearAngle(ModelState& m, const QString& text, bool runGoing);
QString SetCenterConc(ModelState& m, const QString& text);
// The hanging-wall share of the apical angle of asymmetric zones, a fraction.
QString SetHWpercent(ModelState& m, const QString& text);

// The trishear velocity field as the palette offers it. Linear is the centre-concentrated field
// with an exponent of exactly 1.
enum class VelocityField { Linear, Sine, CenterConcentrated };
// The field a model uses, as the palette selects it.
VelocityField ShownVelocityField(const ModelState& m);
// The user selects a field. Linear resets the exponent to 1, Sine keeps it for later, and
// CenterConcentrated takes it from the text of the exponent field, keeping the exponent it had (and
// returning the refusal) when that text is not a usable number.
QString SelectVelocityField(ModelState& m, VelocityField field, const QString& exponentText);

// ---- plot styles ----
// The palette's style rows, in the order they stand on it.
enum class StyleRow {
    PreGrowth,
    Growth,
    AdHoc,
    ActiveFault,
    InactiveFaults,
    TrishearZone,
    KinkAxes,
    Ellipses,
    FifthEllipses,
    PrincipalAxes,
    LNFEs,
};
inline constexpr int kStyleRowCount = 11;

Color StyleColor(const ModelState& m, const DefaultsState& d, StyleRow row);
Single StyleWeight(const ModelState& m, const DefaultsState& d, StyleRow row);
// A weight typed into a row: stored as it comes (no sign test), and for the pre-growth and growth
// rows also in every bed of the group. Ad hoc beds have no weight of their own. Refused, as the
// setters above, when it is not a finite number from -100 to 100.
QString SetStyleWeight(ModelState& m, DefaultsState& d, StyleRow row, const QString& text);
// A colour chosen for a row: stored, and for the three bed rows also in every bed of the group.
void SetStyleColor(ModelState& m, DefaultsState& d, StyleRow row, Color color);

// ---- an entry as a whole ----
// Everything the palette's fields write. The palette stores each keystroke that reads as a number,
// so an entry on its way to "1,5" has stored 1 before it turns unusable: the values kept as an entry
// begins are put back when the entry is refused as it ends, and a refused entry changes nothing.
struct PaletteValues {
    double BedLength = 0.0;
    double BedPtSpacing = 0.0;
    double slipIncrement = 0.0; // the entered one (ModelState::EnteredSlipIncr)
    double Alpha = 0.0;
    // The increments and the bends as the slip increment and the shear angle fitted them.
    struct BendFit {
        Array1<double> slipIncr, slopeKink, e;
        double enteredSlipIncr = 0.0;
        double derivedSlipIncr = 0.0;
    } bendFit;
    double CenterConc = 0.0;
    double HWpercent = 0.0;
    std::array<Single, kStyleRowCount> weights{};
    std::vector<Single> bedWeights; // of beds 1 to nbeds
};
PaletteValues KeepPaletteValues(const ModelState& m, const DefaultsState& d);
// runGoing: a forward run goes on, which may have started since the entry began and then carries the
// increment, the shear angle and the bends the entry gave it: those stay.
void RestorePaletteValues(ModelState& m, DefaultsState& d, const PaletteValues& kept, bool runGoing);

// ---- text shown by the palette ----
// The palette's values are stored as they were typed, so a tiny one is meant (a slip increment of
// 1e-07) and keeps its digits rather than showing a 0 it would not take back (see ShownSmallNumber).
// Plain decimal otherwise, whole numbers without a point.
QString OptionText(double value);
// Radians shown in degrees, rounded as OptionText rounds, so that an angle typed in degrees shows as
// typed after its round trip through radians.
QString DegreesText(double radians);
// A line weight in the fewest digits that read back as the same Single.
QString WeightText(Single weight);

} // namespace ostrel
