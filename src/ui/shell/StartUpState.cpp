#include "ui/shell/StartUpState.h"

#include "export/SvgModule.h"
#include "gridsearch/GridSearchState.h"
#include "model/FaultTraces.h"
#include "model/ModelState.h"
#include "model/Platform.h"
#include "ui/main/ListBox.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/ModifyModel.h"
#include "ui/shell/MenuBar1.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace ostrel {

PlotSwitches StartUpPlotSwitches() {
    PlotSwitches sw;
    sw.PlotBeds = sw.PlotFault = sw.PlotOldFaults = sw.PlotTrishearZone = sw.PlotKinkAxes = true;
    return sw;
}

void ResetToStartUp() {
    Window1& w = Window1::Instance();
    w.Timer_Run->stop();
    w.Thread_Run->Stop();
    w.Thread_GridSearch->Stop();
    SetEndingUnattended(false);

    GlobalModule = ModelState();
    DefaultsModule = DefaultsState();
    Grid_Search = GridSearchState();
    SavedMBfault = SavedFault();
    svg_Module = SvgModule();
    ModifyModel::UndoPoint().Clear();

    w.ResetView();
    const PlotSwitches startUp = StartUpPlotSwitches();
    for (const PlotSwitchName& s : kPlotSwitches)
        SetPlotSwitch(s.field, startUp.*(s.field));
    MenuBar1& menus = MenuBar1::Instance();
    menus.Item(QStringLiteral("WindowsCrossSectionTab"))->setChecked(true);
    menus.Item(QStringLiteral("PlotPicture"))->setEnabled(false);
    menus.Item(QStringLiteral("DigitizePictureScalePosition"))->setEnabled(false);

    w.ScrollBarX->setValue(50);
    w.ScrollBarY->setValue(50);
    w.TabPanel1->setCurrentIndex(0);
    w.TextField1->clear();
    w.TextField2->clear();
    w.TextField3->clear();
    w.TextArea1->clear();
    w.GridSearchListbox->DeleteAllRows();
    w.ListboxStrain->Model()->SetRows({});

    GlobalModule.SetDefaultValues(DefaultsModule, w.View().canvasHeight);
    w.UpdateScrollOffsets();
    w.Refresh(Window1::RefreshBedTable | Window1::RefreshEnabling | Window1::RefreshRepaint);
}

} // namespace ostrel
