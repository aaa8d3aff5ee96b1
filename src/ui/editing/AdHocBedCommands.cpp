// The Digitize commands on the ad hoc beds as a whole: Forward->Ad Hoc, Ad Hoc->Forward, Draw Ad
// Hoc Bed and Clear Ad Hoc Beds.

#include "model/AdHocBeds.h"
#include "model/Platform.h"
#include "ui/editing/DrawingBed.h"
#include "ui/editing/MouseDrawing.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/AddNewFault.h"

#include <QAction>

namespace ostrel {

namespace {

// A Plot item's check mark and its switch always change together.
void SetPlotMark(Window1& window, bool PlotSwitches::*field, const char* name, bool on) {
    PlotChecks.*field = on;
    if (QAction* item = window.MenuItem(QString::fromLatin1(name)))
        item->setChecked(on);
}

} // namespace

bool Window1::_DigitizeForwardDigitize_Action() {
    EndBedDigitizing(*this);
    const bool withFaults = Platform().YesNo(kIncludeFaultsQuestion);
    if (!ForwardToAdHoc(GlobalModule, withFaults, DefaultsModule.DefBedsColor)) {
        Platform().MsgBox(kAdHocStoreFull);
        return true;
    }
    SetPlotMark(*this, &PlotSwitches::PlotDigitizedBeds, "PlotDigitizedBeds", true);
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
    SetPlotMark(*this, &PlotSwitches::PlotBeds, "PlotBeds", true);
    Refresh();
    if (answer == Answer::No) {
        Platform().MsgBox(kDefineNewFault);
        GlobalModule.nfaults = -1;
        AddNewFault::ShowAsSheet();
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
    SetPlotMark(*this, &PlotSwitches::PlotDigitizedBeds, "PlotDigitizedBeds", true);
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
    SetPlotMark(*this, &PlotSwitches::PlotDigitizedBeds, "PlotDigitizedBeds", false);
    Refresh(RefreshEnabling | RefreshRepaint);
    return true;
}

} // namespace ostrel
