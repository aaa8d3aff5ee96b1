// Digitize > Ad Hoc->Forward: the ad hoc beds become the model's beds, added to the model or as a
// new model whose fault is then defined in Start New Fault.

#include "model/AdHocBeds.h"
#include "model/Platform.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/AddNewFault.h"

namespace ostrel {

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

} // namespace ostrel
