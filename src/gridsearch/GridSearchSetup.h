#pragma once
// Turning the entries of the grid-search parameter form into the search state: the ranges in
// internal units, the options, the key bed, the ad hoc beds as the model beds to restore, the
// slip increment of the search, the counts and the number of trial models.

#include "gridsearch/GridSearchState.h"

#include <QString>

namespace ostrel {

inline const QString kSelectKeyBed = QStringLiteral("You must select a Key Bed from the popup menu!");

// The captions of the parameter form's rows, as its labels show them, and the title of the box of
// the tip rows, whose one step serves both.
inline const QString kRampCaption = QStringLiteral("Ramp angle:");
inline const QString kPSCaption = QStringLiteral("P/S ratio:");
inline const QString kAngleCaption = QStringLiteral("Zoraredo angle:");
inline const QString kDisplacementCaption = QStringLiteral("Displacement:");
inline const QString kTipXCaption = QStringLiteral("X (hz):");
inline const QString kTipYCaption = QStringLiteral("Y (vt):");
inline const QString kTipBox = QStringLiteral("Tip Line");
// A field of the form as a message names it: its row's caption in quotes without the ":", then
// its column ("minimum", "maximum" or "step"), as in "\"Displacement\" step".
QString FormFieldName(const QString& caption, const QString& column);

// The step of a range that does not lead from its minimum to its maximum, named by the caption of
// its row (for the tip positions, their box).
QString StepRefusal(const QString& caption);
// The displacement step only caps the slip increment, but it must not be 0.
QString ZeroStepRefusal(const QString& caption);
inline const QString kSearchIncrementZero = QStringLiteral(
    "The search cannot start: the \"Slip increment\" is 0, so no trial would restore the key bed. Set a "
    "slip increment other than 0 in Windows > Inspector. Nothing was changed.");
// Ranges whose values are too many to count: one range past kMostRangeValues, or trial models in all
// past what an Integer holds.
inline const QString kTooManyModels =
    QStringLiteral(
        "The ranges and steps give more trial models than a search can count: more than %1 values "
        "in one range, or more than %2 trial models in all. Choose larger steps or smaller ranges. "
        "Nothing was changed.")
        .arg(kMostRangeValues)
        .arg(std::numeric_limits<Integer>::max());
inline const QString kTooManyAngles = QStringLiteral(
    "The Zoraredo angle range and step give more than 1048576 angles, the most a search can try. "
    "Choose a larger step. Nothing was changed.");
inline const QString kTrialTooLong = QStringLiteral(
    "Each trial would take more than 1000000 slip increments (the maximum displacement divided by the "
    "slip increment, which is the displacement step or the smaller slip increment set in Windows > "
    "Inspector). Choose a smaller maximum displacement or a larger step. Nothing was changed.");
// A first fitted displacement that no trial reaches, so that no model could restore the key bed:
// past the maximum displacement in size, or past the increments a trial takes without a fit
// (LastIncrementWithoutFit) when trials do not always run to the maximum.
inline const QString kDisplacementMinimumPastMaximum = QStringLiteral(
    "No trial would reach the \"Displacement\" minimum, so no model could restore the key bed: a trial "
    "restores it from a displacement of 0 up to the size of the maximum and fits it from the size of the "
    "minimum on, whatever their signs, and here the minimum is the larger. Choose a minimum no larger in "
    "size than the maximum. Nothing was changed.");
inline const QString kDisplacementMinimumPastTrials =
    QStringLiteral(
        "No trial would reach the \"Displacement\" minimum, so no model could restore the key bed: a trial "
        "that has fitted nothing stops after %1 slip increments (the slip increment is the displacement "
        "step or the smaller slip increment set in Windows > Inspector), and the minimum lies further. "
        "Check \"always search to max displ.\", or choose a smaller minimum or a larger slip increment. "
        "Nothing was changed.")
        .arg(LastIncrementWithoutFit(kMaxRunIncrements, 1.0, kRestorationWindow, false));
// The key bed chosen has no points (an ad hoc bed whose drawing has just begun).
QString KeyBedWithoutPoints(Integer keyBed);

// The form's entries as numbers, in the units typed: ramp and trishear angles in degrees (the full
// apical angle), displacements, tip positions and the tip step in model units.
struct GridSearchEntries {
    double rampMin = 0.0, rampMax = 0.0, rampStep = 0.0;
    double PSmin = 0.0, PSmax = 0.0, PSstep = 0.0;
    double TSAmin = 0.0, TSAmax = 0.0, TSAstep = 0.0;
    double DisplMin = 0.0, DisplMax = 0.0, DisplStep = 0.0;
    double Xmin = 0.0, Xmax = 0.0, Ymin = 0.0, Ymax = 0.0, XYstep = 0.0;
    bool toMaxDispl = false, allBeds = false, columnText = false, mouseRegion = false, slice2D = false;
    bool rectRegion = false;
    bool reverse = true;    // "Reverse" selected, else "Normal"
    Integer keyBedRow = -1; // selected row of the key-bed pop-up, -1 for none
};

// The form's OK up to the launch. Returns an empty text when the search is set up; otherwise the
// message to show, from the first check that fails: kSelectKeyBed when no key bed is chosen (the
// search keeps the ranges, options and key bed as typed; the model is unchanged), then (nothing
// changed) StepRefusal for the first range, in the form's order, whose step does not lead from its
// minimum to its maximum, ZeroStepRefusal for a displacement step of 0, kSearchIncrementZero,
// kTooManyModels, kTooManyAngles, kTrialTooLong, kDisplacementMinimumPastMaximum or
// kDisplacementMinimumPastTrials and KeyBedWithoutPoints. Every check comes before
// anything changes, so a search that is set up can be launched. With mouseRegion the tip region and
// its counts are left to the drag on the canvas.
QString SetUpSearch(const GridSearchEntries& entries, GridSearchState& search, ModelState& model);

// What setting a search up changes in the program's model, as it was before (SetUpSearch and
// PrepareResume keep it in the search's modelBefore): the model beds, which take the ad hoc beds'
// points, and the fault, cut to its first segment with its tip back at its start, with the ramp,
// sense and slip increment of the search and a symmetric zone. Restore puts them back, so that a
// search that restores nothing leaves the model as it was; everything else stays as the model holds
// it. Costs the fields and the bed rows a set-up writes, however large the model's other point sets.
class ModelBeforeSearch {
public:
    explicit ModelBeforeSearch(const ModelState& model);
    void Restore(ModelState& model) const;

private:
    ModelFields fields_;
    Array2<Vertex> beds_; // the points of the bed rows a set-up writes
};

// Runs model m forward from its start to its total slip in increments of slipIncr.
void RunForwardToEnd(ModelState& m, double slipIncr);
// Digitizes model bed `bed` as the only ad hoc bed, as Forward->Ad Hoc copies model beds.
void TakeBedAsAdHoc(ModelState& m, Integer bed);
// A search target made by the forward model: the laid-out model m run forward to its total slip in
// increments of slipIncr, with its bed keyBed then digitized as the only ad hoc bed.
ModelState ForwardModelledTarget(ModelState m, double slipIncr, Integer keyBed);

} // namespace ostrel
