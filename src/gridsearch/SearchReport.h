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

// The four pieces of plain text a search appends to the run log, in order; each begins with its
// line end and the last has none after it. run is the search's number.
QStringList SearchReportTexts(const GridSearchState& search, Integer run);

// The eight filled rows of the results table: run, parameter, best, minimum, maximum and step.
// model gives the scale and origin of the tip positions.
std::vector<std::array<QString, 6>> SearchReportRows(const GridSearchState& search, const ModelState& model,
                                                     Integer run);

// Puts the search's result into the program's model. The result is the model the search started
// from with the best restoration applied; what the search never moves (strain markers, particle
// paths, old faults, the growth surface, the ad hoc beds, the picture) and what the user may change
// while it runs (line styles, the beds' colours, weights, shown and selected flags, the marker
// selection, animation recording, the screen extent) stay as the program holds them.
void InstallSearchResult(ModelState& program, ModelState result);

} // namespace ostrel
