#pragma once
// The application object: it starts the program (menu bar, canvas cursor, first check marks, default
// model). The commands that belong to the program rather than to the main window (the Windows
// items, Help and Edit > Deselect All) are in ShellCommands.h.

#include "ui/main/Cursors.h"

#include <QCursor>
#include <QImage>
#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace ostrel {

class App : public QObject {
public:
    // The application object; the first call builds it, which registers the commands with the menu
    // bar. Needs a running QApplication.
    static App& Instance();

    // The version: 7.2.0, build 43, final release.
    static QString ShortVersion();
    static constexpr int NonReleaseVersion = 43;

    // The pictures shipped beside the program; a null image when the file cannot be loaded, in
    // which case the next call tries again.
    static QImage crossCursImg();
    static QImage OSFicon();

    // Start-up once the application object exists: cursor, first check marks, disabled picture
    // items, the main window and the default model.
    void Event_Open();

    // The settings palette, built on its first use; until the palette exists this is empty and
    // Windows > Inspector does nothing.
    std::function<QWidget*()> inspectorPalette;

protected:
    // Closing the main window (its close box, or File > Exit, which closes every window) ends the
    // program: a grid search that is alive is ended first, and one whose end is under way finishes
    // it before the program ends.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    App();
};

// Makes Windows > Inspector show and hide the settings palette, building it on first use.
void InstallInspector();

// SIGTERM and SIGHUP (the session's logout or shutdown, a closed terminal) end the program as
// File > Exit ends it, but unattended (model/Platform.h), since no one may be there to answer: a
// grid search going on is given up without the question about its interim file, none starts, and
// a question already open is left unanswered. Needs the application object; once is enough.
void EndOnQuitSignals();

// The program's event loop, and its status. However the program ends (File > Exit, the close box,
// a quit signal, or exit() called inside the loop as when the display is lost), the frames already
// taken are all written and a grid search's workers have finished, its column-statistics file put
// in place, before the program's statics go. A lost display ends it unattended, as a quit signal
// does.
int RunEventLoop();

// Creates the application object, opens the main window on the default model and runs the event loop.
int RunApplication(int argc, char** argv);

} // namespace ostrel
