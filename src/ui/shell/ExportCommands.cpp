// File > Save Plot as PDF: the main window hands the figure its plot switches, scroll offsets and
// canvas size.

#include "export/PdfPlot.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"

namespace ostrel {

bool Window1::_FileSavePlotasPDF_Action() {
    PlotView view;
    view.dx = dx;
    view.dy = dy;
    view.canvasWidth = Canvas1->width();
    view.canvasHeight = Canvas1->height();
    SavePlotAsPDF(GlobalModule, DefaultsModule, PlotChecks, view);
    return true;
}

} // namespace ostrel
