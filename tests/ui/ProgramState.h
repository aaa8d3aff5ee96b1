#pragma once
// The whole state of the running program put back to how start-up leaves it, for window tests: the
// model and the palette styles, the kept multi-bend fault, the grid search and the SVG writer; the
// main window's one view state with the Plot switches start-up checks; and the window's controls and
// timers. Every window test starts from it, so no test depends on the ones that ran before.

#include "export/SvgModule.h"
#include "gridsearch/GridSearchState.h"
#include "model/FaultTraces.h"
#include "model/ModelState.h"
#include "session/PlotLayers.h"
#include "ui/main/ListBox.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"
#include "ui/shell/MenuCommands.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace ostrel::testing {

// The layers checked at start-up.
inline PlotSwitches StartUpPlotSwitches() {
    PlotSwitches sw;
    sw.PlotBeds = sw.PlotFault = sw.PlotOldFaults = sw.PlotTrishearZone = sw.PlotKinkAxes = true;
    return sw;
}

// Closes a run that is going on, then puts everything back; the window exists afterwards.
inline void ResetProgramState() {
    Window1& w = Window1::Instance();
    if (w.RunGoing()) {
        w.StopRun();
        QTRY_VERIFY_WITH_TIMEOUT(!w.RunGoing(), 10000);
    }
    w.Timer_Run->stop();
    w.Thread_Run->Stop();
    w.Thread_GridSearch->Stop();

    GlobalModule = ModelState();
    DefaultsModule = DefaultsState();
    Grid_Search = GridSearchState();
    SavedMBfault = SavedFault();
    svg_Module = SvgModule();

    w.ResetView();
    const PlotSwitches startUp = StartUpPlotSwitches();
    for (const PlotSwitchName& s : kPlotSwitches)
        SetPlotSwitch(s.field, startUp.*(s.field));

    w.ScrollBarX->setValue(50);
    w.ScrollBarY->setValue(50);
    w.TabPanel1->setCurrentIndex(0);
    w.TextField3->clear();
    w.TextField2->clear();
    w.TextField1->clear();

    GlobalModule.SetDefaultValues(DefaultsModule, w.View().canvasHeight);
    w.FillBedsListBox();
    w.ListboxStrain->Model()->SetRows({});
    w.Canvas1->update();
}

} // namespace ostrel::testing
