/*
 * Turns the model, the plot switches and the window state into a PlotScene of plain drawing
 * values. BuildPlot clears the scene and fills it layer by layer in a fixed order, and each layer
 * is gated by its switch. Lines go through helpers that drop any item with a non-finite
 * coordinate. The points list is shared: polygon operations refer to it by index. The pen is
 * carried through the layers. DrawEllipse may change it to a selected marker's style, and later
 * layers then write ad hoc bed numbers, the fault rubber band and overlays with that pen.
 */
#include "session/PlotLayers.h"

#include "model/MouseDrawing.h"
#include "session/ScaleAxes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ostrel {

namespace {

constexpr Color kBlack = 0x000000;
constexpr Color kParticlePathColor = 0xFF00FF;
constexpr Color kGridSearchAreaColor = 0xFF0000;

// Every line of the group goes through here: a shape with a coordinate that is not a finite number
// has no place on the canvas and is left out.
void CurveShapeFromLine(PlotScene& scene, double x1, double y1, double x2, double y2, Color color,
                        double width) {
    // IsFinite also tests the width and rotation, so a line with a non-finite width is left out as
    // well.
    const PlotShape shape = PlotShape::Line(x1, y1, x2, y2, color, width);
    if (shape.IsFinite())
        scene.group.push_back(shape);
}

void AddCanvasLine(std::vector<CanvasOp>& ops, const PlotPen& pen, double x1, double y1, double x2,
                   double y2) {
    if (!PlotSegment{x1, y1, x2, y2}.IsFinite())
        return;
    CanvasOp op;
    op.kind = CanvasOp::Kind::Line;
    op.pen = pen;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    ops.push_back(op);
}

void AddCanvasNumber(std::vector<CanvasOp>& ops, const PlotPen& pen, double x, double y, long long number) {
    // Only the anchor position is tested, because the number itself is an integer.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    CanvasOp op;
    op.kind = CanvasOp::Kind::Number;
    op.pen = pen;
    op.x1 = x;
    op.y1 = y;
    op.number = number;
    ops.push_back(op);
}

void AddParticlePaths(const ModelState& m, int dx, int dy, PlotScene& scene) {
    // A path with fewer than two steps adds no line; both indices start at 1.
    for (Integer p = 1; p <= m.nPP; ++p)
        for (Integer s = 1; s <= m.nPPsteps(p) - 1; ++s) {
            const Vertex a = m.PP(p, s);
            const Vertex b = m.PP(p, s + 1);
            CurveShapeFromLine(scene, a.x + dx, a.y + dy, b.x + dx, b.y + dy, kParticlePathColor, 1.0);
        }
}

void AddAdHocBeds(const ModelState& m, const DefaultsState& defaults, const PlotView& view,
                  const PlotPen& pen, PlotScene& scene) {
    const int dx = view.dx, dy = view.dy;
    for (Integer i = 1; i <= m.nDbeds; ++i) {
        const Integer n = m.dBed(i).nVert;
        if (view.ShowDefBedNumbers) {
            const Vertex first = m.defBeds(i, 1);
            const Vertex last = m.defBeds(i, n);
            // The first vertex is labelled 10 pixels to the left of its position and the last
            // vertex 5 to the right, so the two labels sit just past each end of the bed.
            AddCanvasNumber(scene.direct, pen, first.x - 10 + dx, first.y + dy, i);
            AddCanvasNumber(scene.direct, pen, last.x + 5 + dx, last.y + dy, i);
        }
        // A bed with fewer than two vertices adds no segment, but its numbers are still written
        // above.
        for (Integer k = 1; k <= n - 1; ++k) {
            const Vertex a = m.defBeds(i, k);
            const Vertex b = m.defBeds(i, k + 1);
            if (BedSegmentDrawn(a, b))
                CurveShapeFromLine(scene, a.x + dx, a.y + dy, b.x + dx, b.y + dy, m.dBed(i).color,
                                   defaults.DefBedsWeight);
        }
    }
}

void AddBeds(const ModelState& m, int dx, int dy, PlotScene& scene) {
    for (Integer i = 1; i <= m.nbeds; ++i) {
        const BedProperties& bed = m.bed(i);
        // A hidden bed is skipped entirely, vertices and all.
        if (!bed.shown)
            continue;
        for (Integer k = 1; k <= bed.nVert - 1; ++k) {
            const Vertex a = m.beds(i, k);
            const Vertex b = m.beds(i, k + 1);
            if (BedSegmentDrawn(a, b))
                CurveShapeFromLine(scene, a.x + dx, a.y + dy, b.x + dx, b.y + dy, bed.color, bed.weight);
        }
    }
}

void AddOldFaults(const ModelState& m, const DefaultsState& defaults, int dx, int dy, PlotScene& scene) {
    for (Integer f = 1; f <= m.nfaults; ++f)
        for (Integer k = 1; k <= kOldFaultPoints - 1; ++k) {
            const Vertex a = m.oldFaults(f, k);
            const Vertex b = m.oldFaults(f, k + 1);
            if (OldFaultSegmentDrawn(a, b))
                CurveShapeFromLine(scene, a.x + dx, a.y + dy, b.x + dx, b.y + dy, defaults.OFcolor,
                                   defaults.OFweight);
        }
}

void AddFault(const ModelState& m, const PlotView& view, const PlotPen& pen, PlotScene& scene) {
    // The first segment of a fault drawn with the mouse is only a rubber band until its gesture
    // places it; once placed (or fallen back to after a refused segment) it is drawn as it lies.
    const bool rubberBand = view.DrawingMBfault && DrawingFirstSegment(m) && view.draggingMouse;
    // While the rubber band is shown, the fault's existing segments are not drawn in this paint.
    if (rubberBand) {
        AddCanvasLine(scene.direct, pen, view.Xdown, view.Ydown, view.Xnow, view.Ynow);
        return;
    }
    // The nr segments join the nr + 1 vertices xyf(1) to xyf(nr + 1); the last of these is the
    // tip.
    for (Integer i = 1; i <= m.nr; ++i) {
        const Vertex a = m.xyf(i);
        const Vertex b = m.xyf(i + 1);
        CurveShapeFromLine(scene, a.x + view.dx, a.y + view.dy, b.x + view.dx, b.y + view.dy,
                           m.Fault.faultColor, m.Fault.faultWeight);
    }
}

void AddTrishearZone(const ModelState& m, int dx, int dy, PlotScene& scene) {
    const TrishearZoneLines zone = TrishearZoneEnds(m);
    for (const auto& [segment, drawn] :
         {std::pair{zone.hangingWall, zone.hangingWallDrawn}, std::pair{zone.footwall, zone.footwallDrawn}})
        if (drawn)
            CurveShapeFromLine(scene, segment.x1 + dx, segment.y1 + dy, segment.x2 + dx, segment.y2 + dy,
                               m.Fault.tsColor, m.Fault.tsWeight);
}

void AddKinkAxes(const ModelState& m, const PlotView& view, PlotScene& scene) {
    // A fault with one segment has no bend, so it has no kink axis.
    if (m.nr <= 1)
        return;
    // While a ramp-up fault of at most two segments is being drawn with the mouse, its axes are
    // left out.
    if (view.DrawingMBfault && m.RampUp && m.nr <= 2)
        return;
    for (Integer i = 1; i <= m.nr - 1; ++i) {
        PlotSegment axis;
        if (KinkAxisLine(m, i, axis))
            CurveShapeFromLine(scene, axis.x1 + view.dx, axis.y1 + view.dy, axis.x2 + view.dx,
                               axis.y2 + view.dy, m.Fault.kinkColor, m.Fault.kinkWeight);
    }
}

void AddOverlays(const PlotView& view, const PlotPen& pen, PlotScene& scene) {
    // The tools are tried in order: bed digitizing, then the grid-search area, then a plain drag
    // line. The plain line is skipped while a fault is being drawn, because AddFault already draws
    // that rubber band.
    if (!view.draggingMouse)
        return;
    if (view.DrawingBedWithMouse) {
        // The newest vertex follows the mouse; the band runs from the fixed vertex before it.
        if (view.tempVert == nullptr || view.nTempVert < 1)
            return;
        // The vertex before the newest is used, and truncation puts it on whole pixels, as the
        // mouse position is.
        const Vertex fixed = (*view.tempVert)(view.nTempVert - 1);
        AddCanvasLine(scene.overlay, pen, std::trunc(fixed.x + view.dx), std::trunc(fixed.y + view.dy),
                      view.Xnow, view.Ynow);
    } else if (view.draggingMouseForGridSearch) {
        const PlotPen red{kGridSearchAreaColor, 2.0};
        if (view.rectRegion) {
            CanvasOp op;
            op.kind = CanvasOp::Kind::Rect;
            op.pen = red;
            // Normalised so that the width and height are never negative: a press at (100, 50) and
            // a mouse at (40, 80) give left 40, top 50, width 60 and height 30.
            op.x1 = std::min(view.Xdown, view.Xnow);
            op.y1 = std::min(view.Ydown, view.Ynow);
            op.x2 = std::abs(view.Xnow - view.Xdown);
            op.y2 = std::abs(view.Ynow - view.Ydown);
            scene.overlay.push_back(op);
        } else {
            AddCanvasLine(scene.overlay, red, view.Xdown, view.Ydown, view.Xnow, view.Ynow);
        }
    } else if (!view.DrawingMBfault) {
        AddCanvasLine(scene.overlay, pen, view.Xdown, view.Ydown, view.Xnow, view.Ynow);
    }
}

} // namespace

// Resets every part, including the shared points list, so that polygon indices begin again at 0.
void PlotScene::Clear() {
    picture = false;
    direct.clear();
    group.clear();
    overlay.clear();
    points.clear();
}

bool BedSegmentDrawn(const Vertex& a, const Vertex& b) {
    // Comparing squared lengths avoids a square root: a step of (3, 4) gives exactly 25 and is
    // drawn, while (3, 5) gives 34 and is a gap.
    return Squared(b.x - a.x) + Squared(b.y - a.y) <= 25.0;
}

bool OldFaultSegmentDrawn(const Vertex& a, const Vertex& b) {
    // The same 5-unit limit as the bed rule, computed here through the square root.
    return std::sqrt(Squared(b.x - a.x) + Squared(b.y - a.y)) <= 5.0;
}

Color EllipseColor(double stretch) {
    struct Step {
        double upper;
        Color color;
    };
    static constexpr Step kSteps[] = {
        {1.167, 0xFFCCCC}, {1.333, 0xFFAAAA}, {1.5, 0xFF8888},   {1.667, 0xFF6666},
        {1.833, 0xFF4444}, {2.0, 0xFF2222},   {2.167, 0xFF0000}, {2.333, 0xDD0000},
        {2.5, 0xBB0000},   {2.667, 0x990000}, {2.833, 0x770000}, {3.0, 0x550000},
    };
    // Written as a negation so that a NaN stretch, which fails every comparison, also returns
    // black.
    if (!(stretch > 1.0))
        return kBlack;
    // The first step whose upper bound is at least the stretch wins: 1.4 passes 1.167 and 1.333
    // and stops at 1.5. Anything above 3.0 falls through to the final colour.
    for (const Step& step : kSteps)
        if (stretch <= step.upper)
            return step.color;
    return 0x330000;
}

void DrawEllipse(const ModelState& m, const PlotSwitches& sw, int dx, int dy, PlotScene& scene,
                 PlotPen& pen) {
    const Integer P = m.ptperEllps;
    // Compared against squared side lengths, so no square root is needed per side.
    const double brokenSide = 2.0 * m.radius * m.radius; // a side longer than sqrt(2) * radius
    // The counter restarts at each row end, so within every row the fifth, tenth and later markers
    // take the ell5 style.
    const Integer rowLength = MarkerRowLength(m);
    const ModelState::StrainStyles& st = m.strn;
    // The fit's results carry over from one marker to the next where a fit leaves one unwritten.
    double length1 = 0, length2 = 0, stretch1 = 0, stretch2 = 0, orient1 = 0, orient2 = 0, lnfe1 = 0,
           lnfe2 = 0, xc = 0, yc = 0;
    Integer counter = 0;
    for (Integer i = 1; i <= m.n_ellipse; ++i) {
        ++counter;
        bool intact = true;
        // The side from point P back to point 1 is tested too, so a cut in the closing side also
        // counts as broken.
        for (Integer j = 1; j <= P; ++j) {
            const Vertex a = m.ellipse(i, j);
            const Vertex b = m.ellipse(i, j < P ? j + 1 : 1);
            if (Squared(b.x - a.x) + Squared(b.y - a.y) > brokenSide)
                intact = false;
        }
        const bool fifth = counter % 5 == 0;
        const Color styleColor = fifth ? st.ell5Color : st.ellColor;
        const double w = std::trunc(fifth ? st.ell5Weight : st.ellWeight);
        const bool selected = m.ellipSelected(i);

        if (intact) {
            // The fit writes its results through the references; anything it leaves unwritten
            // keeps the previous marker's values.
            m.EllipseFit(i, length1, length2, stretch1, stretch2, orient1, orient2, lnfe1, lnfe2, xc, yc);
            const bool accepted = MarkerDeformed(length1, length2, stretch1);
            if (sw.PlotEllipses) {
                const bool filled = st.fillByStrain && accepted;
                if (selected) {
                    // The outline through the marker's points, in whole pixels, straight onto the canvas.
                    const int first = static_cast<int>(scene.points.size());
                    bool finite = true;
                    // P + 1 points are pushed, the last repeating point 1 to close the outline.
                    // The bound of 2e9 keeps the int conversion in range. Once a point fails,
                    // finite stays false, and zeros are pushed for it and every later point.
                    for (Integer j = 1; j <= P + 1; ++j) {
                        const Vertex v = m.ellipse(i, j <= P ? j : 1);
                        const double x = v.x + dx, y = v.y + dy;
                        // The finite check accumulates, so one bad point marks the whole outline.
                        finite = finite && std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 2.0e9 &&
                                 std::fabs(y) < 2.0e9;
                        scene.points.push_back(
                            {finite ? static_cast<int>(x) : 0, finite ? static_cast<int>(y) : 0});
                    }
                    // A non-finite outline still leaves its points in the list, but no operation
                    // refers to them.
                    if (finite) {
                        CanvasOp op;
                        op.kind = CanvasOp::Kind::Polygon;
                        op.first = first;
                        op.count = static_cast<int>(P + 1);
                        // Two polygons over the same points: the wider one in the selection colour
                        // goes first, and the style outline is drawn on top of it.
                        op.pen = {st.selColor, w + kSelectionWidening};
                        scene.direct.push_back(op);
                        op.pen = {styleColor, w};
                        scene.direct.push_back(op);
                    }
                    // This pen stays in effect for the later layers of this paint that take it.
                    pen = {styleColor, w};
                }
                const PlotShape oval =
                    PlotShape::Oval(xc + dx, yc + dy, length1, length2, -orient1 / kDegPerRad, styleColor, w,
                                    filled, filled ? EllipseColor(stretch1) : 0);
                if (oval.IsFinite())
                    scene.group.push_back(oval);
            }
            if (sw.PlotLNFEs && accepted)
                for (const double theta : {lnfe1, lnfe2}) {
                    // Each line is 2 * radius long and centred on the fit centre; +V and -V swap
                    // because y points down on the canvas.
                    const double H = std::cos(theta / kDegPerRad) * m.radius;
                    const double V = std::sin(theta / kDegPerRad) * m.radius;
                    CurveShapeFromLine(scene, xc - H + dx, yc + V + dy, xc + H + dx, yc - V + dy,
                                       st.lnfeColor, st.lnfeWeight);
                }
            if (sw.PlotPrincipalAxes && accepted)
                for (const auto& [theta, L] : {std::pair{orient1, length1}, std::pair{orient2, length2}}) {
                    // Each principal axis is drawn at its full fitted length L, half on each side
                    // of the centre.
                    const double H = std::cos(theta / kDegPerRad) * L * 0.5;
                    const double V = std::sin(theta / kDegPerRad) * L * 0.5;
                    CurveShapeFromLine(scene, xc - H + dx, yc + V + dy, xc + H + dx, yc - V + dy,
                                       st.axesColor, st.axesWeight);
                }
        } else if (sw.PlotEllipses) {
            // A marker cut open: the pieces of its outline, without the closing side.
            for (Integer k = 1; k <= P - 1; ++k) {
                const Vertex a = m.ellipse(i, k);
                const Vertex b = m.ellipse(i, k + 1);
                if (Squared(b.x - a.x) + Squared(b.y - a.y) > brokenSide)
                    continue;
                // The selection underlay here widens st.ellWeight, not w, so it ignores the
                // fifth-marker style and the truncation.
                if (selected)
                    CurveShapeFromLine(scene, a.x + dx, a.y + dy, b.x + dx, b.y + dy, st.selColor,
                                       st.ellWeight + kSelectionWidening);
                CurveShapeFromLine(scene, a.x + dx, a.y + dy, b.x + dx, b.y + dy, styleColor, w);
            }
        }
        // Resetting at rowLength makes the every-fifth count start again on each row.
        if (counter == rowLength)
            counter = 0;
    }
}

void BuildPlot(const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw,
               const PlotView& view, PlotScene& scene) {
    scene.Clear();
    const int dx = view.dx, dy = view.dy;
    // The drawing context's pen: black, 1 wide, until a selected marker is outlined.
    PlotPen pen{kBlack, 1.0};

    // The picture flag is set only when there is a scanned section and its switch is on.
    scene.picture = !m.xSec.isNull() && sw.PlotPicture;
    // The scale axes are added to direct first, ahead of any other direct operation.
    DrawScale(m, view.canvasWidth, view.canvasHeight, dx, dy, view.DrawingAreaDim, scene.direct);
    // The marker layer runs before the others because it may restyle the pen they use.
    if (sw.PlotEllipses || sw.PlotLNFEs || sw.PlotPrincipalAxes)
        DrawEllipse(m, sw, dx, dy, scene, pen);
    if (sw.PlotParticlePaths && m.nPP >= 1 && m.plotPP) {
        AddParticlePaths(m, dx, dy, scene);
        // Only the colour goes back to black; a width set by a selected marker outline stays.
        pen.color = kBlack;
    }
    if (sw.PlotDigitizedBeds)
        AddAdHocBeds(m, defaults, view, pen, scene);
    if (sw.PlotBeds)
        AddBeds(m, dx, dy, scene);
    if (sw.PlotOldFaults)
        AddOldFaults(m, defaults, dx, dy, scene);
    if (sw.PlotFault)
        AddFault(m, view, pen, scene);
    if (sw.PlotTrishearZone)
        AddTrishearZone(m, dx, dy, scene);
    if (sw.PlotKinkAxes)
        AddKinkAxes(m, view, scene);
    // Overlays are added whatever the switches are, so the mouse tools stay visible with every
    // layer off.
    AddOverlays(view, pen, scene);
}

} // namespace ostrel
