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

// A row of the command table: the item and its command. The menu table's owner column says whether
// the command runs with the main window (created first if need be) or with the application.
struct MenuCommand {
    const char* item;
    bool (*handler)();
};

// Every command of the menu bar, one row each, but the Plot switches, whose rows come from
// kPlotSwitches.
constexpr MenuCommand kMenuCommands[] = {
    {"FileNew", FileNew_Action},
    {"OpenPicture", OpenPicture_Action},
    {"FileImportTextFile", FileImportTextFile_Action},
    {"FileSavePlotasPDF", FileSavePlotasPDF_Action},
    {"FileSavePlotasSVG", FileSavePlotasSVG_Action},
    {"ExportForwardModel", ExportForwardModel_Action},
    {"ExportDigitizedBeds", ExportDigitizedBeds_Action},
    {"FileStartAnimation", FileStartAnimation_Action},
    {"EditDeselectAll", EditDeselectAll_Action},
    {"ModelRun", ModelRun_Action},
    {"ModelContinue", ModelContinue_Action},
    {"ModelModify", ModelModify_Action},
    {"ModelAddBeds", ModelAddBeds_Action},
    {"ModelStartNewFault", ModelStartNewFault_Action},
    {"ModelRotateModel", ModelRotateModel_Action},
    {"RestoreGridSearchParams", RestoreGridSearchParams_Action},
    {"RestoreResumeGridSearch", RestoreResumeGridSearch_Action},
    {"ModelMoveModel", ModelMoveModel_Action},
    {"ModelSetScaleandOrigin", ModelSetScaleandOrigin_Action},
    {"DigitizeForwardDigitize", DigitizeForwardDigitize_Action},
    {"DigitizeDigitizeForward", DigitizeDigitizeForward_Action},
    {"DigitizeDrawDigitizedBed", DigitizeDrawDigitizedBed_Action},
    {"DigitizeClearAdHocBeds", DigitizeClearAdHocBeds_Action},
    {"DigitizeMoveDigitizedBeds", DigitizeMoveDigitizedBeds_Action},
    {"DigitizePictureScalePosition", DigitizePictureScalePosition_Action},
    {"WindowsCrossSectionTab", WindowsCrossSectionTab_Action},
    {"WindowsInfoTab", WindowsInfoTab_Action},
    {"WindowsInspector", WindowsInspector_Action},
    {"WindowsAbout", WindowsAbout_Action},
    {"HelpOstrelForwardHelp", HelpOstrelForwardHelp_Action},
};

// A plot-layer switch chosen as a command: its switch goes to its opposite.
bool TogglePlotLayer(bool PlotSwitches::*field) {
    SetPlotSwitch(field, !(Window1::Instance().View().switches.*field));
    return true;
}

} // namespace

QStringList MenuCommandTableMismatches() {
    QStringList rows;
    for (const MenuCommand& c : kMenuCommands)
        rows << QString::fromLatin1(c.item);
    for (const PlotSwitchName& s : kPlotSwitches)
        rows << QString::fromLatin1(s.name);
    QStringList names;
    for (const QString& row : rows) {
        const MenuItemDef* def = FindMenuItem(row);
        if (!def || def->owner == CommandOwner::None || rows.count(row) > 1)
            names << row;
    }
    for (const MenuItemDef& def : MenuItems())
        if (def.owner != CommandOwner::None && !rows.contains(def.name))
            names << def.name;
    names.removeDuplicates();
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
        const MenuItemDef* def = FindMenuItem(name);
        if (def && def->owner == CommandOwner::Window)
            bar.RegisterCommand(name, [handler = c.handler] {
                Window1::Instance();
                return handler();
            });
        else
            bar.RegisterCommand(name, c.handler);
    }
    for (const PlotSwitchName& s : kPlotSwitches)
        bar.RegisterCommand(QString::fromLatin1(s.name), [field = s.field] {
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
    bar.itemLocked = [&window](const QString& name) { return !window.ItemLockRefusal(name).isEmpty(); };
    bar.enableMenuItems = [&window] {
        window.Event_EnableMenuItems();
        // An item brought out of step with its switch (its toggle signal blocked) shows the switch
        // again whenever the menus are prepared.
        ShowPlotSwitches();
    };
    // A grid-search area dragged on the canvas starts the search set up by the parameter form.
    window.SetGridSearchHooks([] { return GridSearchAlive(); }, [] { ostrel::LaunchGridSearch(); },
                              [] { return GridSearchFormOpen(); });
    // The model as it was before a Modify OK whose bend could not be fitted: a change of the model
    // as Modify's, under Modify's locks (a run or a search would go on from, or install over, the
    // state put back).
    bar.undoModelChange = [&window] {
        return window.ItemLockRefusal(QStringLiteral("ModelModify")).isEmpty() && ModifyModel::UndoLastOK();
    };
}

} // namespace ostrel
