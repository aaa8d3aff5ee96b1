#include "ui/shell/MenuCommands.h"

#include "model/MenuTable.h"
#include "ui/gridsearch/GridSearchLaunch.h"
#include "ui/main/MenuItems.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/ModifyModel.h"
#include "ui/shell/App.h"
#include "ui/shell/MenuBar1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace ostrel {

namespace {

Window1* connectedWindow = nullptr;

// The command of a main-window item or of an application item.
struct MenuCommand {
    const char* item;
    bool (Window1::*window)() = nullptr;
    bool (App::*app)() = nullptr;
};
constexpr MenuCommand Cmd(const char* item, bool (Window1::*handler)()) {
    return {item, handler, nullptr};
}
constexpr MenuCommand Cmd(const char* item, bool (App::*handler)()) {
    return {item, nullptr, handler};
}

// Every command of the menu bar, one line each; the menu table's owner column names the same
// owner for each item.
constexpr MenuCommand kMenuCommands[] = {
    Cmd("FileNew", &Window1::_FileNew_Action),
    Cmd("OpenPicture", &Window1::_OpenPicture_Action),
    Cmd("FileImportTextFile", &Window1::_FileImportTextFile_Action),
    Cmd("FileSavePlotasPDF", &Window1::_FileSavePlotasPDF_Action),
    Cmd("FileSavePlotasSVG", &Window1::_FileSavePlotasSVG_Action),
    Cmd("ExportForwardModel", &Window1::_ExportForwardModel_Action),
    Cmd("ExportDigitizedBeds", &Window1::_ExportDigitizedBeds_Action),
    Cmd("FileStartAnimation", &Window1::_FileStartAnimation_Action),
    Cmd("EditDeselectAll", &App::_EditDeselectAll_Action),
    Cmd("ModelRun", &Window1::_ModelRun_Action),
    Cmd("ModelContinue", &Window1::_ModelContinue_Action),
    Cmd("ModelModify", &Window1::_ModelModify_Action),
    Cmd("ModelAddBeds", &Window1::_ModelAddBeds_Action),
    Cmd("ModelStartNewFault", &Window1::_ModelStartNewFault_Action),
    Cmd("ModelRotateModel", &Window1::_ModelRotateModel_Action),
    Cmd("RestoreGridSearchParams", &Window1::_RestoreGridSearchParams_Action),
    Cmd("RestoreResumeGridSearch", &Window1::_RestoreResumeGridSearch_Action),
    Cmd("ModelMoveModel", &Window1::_ModelMoveModel_Action),
    Cmd("ModelSetScaleandOrigin", &Window1::_ModelSetScaleandOrigin_Action),
    Cmd("DigitizeForwardDigitize", &Window1::_DigitizeForwardDigitize_Action),
    Cmd("DigitizeDigitizeForward", &Window1::_DigitizeDigitizeForward_Action),
    Cmd("DigitizeDrawDigitizedBed", &Window1::_DigitizeDrawDigitizedBed_Action),
    Cmd("DigitizeClearAdHocBeds", &Window1::_DigitizeClearAdHocBeds_Action),
    Cmd("PlotBeds", &Window1::_PlotBeds_Action),
    Cmd("PlotFault", &Window1::_PlotFault_Action),
    Cmd("PlotTrishearZone", &Window1::_PlotTrishearZone_Action),
    Cmd("PlotKinkAxes", &Window1::_PlotKinkAxes_Action),
    Cmd("PlotOldFaults", &Window1::_PlotOldFaults_Action),
    Cmd("PlotEllipses", &Window1::_PlotEllipses_Action),
    Cmd("PlotLNFEs", &Window1::_PlotLNFEs_Action),
    Cmd("PlotPrincipalAxes", &Window1::_PlotPrincipalAxes_Action),
    Cmd("PlotParticlePaths", &Window1::_PlotParticlePaths_Action),
    Cmd("PlotDigitizedBeds", &Window1::_PlotDigitizedBeds_Action),
    Cmd("PlotPicture", &Window1::_PlotPicture_Action),
    Cmd("DigitizeMoveDigitizedBeds", &Window1::_DigitizeMoveDigitizedBeds_Action),
    Cmd("DigitizePictureScalePosition", &Window1::_DigitizePictureScalePosition_Action),
    Cmd("WindowsCrossSectionTab", &App::_WindowsCrossSectionTab_Action),
    Cmd("WindowsInfoTab", &App::_WindowsInfoTab_Action),
    Cmd("WindowsInspector", &App::_WindowsInspector_Action),
    Cmd("WindowsAbout", &App::_WindowsAbout_Action),
    Cmd("HelpOstrelForwardHelp", &App::_HelpOstrelForwardHelp_Action),
};

// A plot-layer switch chosen as a command: its switch goes to its opposite.
bool TogglePlotLayer(const char* name) {
    bool PlotSwitches::*field = PlotSwitchOf(QString::fromLatin1(name));
    SetPlotSwitch(field, !(PlotChecks.*field));
    return true;
}

} // namespace

QStringList MenuCommandOwnerMismatches() {
    QStringList names;
    for (const MenuCommand& c : kMenuCommands) {
        const MenuItemDef* def = FindMenuItem(QString::fromLatin1(c.item));
        const CommandOwner owner = c.window ? CommandOwner::Window : CommandOwner::App;
        if (!def || def->owner != owner)
            names << QString::fromLatin1(c.item);
    }
    return names;
}

void RegisterMenuCommands(App& app) {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    MenuBar1& bar = MenuBar1::Instance();
    InstallMenuItems([](const QString& name) { return MenuBar1::Instance().Item(name); },
                     [](const QString& name) { return MenuBar1::Instance().Menu(name); });
    for (const MenuCommand& c : kMenuCommands) {
        const QString name = QString::fromLatin1(c.item);
        if (c.window)
            bar.RegisterWindowCommand(name,
                                      [handler = c.window] { return (Window1::Instance().*handler)(); });
        else
            bar.RegisterAppCommand(name, [&app, handler = c.app] { return (app.*handler)(); });
    }
    // A click on a Plot item turns its check mark first; the switch follows it through the setter.
    for (const PlotSwitchName& s : kPlotSwitches) {
        QAction* item = bar.Item(QString::fromLatin1(s.name));
        item->setChecked(PlotChecks.*(s.field));
        QObject::connect(item, &QAction::toggled, item,
                         [field = s.field](bool on) { SetPlotSwitch(field, on); });
    }
}

void ConnectMenuBar(Window1& window) {
    if (connectedWindow == &window)
        return;
    connectedWindow = &window;
    MenuBar1& bar = MenuBar1::Instance();
    window.InstallMenuBar(bar.NewBar());
    window.gridSearchAlive = [] { return GridSearchAlive(); };
    bar.enableMenuItems = [&window] {
        window.Event_EnableMenuItems();
        ShowPlotSwitches();
    };
    // A grid-search area dragged on the canvas starts the search set up by the parameter form.
    window.LaunchGridSearch = [] { ostrel::LaunchGridSearch(); };
    // The model as it was before a Modify OK whose bend could not be fitted; never under a run or
    // a search, which would go on from, or install over, the state put back.
    bar.undoModelChange = [&window] {
        return !window.RunGoing() && !GridSearchAlive() && ModifyModel::UndoLastOK();
    };
}

bool Window1::_PlotBeds_Action() {
    return TogglePlotLayer("PlotBeds");
}
bool Window1::_PlotFault_Action() {
    return TogglePlotLayer("PlotFault");
}
bool Window1::_PlotTrishearZone_Action() {
    return TogglePlotLayer("PlotTrishearZone");
}
bool Window1::_PlotKinkAxes_Action() {
    return TogglePlotLayer("PlotKinkAxes");
}
bool Window1::_PlotOldFaults_Action() {
    return TogglePlotLayer("PlotOldFaults");
}
bool Window1::_PlotEllipses_Action() {
    return TogglePlotLayer("PlotEllipses");
}
bool Window1::_PlotLNFEs_Action() {
    return TogglePlotLayer("PlotLNFEs");
}
bool Window1::_PlotPrincipalAxes_Action() {
    return TogglePlotLayer("PlotPrincipalAxes");
}
bool Window1::_PlotParticlePaths_Action() {
    return TogglePlotLayer("PlotParticlePaths");
}
bool Window1::_PlotDigitizedBeds_Action() {
    return TogglePlotLayer("PlotDigitizedBeds");
}
bool Window1::_PlotPicture_Action() {
    return TogglePlotLayer("PlotPicture");
}

} // namespace ostrel
