// The Digitize commands on the ad hoc beds as a whole: Forward->Ad Hoc, Ad Hoc->Forward, Draw Ad
// Hoc Bed and Clear Ad Hoc Beds.

#include "model/AdHocBeds.h"
#include "model/Platform.h"
#include "ui/editing/DrawingBed.h"
#include "ui/editing/MouseDrawing.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/AddNewFault.h"
#include "ui/shell/MenuCommands.h"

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

bool Window1::_DigitizeDigitizeForward_Action() {
    if (!HasAdHocBeds(GlobalModule)) {
        Platform().MsgBox(kNoDigitizedBeds);
        return true;
    }
    const Answer answer = Platform().YesNoCancel(kAddToModelQuestion);
    if (answer == Answer::Cancel)
        return true;
    AdHocToForward(GlobalModule, DefaultsModule, answer == Answer::Yes);
    SetPlotSwitch(&PlotSwitches::PlotBeds, true);
    Refresh();
    if (answer == Answer::No) {
        Platform().MsgBox(kDefineNewFault);
        GlobalModule.nfaults = -1;
        // A window of its own, not a sheet: the new model's beds stay in view beside it.
        AddNewFault::ShowAsWindow();
    }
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
