#include "ui/shell/MenuCommands.h"

#include "model/MenuTable.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/shell/MenuBar1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>

namespace ostrel {

namespace {

struct PlotSwitchName {
    const char* name;
    bool PlotSwitches::*field;
};

constexpr PlotSwitchName kPlotSwitches[] = {
    {"PlotBeds", &PlotSwitches::PlotBeds},
    {"PlotFault", &PlotSwitches::PlotFault},
    {"PlotTrishearZone", &PlotSwitches::PlotTrishearZone},
    {"PlotKinkAxes", &PlotSwitches::PlotKinkAxes},
    {"PlotOldFaults", &PlotSwitches::PlotOldFaults},
    {"PlotEllipses", &PlotSwitches::PlotEllipses},
    {"PlotLNFEs", &PlotSwitches::PlotLNFEs},
    {"PlotPrincipalAxes", &PlotSwitches::PlotPrincipalAxes},
    {"PlotParticlePaths", &PlotSwitches::PlotParticlePaths},
    {"PlotDigitizedBeds", &PlotSwitches::PlotDigitizedBeds},
    {"PlotPicture", &PlotSwitches::PlotPicture},
};

Window1* connectedWindow = nullptr;

// A plot-layer switch: the item's check mark goes to its opposite and the plot is drawn again.
bool TogglePlotLayer(Window1& window, const char* name) {
    bool PlotSwitches::*field = PlotSwitchOf(QString::fromLatin1(name));
    PlotChecks.*field = !(PlotChecks.*field);
    if (QAction* item = window.MenuItem(QString::fromLatin1(name)))
        item->setChecked(PlotChecks.*field);
    window.Canvas1->update();
    return true;
}

} // namespace

bool PlotSwitches::*PlotSwitchOf(const QString& itemName) {
    for (const PlotSwitchName& s : kPlotSwitches)
        if (itemName == QLatin1String(s.name))
            return s.field;
    return nullptr;
}

void LinkPlotSwitches() {
    static bool linked = false;
    if (linked)
        return;
    linked = true;
    MenuBar1& bar = MenuBar1::Instance();
    for (const PlotSwitchName& s : kPlotSwitches) {
        QAction* item = bar.Item(QString::fromLatin1(s.name));
        item->setChecked(PlotChecks.*(s.field));
        QObject::connect(item, &QAction::toggled, item,
                         [field = s.field](bool on) { PlotChecks.*field = on; });
    }
}

void ShowPlotSwitches() {
    MenuBar1& bar = MenuBar1::Instance();
    for (const PlotSwitchName& s : kPlotSwitches)
        bar.Item(QString::fromLatin1(s.name))->setChecked(PlotChecks.*(s.field));
}

void ConnectMenuBar(Window1& window) {
    if (connectedWindow == &window)
        return;
    connectedWindow = &window;
    MenuBar1& bar = MenuBar1::Instance();
    window.InstallMenuBar(bar.NewBar());
    window.AddMenuHandlers();
    bar.enableMenuItems = [&window] {
        window.Event_EnableMenuItems();
        ShowPlotSwitches();
    };
}

// ---- the main window's items --------------------------------------------------------------------

QAction* Window1::MenuItem(const QString& name) const {
    return MenuBar1::Instance().Item(name);
}
QMenu* Window1::PlotMenu() const {
    return MenuBar1::Instance().Menu("PlotMenu");
}
QAction* Window1::PlotBeds() const {
    return MenuItem("PlotBeds");
}
QAction* Window1::PlotFault() const {
    return MenuItem("PlotFault");
}
QAction* Window1::PlotTrishearZone() const {
    return MenuItem("PlotTrishearZone");
}
QAction* Window1::PlotKinkAxes() const {
    return MenuItem("PlotKinkAxes");
}
QAction* Window1::PlotOldFaults() const {
    return MenuItem("PlotOldFaults");
}
QAction* Window1::PlotEllipses() const {
    return MenuItem("PlotEllipses");
}
QAction* Window1::PlotLNFEs() const {
    return MenuItem("PlotLNFEs");
}
QAction* Window1::PlotPrincipalAxes() const {
    return MenuItem("PlotPrincipalAxes");
}
QAction* Window1::PlotParticlePaths() const {
    return MenuItem("PlotParticlePaths");
}
QAction* Window1::PlotDigitizedBeds() const {
    return MenuItem("PlotDigitizedBeds");
}
QAction* Window1::PlotPicture() const {
    return MenuItem("PlotPicture");
}
QAction* Window1::DigitizePictureScalePosition() const {
    return MenuItem("DigitizePictureScalePosition");
}
QAction* Window1::DigitizeDigitizeForward() const {
    return MenuItem("DigitizeDigitizeForward");
}
QAction* Window1::DigitizeMoveDigitizedBeds() const {
    return MenuItem("DigitizeMoveDigitizedBeds");
}
QAction* Window1::DigitizeClearAdHocBeds() const {
    return MenuItem("DigitizeClearAdHocBeds");
}
QAction* Window1::FileStartAnimation() const {
    return MenuItem("FileStartAnimation");
}

void Window1::AddMenuHandlers() {
    MenuBar1& bar = MenuBar1::Instance();
    const std::pair<const char*, bool (Window1::*)()> commands[] = {
        {"FileNew", &Window1::_FileNew_Action},
        {"FileSavePlotasSVG", &Window1::_FileSavePlotasSVG_Action},
        {"FileSavePlotasPDF", &Window1::_FileSavePlotasPDF_Action},
        {"FileStartAnimation", &Window1::_FileStartAnimation_Action},
        {"FileImportTextFile", &Window1::_FileImportTextFile_Action},
        {"OpenPicture", &Window1::_OpenPicture_Action},
        {"ExportForwardModel", &Window1::_ExportForwardModel_Action},
        {"ExportDigitizedBeds", &Window1::_ExportDigitizedBeds_Action},
        {"ModelRun", &Window1::_ModelRun_Action},
        {"ModelContinue", &Window1::_ModelContinue_Action},
        {"ModelModify", &Window1::_ModelModify_Action},
        {"ModelAddBeds", &Window1::_ModelAddBeds_Action},
        {"ModelStartNewFault", &Window1::_ModelStartNewFault_Action},
        {"ModelMoveModel", &Window1::_ModelMoveModel_Action},
        {"ModelSetScaleandOrigin", &Window1::_ModelSetScaleandOrigin_Action},
        {"DigitizeForwardDigitize", &Window1::_DigitizeForwardDigitize_Action},
        {"DigitizeDigitizeForward", &Window1::_DigitizeDigitizeForward_Action},
        {"DigitizeMoveDigitizedBeds", &Window1::_DigitizeMoveDigitizedBeds_Action},
        {"DigitizeClearAdHocBeds", &Window1::_DigitizeClearAdHocBeds_Action},
        {"ModelRotateModel", &Window1::_ModelRotateModel_Action},
        {"DigitizePictureScalePosition", &Window1::_DigitizePictureScalePosition_Action},
        {"PlotBeds", &Window1::_PlotBeds_Action},
        {"PlotFault", &Window1::_PlotFault_Action},
        {"PlotTrishearZone", &Window1::_PlotTrishearZone_Action},
        {"PlotKinkAxes", &Window1::_PlotKinkAxes_Action},
        {"PlotOldFaults", &Window1::_PlotOldFaults_Action},
        {"PlotEllipses", &Window1::_PlotEllipses_Action},
        {"PlotLNFEs", &Window1::_PlotLNFEs_Action},
        {"PlotPrincipalAxes", &Window1::_PlotPrincipalAxes_Action},
        {"PlotParticlePaths", &Window1::_PlotParticlePaths_Action},
        {"PlotDigitizedBeds", &Window1::_PlotDigitizedBeds_Action},
        {"PlotPicture", &Window1::_PlotPicture_Action},
    };
    for (const auto& [name, handler] : commands)
        bar.RegisterWindowCommand(QString::fromLatin1(name),
                                  [this, handler = handler] { return (this->*handler)(); });
}

void Window1::Event_EnableMenuItems() {
    for (const auto& [name, enabled] : MenuEnabledStates(GlobalModule, RunGoing()))
        if (QAction* item = MenuItem(name))
            item->setEnabled(enabled);
}

bool Window1::_PlotBeds_Action() {
    return TogglePlotLayer(*this, "PlotBeds");
}
bool Window1::_PlotFault_Action() {
    return TogglePlotLayer(*this, "PlotFault");
}
bool Window1::_PlotTrishearZone_Action() {
    return TogglePlotLayer(*this, "PlotTrishearZone");
}
bool Window1::_PlotKinkAxes_Action() {
    return TogglePlotLayer(*this, "PlotKinkAxes");
}
bool Window1::_PlotOldFaults_Action() {
    return TogglePlotLayer(*this, "PlotOldFaults");
}
bool Window1::_PlotEllipses_Action() {
    return TogglePlotLayer(*this, "PlotEllipses");
}
bool Window1::_PlotLNFEs_Action() {
    return TogglePlotLayer(*this, "PlotLNFEs");
}
bool Window1::_PlotPrincipalAxes_Action() {
    return TogglePlotLayer(*this, "PlotPrincipalAxes");
}
bool Window1::_PlotParticlePaths_Action() {
    return TogglePlotLayer(*this, "PlotParticlePaths");
}
bool Window1::_PlotDigitizedBeds_Action() {
    return TogglePlotLayer(*this, "PlotDigitizedBeds");
}
bool Window1::_PlotPicture_Action() {
    return TogglePlotLayer(*this, "PlotPicture");
}

} // namespace ostrel
