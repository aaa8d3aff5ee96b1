#pragma once
// The main window's model and file commands that start runs and switch animation recording.

#include "model/ModelState.h"

#include <QString>

namespace ostrel {

// The question of File > New when the last model's fault was drawn with the mouse.
inline const QString kSameFaultQuestion =
    QStringLiteral("Do you want to use the same multibend fault trace as last time?");

// Model > Continue: once the accumulated slip has reached the total slip in the direction of the
// increments, the total grows by one run's slip; a run stopped early keeps its total and resumes
// towards it. A zero increment changes nothing.
void ExtendSlipForContinue(ModelState& m);

} // namespace ostrel
