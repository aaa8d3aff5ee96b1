#pragma once
// The user's side of a running and an ended grid search: the progress read-outs, the best model
// put into the program's model, and the report in the run log and the results table.

#include "gridsearch/GridSearchState.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace ostrel {

inline const QString kSaveInterimQuestion =
    QStringLiteral("Do you want to save the interim results so that you can resume later?");

// Ticks (1/60 s) of a steady clock: the search's elapsed time is a difference of two.
Integer TicksNow();

// The share of trial models done in whole percent, truncated, within 0..100; 0 for a search
// without models.
Integer ProgressPercent(Integer nModel, Integer totalModels);
// Elapsed minutes between two tick counts.
double ElapsedMinutes(Integer ticksStart, Integer ticksEnd);
// The progress window's time read-out: "elapsed time = " + minutes + " minutes".
QString ElapsedTimeText(Integer ticksStart, Integer ticksEnd);

// What the report of a search says when no trial model restored its key bed (no fit, so no best
// model): the search installs nothing.
inline const QString kNoModelRestored =
    QStringLiteral("No model restored the key bed: no trial model of this search fitted it with a line at "
                   "any displacement it reached, so there are no best values, and the model was left as it "
                   "was.");

// The four pieces of plain text a search appends to the run log, in order; each begins with its
// line end and the last has none after it. run is the search's number. A search that ended before
// its last model gives the models scored "of" the total; the seconds per model are those of the
// models scored while its clock ran. A search without a fit says kNoModelRestored in place of the best
// restoration, then the key bed and the models, and gives no chi-square.
QStringList SearchReportTexts(const GridSearchState& search, Integer run);

// The eight filled rows of the results table: run, parameter, best, minimum, maximum and step.
// model gives the scale and origin of the tip positions, which show the places the scale gives a
// length (ShownLength). A search without a fit has no best value: "--" in every row.
std::vector<std::array<QString, 6>> SearchReportRows(const GridSearchState& search, const ModelState& model,
                                                     Integer run);

// Writes into model what a search finds and restores, from result (the search's copy after its
// final pass): the beds it restored (their points, counts, dips, tops and intercepts), the fault of
// one segment with its tip, ramp, sense of dip and lines, the slip, displacement, propagation and
// slip increment, the P/S ratio, the trishear angle and the zone's boundaries. Everything else
// stays as model holds it: what the search never moves (strain markers, particle paths, old faults,
// the growth surface, the ad hoc beds, the picture) and every setting the user may change while it
// runs (the palette's bed length, point spacing, strain, particle paths, clipping, folding and its
// angle, velocity field, asymmetry, line styles, the beds' colours, weights, shown and selected
// flags, the marker selection, animation recording, the screen extent). The search never varies
// the velocity field's concentration, so that stays as the user left it too.
void CopySearchFields(const ModelState& result, ModelState& model);

// Puts the search's result into the program's model (CopySearchFields), showing the fault in the
// sense it was restored in: the search restores a thrust with negative increments, so its slip,
// displacement and propagation are negative; the program's model takes them negated (a thrust's
// positive, a normal fault's negative), as the report's "Displacement" does, while the slip
// increment keeps the restoring sign, so that Run and Continue take the same increments as on the
// search's own result.
void InstallSearchResult(ModelState& program, const ModelState& result);

} // namespace ostrel
