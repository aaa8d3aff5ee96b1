#include "ui/editing/CanvasGestures.h"

#include "gridsearch/SearchArea.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "session/MenuTable.h"
#include "session/StrainPick.h"
#include "ui/main/Cursors.h"
#include "ui/main/ListBox.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/RunLogText.h"
#include "ui/main/Window1.h"

#include <QHeaderView>
#include <QTabWidget>

#include <cmath>
#include <vector>

namespace ostrel {

// ---- picture drag ------------------------------------------------------------------------------

void PictureDrag::Press(int, int, Qt::KeyboardModifiers) {
    Window1& w = window_;
    w.Canvas1->setCursor(Qt::ClosedHandCursor);
    w.GrabPicture();
}

void PictureDrag::MoveTo(int x, int y) {
    window_.MovePictureTo(x, y);
}

void PictureDrag::Drag(int x, int y) {
    MoveTo(x, y);
}

void PictureDrag::Release(int x, int y) {
    Window1& w = window_;
    MoveTo(x, y);
    w.ReleasePicture();
    w.Canvas1->setCursor(xcurs());
}

// ---- grid-search area --------------------------------------------------------------------------

void SearchAreaDrag::Release(int x, int y) {
    Window1& w = window_;
    // The search waits under the locks of the item that starts one as the drag does: a forward
    // run, a search alive, the parameter form open or a fault being drawn. The drag stays armed.
    if (!w.ItemLockRefusal(kSearchAreaDragItem).isEmpty())
        return;
    const ViewState& view = w.View();
    switch (SetSearchArea(Grid_Search, GlobalModule, view.Xdown, view.Ydown, x, y, view.dx, view.dy)) {
    case SearchArea::TooShort:
        // Still armed: the user drags the line again.
        Platform().MsgBox(kSearchLineTooShort);
        return;
    case SearchArea::NoCount:
        Grid_Search.draggingMouseForGridSearch = false;
        Platform().MsgBox(kSearchAreaNoCount);
        return;
    case SearchArea::Set:
        Grid_Search.draggingMouseForGridSearch = false;
        w.LaunchGridSearch();
        return;
    }
}

// ---- strain-marker pick ------------------------------------------------------------------------

void StrainMarkerPick::Pick(int x, int y) {
    Window1& w = window_;
    ListBox& table = *w.ListboxStrain;
    table.SetSelectedRows(std::vector<bool>(table.ListCount(), false));
    for (Integer i = 1; i <= GlobalModule.n_ellipse; ++i)
        GlobalModule.ellipSelected(i) = false;

    const StrainPick pick = PickStrainMarker(GlobalModule, x - w.View().dx, y - w.View().dy);
    if (pick.marker == 0)
        return;
    if (!pick.fitted) {
        Platform().MsgBox(kEllipseFaulted);
        return;
    }

    w.TabPanel1->setCurrentIndex(1);
    for (int row = 0; row < table.ListCount(); ++row) {
        if (ValInt(table.Cell(row, 0)) == pick.marker) {
            table.SetSelected(row, true);
            GlobalModule.ellipSelected(pick.marker) = true;
            break;
        }
    }
    // The selected row comes to about the middle of the table.
    const double rowsShown = double(table.height()) / double(table.verticalHeader()->defaultSectionSize());
    table.SetScrollPosition(std::max(0, static_cast<int>(std::trunc((pick.marker + 1) - rowsShown * 0.5))));

    AppendToRunLog(w, StrainReport(pick));
}

} // namespace ostrel
