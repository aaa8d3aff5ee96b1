/*
 * Copies the view state's canvas, mouse and drawing fields into a PlotView. It adds the two
 * grid-search flags, which ViewState does not hold.
 */
#include "ui/main/ViewState.h"

namespace ostrel {

PlotView PlotViewOf(const ViewState& view, bool draggingMouseForGridSearch, bool rectRegion) {
    PlotView plot;
    plot.dx = view.dx;
    plot.dy = view.dy;
    plot.canvasWidth = view.canvasWidth;
    plot.canvasHeight = view.canvasHeight;
    plot.DrawingAreaDim = view.DrawingAreaDim;
    plot.DrawingMBfault = view.DrawingMBfault;
    plot.DrawingBedWithMouse = view.DrawingBedWithMouse;
    plot.draggingMouse = view.draggingMouse;
    plot.ShowDefBedNumbers = view.ShowDefBedNumbers;
    plot.Xdown = view.Xdown;
    plot.Ydown = view.Ydown;
    plot.Xnow = view.Xnow;
    plot.Ynow = view.Ynow;
    // The PlotView points at the state's vertex array rather than holding its own, so it is usable
    // only while that ViewState lives.
    plot.tempVert = &view.tempVert;
    plot.nTempVert = view.nTempVert;
    plot.draggingMouseForGridSearch = draggingMouseForGridSearch;
    plot.rectRegion = rectRegion;
    return plot;
}

} // namespace ostrel
