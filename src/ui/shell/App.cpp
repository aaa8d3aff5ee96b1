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
#include <QSocketNotifier>
#include <QTabWidget>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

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

// The signals that ask the program to end, and the pipe their handler writes to, which the event
// loop reads: a handler may have stopped the program anywhere, in the midst of an allocation or
// holding a lock, and does no more than write a byte.
constexpr int kQuitSignals[] = {SIGTERM, SIGHUP};
int quitSignalPipe[2] = {-1, -1};

void WriteQuitSignal(int) {
    const int saved = errno;
    const char byte = 0;
    // A pipe full of signals not yet read needs no more: the write fails rather than waits.
    [[maybe_unused]] const ssize_t written = write(quitSignalPipe[1], &byte, 1);
    errno = saved;
}

void QuitAskingNothing() {
    SetEndingUnattended(true);
    EndGridSearchForQuit();
    QCoreApplication::quit();
    // A question already open in an event loop of its own, which would hold the end until it is
    // answered, is left: every event loop ends.
    QCoreApplication::exit(0);
}

// exit() called inside the event loop, as the desktop's display library calls it once the display
// is lost, destroys the thread_local objects of its thread before any static object: this one, of
// the window's thread, ends the frames being drawn and the search's trials before what they use
// goes. The frame workers paint with statics of Qt's; the search's workers wait for the window to
// merge their trials, and the end of their static pool would wait for them for ever.
struct EndAtExit {
    bool inLoop = false;
    ~EndAtExit() {
        if (!inLoop)
            return;
        SetEndingUnattended(true); // there is no display to show anything on
        if (Window1* window = Window1::Existing())
            window->EndFramesAtExit();
        AbandonGridSearchAtExit();
    }
};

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

void EndOnQuitSignals() {
    if (quitSignalPipe[0] >= 0 || pipe(quitSignalPipe) != 0)
        return;
    for (const int end : quitSignalPipe) {
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    auto* notifier = new QSocketNotifier(quitSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (read(quitSignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QuitAskingNothing();
    });
    struct sigaction action = {};
    action.sa_handler = WriteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals)
        sigaction(signal, &action, nullptr);
}

int RunEventLoop() {
    thread_local EndAtExit endAtExit;
    endAtExit.inLoop = true;
    const int status = QApplication::exec();
    // No search may outlive the event loop: its workers would keep the program from ending.
    EndGridSearchForQuit();
    endAtExit.inLoop = false;
    return status;
}

int RunApplication(int argc, char** argv) {
    GuardedApplication application(argc, argv);
    EndOnQuitSignals();
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setApplicationVersion(App::ShortVersion());
    InstallQtPlatform();
    App& app = App::Instance();
    InstallInspector();
    app.Event_Open();
    Window1::Instance().show();
    GridSearchJob::PrepareWorkers();
    return RunEventLoop();
}

} // namespace ostrel
