#pragma once
// The two read-outs under the plot: where the pointer is, and how long and at what angle the line
// of a drag runs.

#include "model/ModelState.h"

#include <QString>

namespace ostrel {

// Where the pointer lies and how the plot is scrolled, all in canvas pixels.
struct CanvasPointer {
    int X = 0, Y = 0;    // the pointer
    int dx = 0, dy = 0;  // the scroll offsets: canvas (X, Y) lies over the internal point (X - dx, Y - dy)
    bool pixels = false; // Shift held: pixel coordinates instead of model units
};

// "X = x;  Y = y": the model coordinates of the point under the pointer, to the places the scale
// gives a length (ShownLength), or with pixels the internal point itself in whole pixels (the frame
// of the stored geometry and of a picture opened at its default place, whatever the scrolling).
QString PositionReadout(const ModelState& model, const CanvasPointer& pointer);

// "Length = l;     Angle = a" of a drag from the press (xDown, yDown) to the pointer: the length in
// model units (with pixels, canvas pixels), the angle in degrees, positive for a line rising to the
// right on the screen. While a fault is drawn the angle is that of the segment being dragged: from
// the last fixed fault vertex xyf(nr) to the pointer, or for the first drawn segment from the press.
QString DragReadout(const ModelState& model, int xDown, int yDown, const CanvasPointer& pointer,
                    bool drawingFault);

} // namespace ostrel
