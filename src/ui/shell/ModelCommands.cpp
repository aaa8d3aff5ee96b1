#include "ui/shell/ModelCommands.h"
#include "ui/shell/ShellCommands.h"

#include "export/SvgModule.h"
#include "model/Platform.h"
#include "session/MenuTable.h"
#include "ui/main/ListBox.h"
#include "ui/main/MenuItems.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/NewModel.h"
#include "ui/platform/BusyCursor.h"

#include <QAction>
#include <QLabel>

namespace ostrel {

namespace {

// Starts the run towards total unless it would never end or take too long, which is said instead.
void RunTowards(double total) {
    const QString refusal = RunRefusal(GlobalModule, total, Window1::Instance().forwardRun.RoundOff());
    if (!refusal.isEmpty()) {
        Platform().MsgBox(refusal);
        return;
    }
    GlobalModule.Slip = total;
    Window1::Instance().StartRun(); // leaves a run that is going on alone
}

} // namespace

bool ModelRun_Action() {
    RunTowards(GlobalModule.Slip);
    return true;
}

bool ModelContinue_Action() {
    // Reached as the run that ended decided it, with the round-off it left in the slip.
    RunTowards(ContinuedSlip(GlobalModule, Window1::Instance().forwardRun.RoundOff()));
    return true;
}

bool FileNew_Action() {
    Window1& w = Window1::Instance();
    // The question is only asked when a drawn fault has been kept: a Yes must have a fault to restore.
    // The fault comes back into the model only with the sheet's Okay: Cancel leaves the model as it is.
    if (GlobalModule.MBfault && SavedMBfault.HasFault()) {
        if (Platform().YesNo(kSameFaultQuestion)) {
            w.SetUseSame(true);
        } else {
            w.SetUseSame(false);
        }
    } else {
        w.SetUseSame(false);
    }
    NewModel::Show(); // its Okay writes "Start of Run" into the run log
    return true;
}

bool FileStartAnimation_Action() {
    Window1& w = Window1::Instance();
    QAction* item = MenuItem("FileStartAnimation");
    if (item->text().compare(kStartAnimationCaption, Qt::CaseInsensitive) == 0) {
        const QString folder =
            Platform().SelectFolder(QStringLiteral("Choose the folder for the animation frames"));
        if (!folder.isEmpty()) {
            item->setText(kStopAnimationCaption);
            GlobalModule.SvAnimation = true;
            w.StartAnimationFrames(folder);
            // A frame is the picture of the last paint while recording: paint one before the first tick.
            w.Canvas1->update();
        }
    } else {
        item->setText(kStartAnimationCaption);
        GlobalModule.SvAnimation = false;
        w.EndAnimationFrames();
    }
    w.Label6->setVisible(GlobalModule.SvAnimation);
    return true;
}

bool FileSavePlotasSVG_Action() {
    const BusyCursor busy;
    svg_Module.SaveSVG(GlobalModule, DefaultsModule, Window1::Instance().View().switches);
    return true;
}

} // namespace ostrel
