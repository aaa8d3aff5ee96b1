// File > Save Plot as PDF: the figure of the model with the plot switches and the main window's view.

#include "export/PdfPlot.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/shell/ShellCommands.h"

namespace ostrel {

bool FileSavePlotasPDF_Action() {
    Window1& w = Window1::Instance();
    // The figure reads the scroll offsets and the canvas size of the view.
    const PlotView view = PlotViewOf(w.View(), false, false);
    SavePlotAsPDF(GlobalModule, DefaultsModule, PlotChecks, view);
    return true;
}

} // namespace ostrel
