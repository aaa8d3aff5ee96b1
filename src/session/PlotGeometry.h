#pragma once
// Geometry of the plot: the drawing primitives that the plot is built of, the scroll offsets and the
// end points of the trishear-zone boundaries and of the kink axes. The screen renderer and the
// figure exports share these so that a figure shows what the screen shows.

#include "model/ModelState.h"

#include <cstdint>
#include <vector>

namespace ostrel {

// A pen of the drawing context: colour and width in pixels.
struct PlotPen {
    Color color = 0x000000;
    double width = 1.0;
    bool operator==(const PlotPen&) const = default;
};

// One member of the plot's shape group. A line runs from (x1, y1) to (x2, y2). An oval has its
// centre at (x1, y1), its width x2 and its height y2, turned by rotation radians (clockwise on the
// y-down canvas), a border of the given colour and width, and an optional opaque fill.
struct PlotShape {
    enum class Kind : std::uint8_t { Line, Oval };
    Kind kind = Kind::Line;
    bool filled = false;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double rotation = 0.0;
    Color color = 0x000000;
    double width = 1.0;
    Color fill = 0x000000;

    static PlotShape Line(double x1, double y1, double x2, double y2, Color color, double width);
    static PlotShape Oval(double cx, double cy, double w, double h, double rotation, Color border,
                          double borderWidth, bool filled, Color fill);
    // Every coordinate and size is a finite number.
    bool IsFinite() const;
};

// One thing drawn straight onto the canvas with a pen, outside the shape group. A line runs from
// (x1, y1) to (x2, y2); a rectangle has its left, top, width and height in x1, y1, x2, y2; a
// number is written as decimal text with the left end of its baseline at (x1, y1); a polygon is
// the closed outline through points first .. first + count - 1 of the scene's point list.
struct CanvasOp {
    enum class Kind : std::uint8_t { Line, Rect, Number, Polygon };
    Kind kind = Kind::Line;
    PlotPen pen;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    long long number = 0;
    int first = 0;
    int count = 0;
};

struct IntPoint {
    int x = 0;
    int y = 0;
    bool operator==(const IntPoint&) const = default;
};

// A straight piece of the plot in internal units (no scroll offsets).
struct PlotSegment {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    bool IsFinite() const;
};

// ---- scroll offsets -----------------------------------------------------------------------------

// Offset of one scroll direction: range = 2 * drawingAreaDim - canvas extent + thickness of the
// other scroll bar; with range > 0 the offset is (50 - value) * range / 100 truncated toward zero,
// otherwise the previous offset stays. Returns the offset to use.
int ScrollOffset(Integer drawingAreaDim, int canvasExtent, int otherBarThickness, int barValue,
                 int previousOffset);

// ---- fault geometry -----------------------------------------------------------------------------

// The two boundaries of the trishear zone as drawn, both from the tip xyf(nr + 1). The hanging-wall
// boundary ends where it meets y = 0, or at the largest bed x at the tip's height when it is
// horizontal; the footwall boundary ends 300 units beyond the beds on the side the fault sense
// gives. A boundary whose end is not a finite point has its flag cleared and is not drawn.
struct TrishearZoneLines {
    PlotSegment hangingWall;
    PlotSegment footwall;
    bool hangingWallDrawn = false;
    bool footwallDrawn = false;
};
TrishearZoneLines TrishearZoneEnds(const ModelState& m);

// The kink axis of bend i + 1 (i = 1 .. nr - 1): from the bend xyf(i + 1) up to where the axis line
// y = slopeKink(i) * x + e(i) meets y = 0. A horizontal axis never meets it, so it has no end;
// false then, and also when an end is not finite.
bool KinkAxisLine(const ModelState& m, Integer i, PlotSegment& axis);

} // namespace ostrel
