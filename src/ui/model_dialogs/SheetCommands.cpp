// The commands of the model sheets: Modify Model Parameters, Add Beds and Start New Fault; and
// Digitize > Ad Hoc->Forward, whose ad hoc beds become the model's beds, added to the model or as a
// new model whose fault is then defined in Start New Fault.

#include "ui/model_dialogs/SheetCommands.h"
#include "model/AdHocBeds.h"
#include "model/Platform.h"
#include "session/ModelDialogs.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/AddBedsW.h"
#include "ui/model_dialogs/AddNewFault.h"
#include "ui/model_dialogs/ModifyModel.h"

namespace ostrel {

bool ModelModify_Action() {
    ModifyModel::Show();
    return true;
}

bool ModelAddBeds_Action() {
    AddBedsW::Show();
    return true;
}

bool ModelStartNewFault_Action() {
    AddNewFault::ShowAsSheet();
    return true;
}

bool DigitizeDigitizeForward_Action() {
    Window1& w = Window1::Instance();
    if (!HasAdHocBeds(GlobalModule)) {
        Platform().MsgBox(kNoDigitizedBeds);
        return true;
    }
    const Answer answer = Platform().YesNoCancel(kAddToModelQuestion);
    if (answer == Answer::Cancel)
        return true;
    if (RefusePastTheBound(AdHocToForwardWithinBound(GlobalModule, answer == Answer::Yes)))
        return true;
    AdHocToForward(GlobalModule, DefaultsModule, answer == Answer::Yes);
    if (answer == Answer::No)
        GlobalModule.nfaults = -1; // the model waits for its fault
    SetPlotSwitch(&PlotSwitches::PlotBeds, true);
    w.Refresh();
    if (answer == Answer::No) {
        Platform().MsgBox(kDefineNewFault);
        // A window of its own, not a sheet: the new model's beds stay in view beside it.
        AddNewFault::ShowAsWindow();
    }
    return true;
}

} // namespace ostrel
