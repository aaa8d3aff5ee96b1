// File > Open > Picture: the scanned cross-section under the plot, with its layer checked and the
// picture items enabled.

#include "io/Picture.h"
#include "model/PlotLayers.h"
#include "ui/main/Window1.h"

#include <QAction>

namespace ostrel {

bool Window1::_OpenPicture_Action() {
    if (OpenPicture(GlobalModule, pix) != PictureOpened::Opened)
        return true; // cancelled, or told why and nothing changed
    PlotChecks.PlotPicture = true;
    if (QAction* item = PlotPicture())
        item->setChecked(true);
    // The enabling pass turns Plot > Picture and Digitize > Picture Scale && Position on now that a
    // picture is held.
    Refresh(RefreshEnabling | RefreshRepaint);
    return true;
}

} // namespace ostrel
