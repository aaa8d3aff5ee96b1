// File > Save Plot as PDF: the main window hands the figure its plot switches, scroll offsets,
// canvas size and bed table.

#include "export/PdfPlot.h"
#include "ui/main/ListBox.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"

namespace ostrel {

bool Window1::_FileSavePlotasPDF_Action() {
    std::vector<BedTableCheck> bedTable;
    for (int r = 0; r < ListboxBeds->ListCount(); ++r)
        bedTable.push_back({ListboxBeds->Cell(r, 0), ListboxBeds->CellCheck(r) == Qt::Checked});
    PlotView view;
    view.dx = dx;
    view.dy = dy;
    view.canvasWidth = Canvas1->width();
    view.canvasHeight = Canvas1->height();
    SavePlotAsPDF(GlobalModule, DefaultsModule, PlotChecks, view, bedTable);
    return true;
}

} // namespace ostrel
