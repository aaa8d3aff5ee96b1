#pragma once
// Paints a built plot scene with a QPainter in one pass: white background, the scanned picture,
// what goes straight onto the canvas, the shape group and the overlays. Lines are clipped to a
// margin around the canvas before they reach the painter, so a far-away end point costs nothing.

#include "io/Picture.h"
#include "session/PlotLayers.h"

#include <QColor>

class QPainter;

namespace ostrel {

inline QColor ToQColor(Color c) {
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | c));
}

// Paints the whole scene onto a canvas of the given size. picture is drawn when the scene asks for
// it and picture is not null; (dx, dy) are the scroll offsets of this paint. Leaves the painter's
// pen black and 1 pixel wide.
void PaintPlotScene(QPainter& g, const PlotScene& scene, const PictureShape* picture, int dx, int dy,
                    int width, int height);

// Paints only the shape group: the frame of an animation.
void PaintShapeGroup(QPainter& g, const std::vector<PlotShape>& group, int width, int height);

// Clips the segment to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                 double bottom);

} // namespace ostrel
