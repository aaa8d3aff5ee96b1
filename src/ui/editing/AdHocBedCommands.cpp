// The Digitize commands on the ad hoc beds as a whole: Forward->Ad Hoc, Draw Ad Hoc Bed and Clear
// Ad Hoc Beds.

#include "model/AdHocBeds.h"
#include "model/Platform.h"
#include "ui/editing/MouseDrawing.h"
#include "ui/main/DrawingBed.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"

#include <QAction>

namespace ostrel {

bool Window1::_DigitizeForwardDigitize_Action() {
    EndBedDigitizing(*this);
    const bool withFaults = Platform().YesNo(kIncludeFaultsQuestion);
    if (!ForwardToAdHoc(GlobalModule, withFaults, DefaultsModule.DefBedsColor)) {
        Platform().MsgBox(kAdHocStoreFull);
        return true;
    }
    SetPlotSwitch(&PlotSwitches::PlotDigitizedBeds, true);
    Refresh(RefreshEnabling | RefreshRepaint);
    return true;
}

bool Window1::_DigitizeDrawDigitizedBed_Action() {
    EndBedDigitizing(*this);
    if (!StartAdHocBed(GlobalModule, DefaultsModule.DefBedsColor)) {
        Platform().MsgBox(kAdHocStoreFull);
        return true;
    }
    nTempVert = 0;
    ngap = 0;
    DrawingBedWithMouse = true;
    SetPlotSwitch(&PlotSwitches::PlotDigitizedBeds, true);
    DrawingBed::Instance().Show();
    Canvas1->setFocus();
    Refresh(RefreshEnabling | RefreshRepaint);
    return true;
}

bool Window1::_DigitizeClearAdHocBeds_Action() {
    if (!HasAdHocBeds(GlobalModule)) {
        Platform().MsgBox(kNoDigitizedBeds);
        return true;
    }
    if (!Platform().YesNo(kEraseAdHocQuestion))
        return true;
    EndBedDigitizing(*this);
    ClearAdHocBeds(GlobalModule);
    SetPlotSwitch(&PlotSwitches::PlotDigitizedBeds, false);
    Refresh(RefreshEnabling | RefreshRepaint);
    return true;
}

} // namespace ostrel
