#pragma once
// The layers of the cross-section plot, built as one scene: what is drawn straight onto the canvas
// under the shape group (scale axes, outlines of selected markers, ad hoc bed numbers, the rubber
// band of a fault being drawn), the shape group itself (strain markers, particle paths, ad hoc beds,
// beds, old faults, the fault, the trishear zone, the kink axes, in that order) and the overlays of
// the mouse tools. The scene holds plain values only: a painter draws it in one pass.

#include "model/ModelState.h"
#include "session/PlotGeometry.h"

#include <cmath>
#include <vector>

namespace ostrel {

// The check marks of the eleven Plot menu items: the one switch of each layer of the plot and of
// the figures. Nothing is checked until start-up checks the first layers.
struct PlotSwitches {
    bool PlotBeds = false;
    bool PlotFault = false;
    bool PlotTrishearZone = false;
    bool PlotKinkAxes = false;
    bool PlotOldFaults = false;
    bool PlotEllipses = false;
    bool PlotLNFEs = false;
    bool PlotPrincipalAxes = false;
    bool PlotParticlePaths = false;
    bool PlotDigitizedBeds = false;
    bool PlotPicture = false;
    bool operator==(const PlotSwitches&) const = default;
};

// The state of the main window that a paint reads besides the model: the scroll offsets of this
// paint, the canvas size and the mouse tools with their buffers.
struct PlotView {
    int dx = 0;
    int dy = 0;
    int canvasWidth = 0;
    int canvasHeight = 0;
    Integer DrawingAreaDim = 3000;
    bool DrawingMBfault = false;
    bool DrawingBedWithMouse = false;
    bool draggingMouse = false;
    bool ShowDefBedNumbers = false;
    int Xdown = 0, Ydown = 0, Xnow = 0, Ynow = 0;
    const Array1<Vertex>* tempVert = nullptr; // the bed being digitized
    Integer nTempVert = 0;
    bool draggingMouseForGridSearch = false; // the grid-search area is being dragged
    bool rectRegion = false;                 // ... as a rectangle rather than a line
};

struct PlotScene {
    bool picture = false;          // the scanned picture lies under everything else
    std::vector<CanvasOp> direct;  // drawn straight onto the canvas before the group
    std::vector<PlotShape> group;  // the shape group, in drawing order
    std::vector<CanvasOp> overlay; // drawn after the group
    std::vector<IntPoint> points;  // the polygon points of the canvas operations
    void Clear();
};

// Builds the whole plot of the model into scene (cleared first).
void BuildPlot(const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw,
               const PlotView& view, PlotScene& scene);

// The strain-marker layer: fitted ovals (or the loose outline pieces of a marker cut open), lines of
// no finite elongation and principal axes. Selected intact markers are also outlined straight onto
// the canvas; pen is the drawing context's pen, which that outline leaves in the marker's style.
void DrawEllipse(const ModelState& m, const PlotSwitches& sw, int dx, int dy, PlotScene& scene, PlotPen& pen);

// A fitted marker counts as deformed, with lines of no finite elongation, principal axes and a fill
// by its stretch, once its axes differ by more than 0.01 and its largest stretch is positive.
inline bool MarkerDeformed(double length1, double length2, double stretch1) {
    return std::fabs(length1 - length2) > 0.01 && stretch1 > 0.0;
}

// A selected marker is outlined in the selection colour this much wider than its own outline, on
// the canvas and in the figures.
inline constexpr double kSelectionWidening = 3.0;

// Fill colour of a strain marker by its largest stretch: thirteen steps of one sixth from pale red
// above 1 to dark red above 3; black for a stretch of 1 or less and for one that is not a number.
Color EllipseColor(double stretch);

// Gap rules of the line layers: a bed or ad hoc bed segment longer than 5 pixels (squared length
// above 25) and an old-fault segment longer than 5 are gaps and are not drawn.
bool BedSegmentDrawn(const Vertex& a, const Vertex& b);
bool OldFaultSegmentDrawn(const Vertex& a, const Vertex& b);

} // namespace ostrel
