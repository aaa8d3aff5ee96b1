#pragma once
// What belongs to the view of the model rather than to the model: the canvas size, the scroll
// offsets, the layer switches, the picture under the plot and its placement, the drawing and drag
// modes of the mouse tools, and the window's own choices (File > New's fault, the animation being
// recorded). The main window owns the one value and changes it only through its named operations;
// painting and both figures read it whole.

#include "io/Picture.h"
#include "model/Arrays.h"
#include "model/ModelState.h"
#include "session/PlotGeometry.h"
#include "session/PlotLayers.h"

#include <QString>
#include <QStringList>

namespace ostrel {

struct ViewState {
    // ---- canvas ----
    int canvasWidth = 0; // the canvas size as last recorded
    int canvasHeight = 0;
    int dx = 0; // scroll offsets: a stored point (x, y) is drawn at (x + dx, y + dy)
    int dy = 0;
    Integer DrawingAreaDim = 3000;
    bool ShowDefBedNumbers = false;
    PlotSwitches switches; // the Plot items' check marks; none until start-up checks the first layers

    // ---- the mouse ----
    int Xdown = 0, Ydown = 0; // canvas position of the last press
    int Xnow = 0, Ynow = 0;   // canvas position of the current drag point
    bool draggingMouse = false;

    // ---- drawing modes ----
    bool DrawingMBfault = false;
    QStringList faultDrawingRecords; // run-log records written when the fault being drawn is finished
    bool DrawingBedWithMouse = false;
    Array1<Vertex> tempVert{100}; // vertices of the ad hoc bed being digitized
    Integer nTempVert = 0;
    Integer ngap = 0;
    Array1<Integer> gapIndex{6};

    // ---- the scanned picture ----
    PictureShape pix; // as drawn under the plot; null image when none
    bool draggingScan = false;
    int pixOldX = 0, pixOldY = 0;
    double scanXoffset = 0.0, scanYoffset = 0.0;

    // ---- the window's own choices ----
    bool useSame = false; // File > New keeps the fault last drawn with the mouse
    QString fmov;         // folder of the animation frames
    Integer frameNo = 0;  // number of the last frame saved
};

// The view the plot and the figures are built with: the view state, and the grid-search area
// being dragged (as a rectangle when rectRegion).
PlotView PlotViewOf(const ViewState& view, bool draggingMouseForGridSearch, bool rectRegion);

} // namespace ostrel
