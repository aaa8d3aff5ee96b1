// File > Save Plot as PDF: the main window hands the figure its plot switches, scroll offsets and
// canvas size.

#include "export/PdfPlot.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/shell/ShellCommands.h"

namespace ostrel {

bool FileSavePlotasPDF_Action() {
    Window1& w = Window1::Instance();
    PlotView view;
    view.dx = w.dx;
    view.dy = w.dy;
    view.canvasWidth = w.Canvas1->width();
    view.canvasHeight = w.Canvas1->height();
    SavePlotAsPDF(GlobalModule, DefaultsModule, PlotChecks, view);
    return true;
}

} // namespace ostrel
