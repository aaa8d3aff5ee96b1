/*
 * Builds the plain geometric values that the plot layers draw: factory functions fill the shared
 * PlotShape fields by kind, and the IsFinite checks let callers drop anything that would land at a
 * non-finite canvas position. ScrollOffset turns a scroll bar's value into a pixel offset.
 * TrishearZoneEnds and KinkAxisLine read the fault from ModelState and return segments in model
 * units, before any scroll offset is added.
 */
#include "session/PlotGeometry.h"

#include <cmath>

namespace ostrel {

PlotShape PlotShape::Line(double x1, double y1, double x2, double y2, Color color, double width) {
    PlotShape s;
    s.kind = Kind::Line;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.color = color;
    s.width = width;
    return s;
}

PlotShape PlotShape::Oval(double cx, double cy, double w, double h, double rotation, Color border,
                          double borderWidth, bool filled, Color fill) {
    PlotShape s;
    s.kind = Kind::Oval;
    s.x1 = cx;
    s.y1 = cy;
    s.x2 = w;
    s.y2 = h;
    s.rotation = rotation;
    s.color = border;
    s.width = borderWidth;
    s.filled = filled;
    s.fill = fill;
    return s;
}

bool PlotShape::IsFinite() const {
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2) &&
           std::isfinite(rotation) && std::isfinite(width);
}

bool PlotSegment::IsFinite() const {
    return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

int ScrollOffset(Integer drawingAreaDim, int canvasExtent, int otherBarThickness, int barValue,
                 int previousOffset) {
    // The range is computed in double so that the sign test below sees it directly.
    const double range = static_cast<double>(2 * drawingAreaDim - canvasExtent + otherBarThickness);
    if (range <= 0.0)
        return previousOffset;
    // Example: dim 3000, extent 800, other bar 15 give range 5215; value 40 gives 521, and value
    // 60 gives -521, because truncation goes toward zero.
    return static_cast<int>(std::trunc((50 - barValue) * range / 100.0));
}

TrishearZoneLines TrishearZoneEnds(const ModelState& m) {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    m.bedMaxMin(minX, minY, maxX, maxY);
    const Vertex tip = m.xyf(m.nr + 1);

    TrishearZoneLines z;
    z.hangingWall = {tip.x, tip.y, maxX, tip.y};
    if (m.hwbSlope != 0.0)
        z.hangingWall = {tip.x, tip.y, -m.b / m.hwbSlope, 0.0};
    // A neg of 1 or more puts the footwall end to the right of the beds; otherwise it goes to the
    // left.
    const double fwX = m.neg >= 1 ? maxX + 300.0 : minX - 300.0;
    z.footwall = {tip.x, tip.y, fwX, m.fwbSlope * fwX + m.c};
    z.hangingWallDrawn = z.hangingWall.IsFinite();
    z.footwallDrawn = z.footwall.IsFinite();
    return z;
}

bool KinkAxisLine(const ModelState& m, Integer i, PlotSegment& axis) {
    const Vertex bend = m.xyf(i + 1);
    // A zero slope returns before axis is written, so the caller's axis keeps its earlier
    // contents.
    if (m.slopeKink(i) == 0.0)
        return false;
    axis = {bend.x, bend.y, -m.e(i) / m.slopeKink(i), 0.0};
    return axis.IsFinite();
}

} // namespace ostrel
