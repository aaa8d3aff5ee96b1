#include "ui/shell/MenuCommands.h"

#include "session/MenuTable.h"
#include "ui/editing/EditingCommands.h"
#include "ui/gridsearch/GridSearchLaunch.h"
#include "ui/main/MenuItems.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/ModifyModel.h"
#include "ui/model_dialogs/SheetCommands.h"
#include "ui/shell/MenuBar1.h"
#include "ui/shell/ShellCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace ostrel {

namespace {

Window1* connectedWindow = nullptr;

// A row of the command table: the item, whether its command runs with the main window (created
// first if need be) or with the application, and the command.
struct MenuCommand {
    const char* item;
    CommandOwner owner;
    bool (*handler)();
};
constexpr CommandOwner W = CommandOwner::Window;
constexpr CommandOwner A = CommandOwner::App;

// Every command of the menu bar, one row each, but the Plot switches, whose rows come from
// kPlotSwitches; the menu table's owner column names the same owner for each item.
constexpr MenuCommand kMenuCommands[] = {
    {"FileNew", W, FileNew_Action},
    {"OpenPicture", W, OpenPicture_Action},
    {"FileImportTextFile", W, FileImportTextFile_Action},
    {"FileSavePlotasPDF", W, FileSavePlotasPDF_Action},
    {"FileSavePlotasSVG", W, FileSavePlotasSVG_Action},
    {"ExportForwardModel", W, ExportForwardModel_Action},
    {"ExportDigitizedBeds", W, ExportDigitizedBeds_Action},
    {"FileStartAnimation", W, FileStartAnimation_Action},
    {"EditDeselectAll", A, EditDeselectAll_Action},
    {"ModelRun", W, ModelRun_Action},
    {"ModelContinue", W, ModelContinue_Action},
    {"ModelModify", W, ModelModify_Action},
    {"ModelAddBeds", W, ModelAddBeds_Action},
    {"ModelStartNewFault", W, ModelStartNewFault_Action},
    {"ModelRotateModel", W, ModelRotateModel_Action},
    {"RestoreGridSearchParams", W, RestoreGridSearchParams_Action},
    {"RestoreResumeGridSearch", W, RestoreResumeGridSearch_Action},
    {"ModelMoveModel", W, ModelMoveModel_Action},
    {"ModelSetScaleandOrigin", W, ModelSetScaleandOrigin_Action},
    {"DigitizeForwardDigitize", W, DigitizeForwardDigitize_Action},
    {"DigitizeDigitizeForward", W, DigitizeDigitizeForward_Action},
    {"DigitizeDrawDigitizedBed", W, DigitizeDrawDigitizedBed_Action},
    {"DigitizeClearAdHocBeds", W, DigitizeClearAdHocBeds_Action},
    {"DigitizeMoveDigitizedBeds", W, DigitizeMoveDigitizedBeds_Action},
    {"DigitizePictureScalePosition", W, DigitizePictureScalePosition_Action},
    {"WindowsCrossSectionTab", A, WindowsCrossSectionTab_Action},
    {"WindowsInfoTab", A, WindowsInfoTab_Action},
    {"WindowsInspector", A, WindowsInspector_Action},
    {"WindowsAbout", A, WindowsAbout_Action},
    {"HelpOstrelForwardHelp", A, HelpOstrelForwardHelp_Action},
};

// A plot-layer switch chosen as a command: its switch goes to its opposite.
bool TogglePlotLayer(bool PlotSwitches::*field) {
    SetPlotSwitch(field, !(Window1::Instance().View().switches.*field));
    return true;
}

} // namespace

QStringList MenuCommandOwnerMismatches() {
    QStringList names;
    auto check = [&names](const char* item, CommandOwner owner) {
        const MenuItemDef* def = FindMenuItem(QString::fromLatin1(item));
        if (!def || def->owner != owner)
            names << QString::fromLatin1(item);
    };
    for (const MenuCommand& c : kMenuCommands)
        check(c.item, c.owner);
    for (const PlotSwitchName& s : kPlotSwitches)
        check(s.name, W);
    return names;
}

void RegisterMenuCommands() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    MenuBar1& bar = MenuBar1::Instance();
    InstallMenuItems([](const QString& name) { return MenuBar1::Instance().Item(name); },
                     [](const QString& name) { return MenuBar1::Instance().Menu(name); });
    for (const MenuCommand& c : kMenuCommands) {
        const QString name = QString::fromLatin1(c.item);
        if (c.owner == W)
            bar.RegisterWindowCommand(name, [handler = c.handler] {
                Window1::Instance();
                return handler();
            });
        else
            bar.RegisterAppCommand(name, c.handler);
    }
    for (const PlotSwitchName& s : kPlotSwitches)
        bar.RegisterWindowCommand(QString::fromLatin1(s.name), [field = s.field] {
            Window1::Instance();
            return TogglePlotLayer(field);
        });
    // A click on a Plot item turns its check mark first; the switch follows it through the setter.
    for (const PlotSwitchName& s : kPlotSwitches) {
        QAction* item = bar.Item(QString::fromLatin1(s.name));
        // Before the window exists no layer is switched on, as a new item shows.
        if (Window1* window = Window1::Existing())
            item->setChecked(window->View().switches.*(s.field));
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
    bar.enableMenuItems = [&window] {
        window.Event_EnableMenuItems();
        // An item brought out of step with its switch (its toggle signal blocked) shows the switch
        // again whenever the menus are prepared.
        ShowPlotSwitches();
    };
    // A grid-search area dragged on the canvas starts the search set up by the parameter form.
    window.SetGridSearchHooks([] { return GridSearchAlive(); }, [] { ostrel::LaunchGridSearch(); });
    // The model as it was before a Modify OK whose bend could not be fitted; never under a run or
    // a search, which would go on from, or install over, the state put back.
    bar.undoModelChange = [&window] {
        return !window.RunGoing() && !GridSearchAlive() && ModifyModel::UndoLastOK();
    };
}

} // namespace ostrel
