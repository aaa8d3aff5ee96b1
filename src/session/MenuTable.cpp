#include "session/MenuTable.h"

#include <algorithm>
#include <set>

namespace ostrel {

namespace {

using K = MenuItemKind;
using O = CommandOwner;

MenuItemDef Title(const char* name, const char* caption) {
    return {name, QString(), caption, QString(), K::Title, O::None, true, false};
}
MenuItemDef Sub(const char* name, const char* parent, const char* caption) {
    return {name, parent, caption, QString(), K::Submenu, O::None, true, false};
}
MenuItemDef Sep(const char* name, const char* parent) {
    return {name, parent, QStringLiteral("-"), QString(), K::Separator, O::None, true, false};
}
MenuItemDef Item(const char* name, const char* parent, const char* caption, const char* shortcut, O owner) {
    return {name, parent, caption, shortcut, K::Command, owner, true, false};
}
// A plot layer switch: a window command whose check mark is the layer's switch.
MenuItemDef Layer(const char* name, const char* caption, const char* shortcut) {
    return {name, "PlotMenu", caption, shortcut, K::Command, O::Window, true, true};
}

std::vector<MenuItemDef> BuildTable() {
    std::vector<MenuItemDef> t;
    t.push_back(Title("FileMenu", "&File"));
    t.push_back(Item("FileNew", "FileMenu", "New", "Ctrl+N", O::Window));
    t.push_back(Sub("FileOpen", "FileMenu", "Open"));
    t.push_back(Item("OpenModel", "FileOpen", "Model", "Ctrl+O", O::None));
    t.push_back(Item("OpenDigitizedBeds", "FileOpen", "Ad Hoc Beds", "", O::None));
    t.push_back(Item("OpenPicture", "FileOpen", "Picture", "Ctrl+Shift+O", O::Window));
    t.push_back(Item("FileImportTextFile", "FileMenu", "Import Text File", "", O::Window));
    t.push_back(Sep("UntitledSeparator", "FileMenu"));
    t.push_back(Item("FileSave", "FileMenu", "Save", "Ctrl+S", O::None));
    t.push_back(Item("FileSavePlotasPDF", "FileMenu", "Save Plot as PDF", "", O::Window));
    t.push_back(Item("FileSavePlotasSVG", "FileMenu", "Save Plot as SVG", "", O::Window));
    t.push_back(Sub("FileExport", "FileMenu", "Export"));
    t.push_back(Item("ExportForwardModel", "FileExport", "Forward Model", "", O::Window));
    t.push_back(Item("ExportDigitizedBeds", "FileExport", "Ad Hoc Beds", "", O::Window));
    t.push_back(Item("FilePrint", "FileMenu", "Print", "Ctrl+P", O::None));
    t.push_back(Sep("UntitledSeparator0", "FileMenu"));
    t.push_back(Item("FileStartAnimation", "FileMenu", "Start Animation Recording", "", O::Window));
    MenuItemDef quit = Item("FileQuit", "FileMenu", "E&xit", "", O::None);
    quit.kind = K::Quit;
    t.push_back(quit);

    t.push_back(Title("EditMenu", "&Edit"));
    t.push_back(Item("EditUndo", "EditMenu", "&Undo", "Ctrl+Z", O::None));
    t.push_back(Sep("UntitledMenu1", "EditMenu"));
    t.push_back(Item("EditCut", "EditMenu", "Cu&t", "Ctrl+X", O::None));
    t.push_back(Item("EditCopy", "EditMenu", "&Copy", "Ctrl+C", O::None));
    t.push_back(Item("EditPaste", "EditMenu", "&Paste", "Ctrl+V", O::None));
    t.push_back(Item("EditClear", "EditMenu", "&Delete", "", O::None));
    t.push_back(Sep("UntitledMenu0", "EditMenu"));
    t.push_back(Item("EditSelectAll", "EditMenu", "Select &All", "Ctrl+A", O::None));
    t.push_back(Item("EditDeselectAll", "EditMenu", "Deselect All", "", O::App));

    t.push_back(Title("ModelMenu", "Model"));
    t.push_back(Item("ModelRun", "ModelMenu", "Run", "Ctrl+R", O::Window));
    t.push_back(Item("ModelContinue", "ModelMenu", "Continue", "Ctrl+K", O::Window));
    t.push_back(Sep("UntitledSeparator2", "ModelMenu"));
    t.push_back(Item("ModelModify", "ModelMenu", "Modify", "Ctrl+M", O::Window));
    t.push_back(Item("ModelAddBeds", "ModelMenu", "Add Beds", "Ctrl+Shift+A", O::Window));
    t.push_back(Item("ModelStartNewFault", "ModelMenu", "Start New Fault", "Ctrl+F", O::Window));
    t.push_back(Sep("UntitledSeparator1", "ModelMenu"));
    t.push_back(Item("ModelRotateModel", "ModelMenu", "Rotate Model", "Ctrl+Shift+R", O::Window));
    t.push_back(Item("ModelMoveModel", "ModelMenu", "Move Model", "Ctrl+Shift+M", O::Window));
    MenuItemDef scale = Item("ModelSetScaleandOrigin", "ModelMenu", "Set Scale and Origin", "", O::Window);
    scale.autoEnable = false;
    t.push_back(scale);

    t.push_back(Title("RestoreMenu", "Restore"));
    t.push_back(Item("RestoreGridSearchParams", "RestoreMenu", "Grid Search Params...", "Ctrl+=", O::Window));
    t.push_back(Item("RestoreResumeGridSearch", "RestoreMenu", "Resume Grid Search...", "", O::Window));

    t.push_back(Title("PlotMenu", "Plot"));
    t.push_back(Layer("PlotBeds", "Beds", "Ctrl+B"));
    t.push_back(Layer("PlotFault", "Fault", "Ctrl+Shift+F"));
    t.push_back(Layer("PlotTrishearZone", "Zoraredo Zone", "Ctrl+Y"));
    t.push_back(Layer("PlotKinkAxes", "Kink Axes", "Ctrl+Shift+K"));
    t.push_back(Layer("PlotOldFaults", "Old Faults", ""));
    t.push_back(Sep("UntitledSeparator5", "PlotMenu"));
    t.push_back(Layer("PlotEllipses", "Ellipses", "Ctrl+E"));
    t.push_back(Layer("PlotLNFEs", "LNFEs", "Ctrl+L"));
    t.push_back(Layer("PlotPrincipalAxes", "Principal Axes", "Ctrl+Shift+P"));
    t.push_back(Layer("PlotParticlePaths", "Particle Paths", ""));
    t.push_back(Sep("UntitledSeparator6", "PlotMenu"));
    t.push_back(Layer("PlotDigitizedBeds", "Ad Hoc Beds", "Ctrl+D"));
    t.push_back(Layer("PlotPicture", "Picture", ""));

    t.push_back(Title("DigitizeMenu", "Digitize"));
    t.push_back(Item("DigitizeForwardDigitize", "DigitizeMenu", "Forward->Ad Hoc", "", O::Window));
    t.push_back(Item("DigitizeDigitizeForward", "DigitizeMenu", "Ad Hoc->Forward", "", O::Window));
    t.push_back(Sep("UntitledSeparator8", "DigitizeMenu"));
    t.push_back(
        Item("DigitizeDrawDigitizedBed", "DigitizeMenu", "Draw Ad Hoc Bed", "Ctrl+Shift+D", O::Window));
    t.push_back(Item("DigitizeMoveDigitizedBeds", "DigitizeMenu", "Move Ad Hoc Beds", "", O::Window));
    t.push_back(Item("DigitizeClearAdHocBeds", "DigitizeMenu", "Clear Ad Hoc Beds", "", O::Window));
    t.push_back(Sep("UntitledSeparator7", "DigitizeMenu"));
    t.push_back(
        Item("DigitizePictureScalePosition", "DigitizeMenu", "Picture Scale && Position", "", O::Window));

    t.push_back(Title("WindowsMenu", "Windows"));
    MenuItemDef crossTab = Item("WindowsCrossSectionTab", "WindowsMenu", "Cross Section Tab", "", O::App);
    crossTab.checkable = true;
    t.push_back(crossTab);
    MenuItemDef infoTab = Item("WindowsInfoTab", "WindowsMenu", "Info Tab", "", O::App);
    infoTab.checkable = true;
    t.push_back(infoTab);
    t.push_back(Sep("UntitledSeparator3", "WindowsMenu"));
    MenuItemDef inspector = Item("WindowsInspector", "WindowsMenu", "Inspector", "Ctrl+Shift+I", O::App);
    inspector.checkable = true;
    t.push_back(inspector);
    MenuItemDef about = Item("WindowsAbout", "WindowsMenu", "About", "", O::App);
    about.kind = K::About;
    t.push_back(about);

    t.push_back(Title("HelpMenu", "Help"));
    t.push_back(Item("HelpOstrelForwardHelp", "HelpMenu", "OstrelForward Help", "", O::App));
    return t;
}

} // namespace

const std::vector<MenuItemDef>& MenuItems() {
    static const std::vector<MenuItemDef> table = BuildTable();
    return table;
}

const MenuItemDef* FindMenuItem(const QString& name) {
    const auto& items = MenuItems();
    auto it = std::find_if(items.begin(), items.end(), [&](const MenuItemDef& d) { return d.name == name; });
    return it == items.end() ? nullptr : &*it;
}

const std::vector<QString>& ModelChangingItems() {
    static const std::vector<QString> items = {
        "FileNew",
        "FileImportTextFile",
        "ModelModify",
        "ModelAddBeds",
        "ModelStartNewFault",
        "ModelRotateModel",
        "ModelMoveModel",
        "ModelSetScaleandOrigin",
        "RestoreGridSearchParams",
        "RestoreResumeGridSearch",
        "DigitizeForwardDigitize",
        "DigitizeDigitizeForward",
    };
    return items;
}

const std::vector<QString>& SearchLockedItems() {
    static const std::vector<QString> items = [] {
        std::vector<QString> locked = ModelChangingItems();
        // A picture is not part of what a search works on: File > Open > Picture stays available.
        for (const char* name : {"ModelRun", "ModelContinue", "DigitizeDrawDigitizedBed",
                                 "DigitizeMoveDigitizedBeds", "DigitizeClearAdHocBeds"})
            locked.push_back(QString::fromLatin1(name));
        return locked;
    }();
    return items;
}

const std::vector<QString>& DrawingLockedItems() {
    static const std::vector<QString> items = [] {
        std::vector<QString> locked = ModelChangingItems();
        // The model file would keep a fault without its tip: the previous fault's first segment
        // before the first stroke, the segment under the pointer after it.
        for (const char* name : {"ModelRun", "ModelContinue", "ExportForwardModel"})
            locked.push_back(QString::fromLatin1(name));
        return locked;
    }();
    return items;
}

const std::vector<QString>& SearchStartingItems() {
    static const std::vector<QString> items = {"RestoreResumeGridSearch"};
    return items;
}

namespace {

// The items that the states given keep from being chosen, each state by its own list.
std::set<QString> LockedItems(bool runGoing, bool searchAlive, bool searchFormOpen, bool drawingFault) {
    std::set<QString> locked;
    const auto lock = [&locked](bool state, const std::vector<QString>& items) {
        if (state)
            locked.insert(items.begin(), items.end());
    };
    lock(runGoing, ModelChangingItems());
    lock(searchAlive, SearchLockedItems());
    lock(searchFormOpen, SearchStartingItems());
    lock(drawingFault, DrawingLockedItems());
    return locked;
}

} // namespace

std::map<QString, bool> MenuEnabledStates(const ModelState& model, bool runGoing, bool searchAlive,
                                          bool searchFormOpen, bool drawingFault) {
    std::map<QString, bool> enabled;
    for (const MenuItemDef& item : MenuItems())
        if (item.kind != MenuItemKind::Separator)
            enabled[item.name] = true; // automatic enabling; Set Scale and Origin is simply available

    const bool picture = !model.xSec.isNull();
    for (const char* name : {"PlotPicture", "DigitizePictureScalePosition"})
        enabled[name] = picture;

    const bool adHoc = model.nDbeds != 0;
    for (const char* name : {"DigitizeDigitizeForward", "DigitizeMoveDigitizedBeds", "DigitizeClearAdHocBeds",
                             "PlotDigitizedBeds"})
        enabled[name] = adHoc;

    enabled["PlotOldFaults"] = model.nfaults != 0;

    for (const QString& name : LockedItems(runGoing, searchAlive, searchFormOpen, drawingFault))
        enabled[name] = false;
    return enabled;
}

QString ConfirmButtonOf(const QString& item) {
    return item == QLatin1String("RestoreGridSearchParams") ? kSearchFormOkCaption : kSheetOkCaption;
}

QString ItemLockRefusal(const QString& item, bool runGoing, bool searchAlive, bool searchFormOpen,
                        bool drawingFault) {
    const auto holds = [&item](bool run, bool search, bool form, bool drawing) {
        return LockedItems(run, search, form, drawing).count(item) > 0;
    };
    const QString button = QLatin1Char('"') + ConfirmButtonOf(item) + QLatin1Char('"');
    if (holds(runGoing, false, false, false))
        return kCommitUnderRun.arg(button);
    if (holds(false, searchAlive, false, false)) {
        // The parameter form's item, whose OK starts a search, and the items that start one themselves.
        const auto& starting = SearchStartingItems();
        const bool startsASearch = item == QLatin1String("RestoreGridSearchParams") ||
                                   std::find(starting.begin(), starting.end(), item) != starting.end();
        return startsASearch ? kSearchAlreadyRunning : kCommitUnderSearch.arg(button);
    }
    if (holds(false, false, searchFormOpen, false))
        return kSearchFormOpen;
    if (holds(false, false, false, drawingFault))
        return kCommitWhileDrawing.arg(button);
    return QString();
}

} // namespace ostrel
