#pragma once
// Plain text at the end of the run log: what a command reports beside the model's own records (a
// grid search's report, a picked strain marker, a picture read at a lower resolution).

#include <QString>

namespace ostrel {

class Window1;

void AppendToRunLog(Window1& w, const QString& text);

} // namespace ostrel
