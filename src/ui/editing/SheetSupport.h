#pragma once
// What the editing sheets share besides their placed controls.

#include "ui/platform/FormControls.h"

#include <QString>

namespace ostrel {

// Said when a sheet would convert with a model scale that is not a finite number above 0.
inline const QString kUnusableScaleMessage =
    QStringLiteral("The model scale must be a number above 0. Set it with Model > Set Scale and Origin.");

} // namespace ostrel
