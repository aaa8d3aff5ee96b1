#include "session/CanvasReadouts.h"

#include "model/MouseDrawing.h"
#include "model/NumberFormat.h"

#include <cmath>

namespace ostrel {

QString PositionReadout(const ModelState& m, const CanvasPointer& p) {
    const int px = p.X - p.dx;
    const int py = p.Y - p.dy;
    if (p.pixels)
        return QStringLiteral("X = ") + ShownNumber(px) + QStringLiteral(";  Y = ") + ShownNumber(py);
    double x = 0.0, y = 0.0;
    m.ScreenToModel(px, py, x, y);
    return QStringLiteral("X = ") + ShownLength(x, m.scale) + QStringLiteral(";  Y = ") +
           ShownLength(y, m.scale);
}

QString DragReadout(const ModelState& m, int xDown, int yDown, const CanvasPointer& p, bool drawingFault) {
    double length = 0.0;
    if (p.pixels) {
        length = std::hypot(double(p.X - xDown), double(p.Y - yDown));
    } else {
        // The scroll offsets are the same at both ends, so they cancel.
        double x = 0, y = 0, x0 = 0, y0 = 0;
        m.ScreenToModel(p.X - p.dx, p.Y - p.dy, x, y);
        m.ScreenToModel(xDown - p.dx, yDown - p.dy, x0, y0);
        length = std::hypot(x - x0, y - y0);
    }

    // The minus turns the y-down screen into an angle that rises to the right. A drawn fault's
    // segment runs from the last fixed vertex to the pointer; the first one from the press, since
    // the fault's lower vertex is placed only by its release.
    double angle = 0.0;
    if (drawingFault && !DrawingFirstSegment(m)) {
        const Vertex& last = m.xyf(m.nr);
        angle = -kDegPerRad * std::atan(((p.Y - p.dy) - last.y) / ((p.X - p.dx) - last.x));
    } else if (p.X == xDown) {
        angle = 90.0;
    } else {
        angle = -kDegPerRad * std::atan(double(p.Y - yDown) / double(p.X - xDown));
    }
    const QString lengthMask = QStringLiteral("####.0");
    const QString lengthText =
        p.pixels ? FormatMask(length, lengthMask) : ShownLengthMasked(length, m.scale, lengthMask);
    return QStringLiteral("Length = ") + lengthText + QStringLiteral(";     Angle = ") +
           FormatMask(angle, QStringLiteral("-####.0"));
}

} // namespace ostrel
