#include "ui/shell/App.h"

#include "gridsearch/SearchJob.h"
#include "model/ModelState.h"
#include "model/Platform.h"
#include "ui/editing/CanvasModes.h"
#include "ui/editing/MouseDrawing.h"
#include "ui/gridsearch/GridSearchLaunch.h"
#include "ui/inspector/Inspector.h"
#include "ui/main/ListBox.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/platform/GuardedApplication.h"
#include "ui/platform/QtPlatform.h"
#include "ui/shell/MenuBar1.h"
#include "ui/shell/MenuCommands.h"
#include "ui/shell/ShellCommands.h"
#include "ui/shell/W_About.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPixmap>
#include <QTabWidget>

#include <algorithm>

namespace ostrel {

namespace {

const QString kManualFile = QStringLiteral("OSF manual.pdf");
const QString kManualMissing = QStringLiteral("The \"OSF manual\" pdf file needs to be in the same directory "
                                              "as the OstrelForward program to use Help!");

// The manual is there but the desktop has no program that opens it: say where it is, so that it
// can be opened by hand.
QString NoManualViewer(const QString& manual) {
    return QStringLiteral("No program to open \"%1\" was found. The manual is at:\n%2")
        .arg(kManualFile, QDir::toNativeSeparators(manual));
}

// A picture that ships beside the program; a picture that loaded is kept, a failed load is tried
// again at the next call.
QImage ShippedPicture(QImage& cached, const QString& fileName) {
    if (cached.isNull())
        cached = QImage(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    return cached;
}

QAction* Item(const char* name) {
    return MenuBar1::Instance().Item(QString::fromLatin1(name));
}

} // namespace

App& App::Instance() {
    static App* app = new App; // lives until the program ends
    return *app;
}

App::App() {
    RegisterMenuCommands();
}

QString App::ShortVersion() {
    return QStringLiteral(OSTREL_VERSION);
}

QImage App::crossCursImg() {
    static QImage cached;
    return ShippedPicture(cached, QStringLiteral("crossCursImg.png"));
}

QImage App::OSFicon() {
    static QImage cached;
    return ShippedPicture(cached, QStringLiteral("OSFicon.png"));
}

void InstallInspector() {
    App::Instance().inspectorPalette = []() -> QWidget* { return &Inspector::Instance(); };
}

void App::Event_Open() {
    const QImage cross = crossCursImg();
    xcurs() = cross.isNull() ? QCursor(Qt::CrossCursor) : QCursor(QPixmap::fromImage(cross), 7, 7);

    Window1& window = Window1::Instance(); // it holds the Plot switches
    for (bool PlotSwitches::*layer :
         {&PlotSwitches::PlotBeds, &PlotSwitches::PlotFault, &PlotSwitches::PlotOldFaults,
          &PlotSwitches::PlotTrishearZone, &PlotSwitches::PlotKinkAxes})
        SetPlotSwitch(layer, true);
    Item("WindowsCrossSectionTab")->setChecked(true);
    Item("PlotPicture")->setEnabled(false);
    Item("DigitizePictureScalePosition")->setEnabled(false);

    qApp->installEventFilter(this); // the main window's close and the program's quit
    ConnectMenuBar(window);
    window.Canvas1->setCursor(xcurs());
    InstallDrawingModes(window);

    GlobalModule.SetDefaultValues(DefaultsModule, window.View().canvasHeight);
    window.RecordCanvasSize();
    // The status line stays empty until a run.
    window.Refresh(Window1::RefreshBedTable | Window1::RefreshEnabling | Window1::RefreshRepaint);
}

bool App::eventFilter(QObject* watched, QEvent* event) {
    const bool quit = event->type() == QEvent::Quit && watched == qApp;
    const bool windowClosed = event->type() == QEvent::Close && watched == Window1::Existing();
    if (quit || windowClosed) {
        // Under the open question about the interim file the program waits for its answer, and then
        // ends: the question is not closed unanswered, nor asked a second time.
        if (QuitAfterSearchEnd()) {
            event->ignore();
            return true;
        }
        // Before the window goes, so that the question about the interim file comes over it.
        if (windowClosed)
            EndGridSearchForQuit();
    }
    return QObject::eventFilter(watched, event);
}

bool WindowsAbout_Action() {
    W_About* about = W_About::Instance();
    // A minimised About window comes back as well.
    about->setWindowState(about->windowState() & ~Qt::WindowMinimized);
    about->show();
    about->raise();
    about->activateWindow();
    return true;
}

bool WindowsInspector_Action() {
    const std::function<QWidget*()>& inspectorPalette = App::Instance().inspectorPalette;
    if (!inspectorPalette)
        return true;
    QAction* item = Item("WindowsInspector");
    item->setChecked(!item->isChecked());
    if (QWidget* palette = inspectorPalette()) {
        if (item->isChecked())
            palette->show();
        else
            palette->hide();
    }
    return true;
}

bool EditDeselectAll_Action() {
    // Markers past the rows of the strain table (it is refilled only at the end of a run) or past
    // the selection flags have nothing to deselect; the rows of the other markers are deselected in
    // one change of the table's selection.
    Window1& window = Window1::Instance();
    ListBox& table = *window.ListboxStrain;
    const Integer n = GlobalModule.n_ellipse;
    std::vector<bool> keep(static_cast<size_t>(table.ListCount()));
    bool changed = false;
    for (int r = 0; r < table.ListCount(); ++r) {
        keep[static_cast<size_t>(r)] = r >= n && table.Selected(r);
        changed = changed || (r < n && table.Selected(r));
    }
    if (changed)
        table.SetSelectedRows(keep);
    for (Integer i = 1; i <= std::min(n, GlobalModule.ellipSelected.ub()); ++i)
        GlobalModule.ellipSelected(i) = false;
    return true;
}

bool WindowsCrossSectionTab_Action() {
    Window1::Instance().TabPanel1->setCurrentIndex(0);
    Item("WindowsInfoTab")->setChecked(false);
    Item("WindowsCrossSectionTab")->setChecked(true);
    return true;
}

bool WindowsInfoTab_Action() {
    Window1::Instance().TabPanel1->setCurrentIndex(1);
    Item("WindowsInfoTab")->setChecked(true);
    Item("WindowsCrossSectionTab")->setChecked(false);
    return true;
}

bool HelpOstrelForwardHelp_Action() {
    const QString manual = QDir(QCoreApplication::applicationDirPath()).filePath(kManualFile);
    if (!QFileInfo(manual).isFile())
        Platform().MsgBox(kManualMissing);
    else if (!Platform().OpenDocument(manual))
        Platform().MsgBox(NoManualViewer(manual));
    return true;
}

int RunApplication(int argc, char** argv) {
    GuardedApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setApplicationVersion(App::ShortVersion());
    InstallQtPlatform();
    App& app = App::Instance();
    InstallInspector();
    app.Event_Open();
    Window1::Instance().show();
    GridSearchJob::PrepareWorkers();
    const int status = application.exec();
    // No search may outlive the event loop: its workers would keep the program from ending.
    EndGridSearchForQuit();
    return status;
}

} // namespace ostrel
