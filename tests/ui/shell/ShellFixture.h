#pragma once
// Start-up of the program for the shell's window tests: a scripted platform seam, the application
// object's Open event, and a fresh default model for each test.

#include "Watchdog.h"
#include "model/ModelState.h"
#include "model/Platform.h"
#include "session/PlotLayers.h"
#include "ui/ProgramState.h"
#include "ui/editing/EditingCommands.h"
#include "ui/main/DrawingFault.h"
#include "ui/main/ListBox.h"
#include "ui/main/MenuItems.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/AddBedsW.h"
#include "ui/model_dialogs/AddNewFault.h"
#include "ui/model_dialogs/ModifyModel.h"
#include "ui/model_dialogs/NewModel.h"
#include "ui/shell/App.h"
#include "ui/shell/MenuBar1.h"
#include "ui/shell/ShellCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>

namespace ostrel::testing {

// Every cell of a table, a row a line with its cells joined by TABs, as one comparable text.
inline QString TableText(const ListBox& table) {
    QStringList rows;
    for (int r = 0; r < table.ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.Model()->columnCount(); ++c)
            cells << table.Cell(r, c);
        rows << cells.join('\t');
    }
    return rows.join('\n');
}

// The seam the program talks to in these tests.
inline ScriptedPlatform& Seam() {
    static ScriptedPlatform seam;
    return seam;
}

// Raises the Open event once, as the program's start does, with the scripted seam installed.
inline Window1& StartProgram() {
    static bool started = false;
    if (!started) {
        started = true;
        InstallPlatform(&Seam());
        App::Instance().Event_Open();
        QWidget& window = Window1::Instance();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window); // offscreen windows may never report active
    }
    return Window1::Instance();
}

// Discards every sheet and dialog a command left open (they would block the main window's keys)
// and leaves the fault-drawing mode.
inline void CloseModelSheets() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w))
            delete w;
    delete DrawingFault::Existing();
    Window1::Instance().SetDrawingFault(false);
}

// The whole program as start-up leaves it and an empty seam; the run, if any, is closed first.
inline void ResetModel() {
    CloseModelSheets();
    ResetProgramState();
    Seam() = ScriptedPlatform();
}

// An ad hoc bed of one point to move and a small grey picture to place, for the forms that act on them.
inline void GiveAnAdHocBedAndAPicture() {
    GlobalModule.nDbeds = 1;
    GlobalModule.dBed(1).nVert = 1;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    PictureShape pix;
    pix.image = picture;
    Window1::Instance().SetPicture(pix);
}

// The Plot switches as the window holds them.
inline const PlotSwitches& Switches() {
    return Window1::Instance().View().switches;
}

inline QAction* Item(const char* name) {
    return MenuBar1::Instance().Item(QString::fromLatin1(name));
}

// Chooses a menu item by name, as the user does; false when the item is disabled.
inline bool Choose(const char* name) {
    return MenuBar1::Instance().Choose(QString::fromLatin1(name));
}

// The longest a run of a test's model may take.
constexpr int kRunTimeoutMs = ostrel::testing::kHangMs;

// Lets the run that is going on end.
inline void WaitForRunEnd() {
    QTRY_VERIFY_WITH_TIMEOUT(!Window1::Instance().RunGoing(), kRunTimeoutMs);
}

// Model > Run of the default model, stopped by a press on the canvas held until the run has ended,
// as a user stops it: the run ends short of its total of 100.
inline void RunStoppedByAPress() {
    Window1& window = Window1::Instance();
    QVERIFY(Choose("ModelRun"));
    QTest::mousePress(window.Canvas1, Qt::LeftButton, {}, QPoint(300, 300));
    WaitForRunEnd();
    QTest::mouseRelease(window.Canvas1, Qt::LeftButton, {}, QPoint(300, 300));
    const double stoppedAt = GlobalModule.displ;
    QVERIFY2(stoppedAt > 0.0 && stoppedAt < 100.0, qPrintable(QString::number(stoppedAt)));
}

} // namespace ostrel::testing
