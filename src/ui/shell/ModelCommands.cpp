#include "ui/shell/ModelCommands.h"

#include "export/SvgModule.h"
#include "model/MenuTable.h"
#include "model/Platform.h"
#include "ui/main/ListBox.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/AddBedsW.h"
#include "ui/model_dialogs/AddNewFault.h"
#include "ui/model_dialogs/ModifyModel.h"
#include "ui/model_dialogs/NewModel.h"

#include <QAction>
#include <QLabel>

namespace ostrel {

bool Window1::_ModelRun_Action() {
    StartRun(); // leaves a run that is going on alone
    return true;
}

bool Window1::_ModelContinue_Action() {
    ExtendSlipForContinue(GlobalModule);
    StartRun();
    return true;
}

bool Window1::_FileNew_Action() {
    // The question is only asked when a drawn fault has been kept: a Yes must have a fault to restore.
    if (GlobalModule.MBfault && SavedMBfault.HasFault()) {
        if (Platform().YesNo(kSameFaultQuestion)) {
            InitMBfault();
            useSame = true;
        } else {
            useSame = false;
        }
    } else {
        useSame = false;
    }
    NewModel::Show(); // its Okay writes "Start of Run" into the run log
    return true;
}

bool Window1::_ModelModify_Action() {
    ModifyModel::Show();
    return true;
}

bool Window1::_ModelAddBeds_Action() {
    AddBedsW::Show();
    return true;
}

bool Window1::_ModelStartNewFault_Action() {
    AddNewFault::ShowAsSheet();
    return true;
}

bool Window1::_FileStartAnimation_Action() {
    QAction* item = FileStartAnimation();
    if (item->text().compare(kStartAnimationCaption, Qt::CaseInsensitive) == 0) {
        const QString folder =
            Platform().SelectFolder(QStringLiteral("Choose the folder for the animation frames"));
        if (!folder.isEmpty()) {
            item->setText(kStopAnimationCaption);
            GlobalModule.SvAnimation = true;
            frameNo = 0;
            fmov = folder;
            // A frame is the picture of the last paint while recording: paint one before the first tick.
            Canvas1->update();
        }
    } else {
        item->setText(kStartAnimationCaption);
        GlobalModule.SvAnimation = false;
    }
    Label6->setVisible(GlobalModule.SvAnimation);
    return true;
}

bool Window1::_FileSavePlotasSVG_Action() {
    svg_Module.SaveSVG(GlobalModule, DefaultsModule, PlotChecks);
    return true;
}

} // namespace ostrel
