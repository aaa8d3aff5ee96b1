#pragma once
// The rules of the settings palette: the text typed into its fields turned into stored model
// options and plot styles, the velocity-field choice, and the stored values turned back into the
// text the palette shows. The palette only moves text and clicks between its controls and these.

#include "model/ModelState.h"

#include <QString>

namespace ostrel {

// ---- model options ----
// Bed length: the typed value, no longer than 1000 vertex spacings (the spacing stored now), and
// 100 when that leaves nothing above 0.
void SetBedLength(ModelState& m, const QString& text);
void SetBedPtSpacing(ModelState& m, const QString& text);
// Slip per increment on the first fault segment; the other segments keep theirs.
void SetSlipIncrement(ModelState& m, const QString& text);
// The inclined-shear angle of similar folding, typed in degrees, stored in radians.
void SetShearAngle(ModelState& m, const QString& text);
void SetCenterConc(ModelState& m, const QString& text);
// The hanging-wall share of the apical angle of asymmetric zones, a fraction.
void SetHWpercent(ModelState& m, const QString& text);

// The trishear velocity field as the palette offers it. Linear is the centre-concentrated field
// with an exponent of exactly 1.
enum class VelocityField { Linear, Sine, CenterConcentrated };
// The field a model uses, as the palette selects it.
VelocityField ShownVelocityField(const ModelState& m);
// The user selects a field. Linear resets the exponent to 1, Sine keeps it for later, and
// CenterConcentrated takes it from the text of the exponent field.
void SelectVelocityField(ModelState& m, VelocityField field, const QString& exponentText);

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
// A weight typed into a row: stored as it comes (no bound, no sign test), and for the pre-growth
// and growth rows also in every bed of the group. Ad hoc beds have no weight of their own.
void SetStyleWeight(ModelState& m, DefaultsState& d, StyleRow row, const QString& text);
// A colour chosen for a row: stored, and for the three bed rows also in every bed of the group.
void SetStyleColor(ModelState& m, DefaultsState& d, StyleRow row, Color color);

// ---- text shown by the palette ----
// Plain decimal, whole numbers without a point.
QString OptionText(double value);
// Radians shown in degrees, rounded to 12 significant digits so that an angle typed in degrees
// shows as typed after its round trip through radians.
QString DegreesText(double radians);
// A line weight in the fewest digits that read back as the same Single.
QString WeightText(Single weight);

} // namespace ostrel
