// The Digitize commands on the ad hoc beds as a whole: Forward->Ad Hoc, Draw Ad Hoc Bed and Clear
// Ad Hoc Beds.

#include "model/AdHocBeds.h"
#include "model/Platform.h"
#include "ui/editing/EditingCommands.h"
#include "ui/editing/MouseDrawing.h"
#include "ui/main/DrawingBed.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"

#include <QAction>

namespace ostrel {

// Any bed being digitized is ended first, and the user's answer decides whether faults go forward
// too. When the ad hoc store is full, only the message is shown and the plot is left as it was.
// True is returned either way, since the item was handled.
bool DigitizeForwardDigitize_Action() {
    Window1& w = Window1::Instance();
    EndBedDigitizing(w);
    const bool withFaults = Platform().YesNo(kIncludeFaultsQuestion);
    if (!ForwardToAdHoc(GlobalModule, withFaults, DefaultsModule.DefBedsColor)) {
        Platform().MsgBox(kAdHocStoreFull);
        return true;
    }
    SetPlotSwitch(&PlotSwitches::PlotDigitizedBeds, true);
    w.Refresh();
    return true;
}

// The bed is started in the model before the window enters bed drawing. Its plot switch is turned
// on and the palette shown, and focus goes to the canvas.
bool DigitizeDrawDigitizedBed_Action() {
    Window1& w = Window1::Instance();
    EndBedDigitizing(w);
    if (!StartAdHocBed(GlobalModule, DefaultsModule.DefBedsColor)) {
        Platform().MsgBox(kAdHocStoreFull);
        return true;
    }
    w.StartBedDrawing();
    SetPlotSwitch(&PlotSwitches::PlotDigitizedBeds, true);
    DrawingBed::Instance().Show();
    w.Canvas1->setFocus();
    w.Refresh();
    return true;
}

// Nothing is ended or cleared until the user confirms, so a "no" leaves a bed being digitized
// untouched. Clearing also turns the ad hoc plot switch off.
bool DigitizeClearAdHocBeds_Action() {
    Window1& w = Window1::Instance();
    if (!HasAdHocBeds(GlobalModule)) {
        Platform().MsgBox(kNoDigitizedBeds);
        return true;
    }
    if (!Platform().YesNo(kEraseAdHocQuestion))
        return true;
    EndBedDigitizing(w);
    ClearAdHocBeds(GlobalModule);
    SetPlotSwitch(&PlotSwitches::PlotDigitizedBeds, false);
    w.Refresh();
    return true;
}

} // namespace ostrel
