#pragma once
// The cursors of the canvas.

#include <QCursor>

namespace ostrel {

// The cross-hair cursor of the canvas, built at start-up from the shipped cross-hair picture with
// its hot spot at (7, 7); the standard cross cursor when the picture could not be loaded.
QCursor& xcurs();

} // namespace ostrel
