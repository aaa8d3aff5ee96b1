#pragma once
// The rules of the editing sheets that move the section, the ad hoc beds and the scanned picture,
// and that tie the canvas to the user's units. The sheets only move text between their fields and
// these functions; every function checks before it changes anything.

#include "io/Picture.h"
#include "model/ModelState.h"

#include <QPoint>
#include <QString>
#include <optional>

namespace ostrel {

// Said when a sheet would convert with a model scale that is not a finite number above 0.
inline const QString kUnusableScaleMessage =
    QStringLiteral("The model scale must be a number above 0. Set it with Model > Set Scale and Origin.");
// The scales (model units a canvas unit) Set Scale and Origin accepts: a section typed in model
// units then stays within reach of the canvas.
inline constexpr double kLeastScale = 1e-9;
inline constexpr double kGreatestScale = 1e9;
// Whether the scale a typed pixel count and distance give lies from kLeastScale to kGreatestScale,
// the round-off of the division aside: a ratio typed at a bound, such as 100 pixels for 1e-07 units,
// is taken although its quotient may fall a unit in the last place outside.
bool ScaleWithinBounds(double scale);

// The model scale is a finite number above 0: nothing is converted with any other.
bool UsableScale(double scale);

// Moves the whole section by (deltaX, deltaY) model units, a positive deltaX to the right and a
// positive deltaY up: the fault, the model beds (and their tops), the ad hoc beds while present, the
// strain markers, the particle paths and the old faults; then recomputes the fault's intercepts.
// Returns false, with nothing moved, when the scale is not usable.
bool MoveModel(ModelState& m, double deltaX, double deltaY);

// Moves only the ad hoc beds, and only while they are present. False, nothing moved, when the scale
// is not usable.
bool MoveAdHocBeds(ModelState& m, double deltaX, double deltaY);

// The Okay of Move Model and of Move Ad Hoc Beds: the typed "delta X =" and "delta Y =" (model units),
// then the move. False, after a message and with nothing moved, when the scale is not usable or an
// offset is not a finite number within reach of the canvas.
bool MoveModelOK(ModelState& m, const QString& deltaX, const QString& deltaY);
bool MoveAdHocBedsOK(ModelState& m, const QString& deltaX, const QString& deltaY);

// Rotate Model's Okay: the typed "Rotation angle =" in degrees; nothing, after a message, when it is
// not a finite number within range.
std::optional<double> RotationEntry(const QString& text);

// The pixel count and distance that state the present scale, and that scale exactly: 100 pixels for
// 100 x scale units, or 1 pixel for scale units where 100 pixels span more units than the field takes.
struct ScaleEntries {
    QString pixels;
    QString units;
    double scale = 0.0;
};
ScaleEntries ScaleEntriesOf(const ModelState& m);

// The scale that pixels and units give: |units / pixels|; nothing when it is not usable (a count or
// a distance of 0, or numbers that overflow).
std::optional<double> ScaleFromEntries(double pixels, double units);

// Sets the new scale and, when given, the new origin (unscrolled canvas pixels). With rescale the
// model keeps its model coordinates and grows or shrinks on the canvas; without it every point
// keeps its canvas place and each model bed's top is re-expressed from its first vertex's canvas
// height. The same scale and origin change nothing. Returns false, with nothing changed, when the
// new scale is not usable.
bool SetScaleAndOrigin(ModelState& m, double newScale, std::optional<QPoint> origin, bool rescale);

// Set Scale and Origin's Okay: the scale the typed "pixels =" and "units" give; nothing, after a
// message naming what is wrong, when either is not a finite number within range or is 0, or when
// they give a scale outside kLeastScale..kGreatestScale (ScaleWithinBounds). Fields that still hold
// the texts shown at the opening give the scale shown, bit for bit; none is shown by default.
std::optional<double> ScaleFromTexts(const QString& pixels, const QString& units,
                                     const ScaleEntries& shown = {});

// The picture sheet's opening texts: the scale in percent and the rotation in degrees,
// counter-clockwise positive.
struct PictureEntries {
    QString scalePercent;
    QString rotationDegrees;
};
PictureEntries PictureEntriesOf(const PictureShape& pix);

// "scale =": the picture's scale from percent and its rotation from degrees; unless the offset is
// to be dragged with the mouse, moves it by the offsets in model units (positive X right, positive
// Y up). False, nothing changed, when the offset is typed and the model scale is not usable.
bool PlacePicture(PictureShape& pix, double scalePercent, bool dragOffset, double offsetX, double offsetY,
                  double rotationDegrees, double modelScale);

// "fit window width": as wide as the canvas, its top-left corner at the top left of the drawing
// area, turned by the rotation. False, nothing changed, for an empty picture or canvas.
bool FitPictureToWidth(PictureShape& pix, int canvasWidth, double rotationDegrees);

// The picture sheet's Okay from its texts: "scale =" (percent), "offset X =" and "Y =" (model units,
// read only when the offset is typed) and "rotation =" (degrees), or with fitWidth the rotation
// alone. False, after a message and with the picture unchanged, when a field it reads is not a
// finite number within range or the model scale is not usable for a typed offset.
bool PicturePlacementOK(PictureShape& pix, bool fitWidth, int canvasWidth, const QString& scalePercent,
                        bool dragOffset, const QString& offsetX, const QString& offsetY,
                        const QString& rotationDegrees, double modelScale);

} // namespace ostrel
