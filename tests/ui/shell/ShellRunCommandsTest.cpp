// Model > Run and Continue on the program's model, the items locked while a run goes on, animation
// recording, File > New and File > Save Plot as SVG.

#include "ProgramEnds.h"
#include "ShellFixture.h"
#include "Watchdog.h"

#include "model/FaultTraces.h"
#include "session/ModelDialogs.h"
#include "ui/editing/CanvasMouse.h"
#include "ui/editing/MoveModelDialog.h"
#include "ui/editing/RotateModelDialog.h"
#include "ui/editing/SetScaleOriginDialog.h"
#include "ui/gridsearch/GridSearchWindow.h"
#include "ui/main/HeldFrames.h"
#include "ui/shell/ModelCommands.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <optional>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

constexpr double kSlipTolerance = 1e-9;

// The item of a menu as the accessibility bus shows it, found by its caption.
QAccessibleInterface* AccessibleItem(const char* menu, const QString& caption) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(MenuBar1::Instance().Menu(menu));
    for (int i = 0; list && i < list->childCount(); ++i)
        if (QAccessibleInterface* item = list->child(i); item && item->text(QAccessible::Name) == caption)
            return item;
    return nullptr;
}

// A sheet whose OK changes the model: the item that opens it and its OK button once open.
struct ModelSheet {
    const char* item;
    QPushButton* (*ok)();
};
const ModelSheet kModelSheets[] = {
    {"FileNew", [] { return NewModel::Existing() ? NewModel::Existing()->PushButton1 : nullptr; }},
    {"ModelModify", [] { return ModifyModel::Existing() ? ModifyModel::Existing()->PushButton1 : nullptr; }},
    {"ModelAddBeds", [] { return AddBedsW::Existing() ? AddBedsW::Existing()->PushButton3 : nullptr; }},
    {"ModelStartNewFault",
     [] { return AddNewFault::Existing() ? AddNewFault::Existing()->PushButton3 : nullptr; }},
    {"ModelMoveModel",
     [] { return MoveModelDialog::Existing() ? MoveModelDialog::Existing()->PushButton1 : nullptr; }},
    {"ModelRotateModel",
     [] { return RotateModelDialog::Existing() ? RotateModelDialog::Existing()->PushButton1 : nullptr; }},
    {"ModelSetScaleandOrigin",
     [] {
         return SetScaleOriginDialog::Existing() ? SetScaleOriginDialog::Existing()->PushButton1 : nullptr;
     }},
    {"RestoreGridSearchParams",
     [] { return GridSearchWindow::Existing() ? GridSearchWindow::Existing()->PushButton1 : nullptr; }},
};

// The default model's lowest bed laid `beds` times, each a unit above the one before, so that a
// frame of the model takes a while to draw.
void StackTheLowestBed(Integer beds) {
    ModelState& m = GlobalModule;
    m.GrowBedArrays(beds, m.bed(1).nVert);
    for (Integer i = 2; i <= beds; ++i) {
        m.bed(i) = m.bed(1);
        for (Integer k = 1; k <= m.bed(1).nVert; ++k)
            m.beds(i, k) = {m.beds(1, k).x, m.beds(1, k).y + static_cast<double>(i - 1)};
    }
    m.nbeds = m.nbedsStart = beds;
}

// Every frame taken, Pic1 to Pic<frames>, is in folder and whole, at the canvas's size, and none
// after it. Looked at from the last, the one taken latest.
void VerifyFramesWritten(const QDir& folder, Integer frames) {
    for (Integer n = frames; n >= 1; --n) {
        const QImage frame(folder.filePath(QString("Pic%1.jpg").arg(n)));
        QVERIFY2(!frame.isNull(), qPrintable(QString("frame %1 of %2").arg(n).arg(frames)));
        QCOMPARE(frame.size(), Window1::Instance().Canvas1->size());
    }
    QVERIFY(!QFile::exists(folder.filePath(QString("Pic%1.jpg").arg(frames + 1))));
}

// A recorded run that a child process ends by exit() writes its frames into the folder this
// variable names, and says how many it took on a line that begins so.
constexpr char kChildFramesVariable[] = "OSTREL_TEST_FRAMES";
constexpr char kFramesTaken[] = "frames taken: ";

// Records the run of 300 stacked beds into folder, a frame at every increment, and starts it.
bool StartRecordedRunOfStackedBeds(const QString& folder) {
    StackTheLowestBed(300);
    GlobalModule.i_display = 1;
    Seam().folders = {folder};
    return Choose("FileStartAnimation") && Choose("ModelRun");
}

} // namespace

class ShellRunCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartProgram(); }
    void init() { ResetModel(); }

    void runThenContinueGrowTheFoldBySlipSteps() {
        Window1& window = Window1::Instance();
        const double topBefore = GlobalModule.beds(GlobalModule.nbeds, 1).y;
        QVERIFY(Choose("ModelRun"));
        QVERIFY(window.RunGoing());
        WaitForRunEnd();
        QVERIFY(qAbs(GlobalModule.displ - 100.0) < kSlipTolerance);
        QCOMPARE(window.TextField3->text(),
                 QString("Ramp = 30.0;    Zoraredo angle = 60;    P/S = 1.5;    Slip = 100"));
        QVERIFY(window.TextArea1->toPlainText().contains("End of Run"));
        // The hanging wall has risen: the leftmost vertex of the top bed lies higher (y grows down).
        QVERIFY(GlobalModule.beds(GlobalModule.nbeds, 1).y < topBefore);

        QVERIFY(Choose("ModelContinue"));
        QCOMPARE(GlobalModule.Slip, 200.0);
        WaitForRunEnd();
        QVERIFY(qAbs(GlobalModule.displ - 200.0) < kSlipTolerance);
        QVERIFY(Choose("ModelContinue"));
        QCOMPARE(GlobalModule.Slip, 300.0);
        WaitForRunEnd();
        QVERIFY(qAbs(GlobalModule.displ - 300.0) < kSlipTolerance);

        // Run after the end changes nothing.
        QVERIFY(Choose("ModelRun"));
        WaitForRunEnd();
        QVERIFY(qAbs(GlobalModule.displ - 300.0) < kSlipTolerance);
        QCOMPARE(GlobalModule.Slip, 300.0);
    }

    void continueGoesOnAfterEveryRunThatReachedItsTotal() {
        // A total typed in Model > Modify just past the end of the run: Run takes one more increment
        // and Continue raises the total and goes on, as after any run.
        QVERIFY(Choose("ModelRun"));
        WaitForRunEnd();
        ModifyForm typed = ModifyOpen(GlobalModule);
        typed.totalSlip = "100.001";
        QVERIFY(ModifyOK(GlobalModule, typed));
        QVERIFY(Choose("ModelRun"));
        WaitForRunEnd();
        QCOMPARE(GlobalModule.displ, 102.0);
        QVERIFY(Choose("ModelContinue"));
        QCOMPARE(GlobalModule.Slip, 200.001);
        WaitForRunEnd();
        QCOMPARE(GlobalModule.displ, 202.0);

        // Increments of 0.1, whose sum misses the total by round-off: the run ends on the total
        // itself, and Continue goes on from it.
        GlobalModule.slipIncr(1) = 0.1;
        GlobalModule.Slip = 212.0;
        GlobalModule.i_display = 1000; // shown once a thousand increments, not at every one
        QVERIFY(Choose("ModelRun"));
        WaitForRunEnd();
        QCOMPARE(GlobalModule.displ, 212.0);
        QVERIFY(Choose("ModelContinue"));
        QCOMPARE(GlobalModule.Slip, 312.0);
        WaitForRunEnd();
        QCOMPARE(GlobalModule.displ, 312.0);
    }

    void normalFaultContinuesTowardsTheNegativeTotal() {
        GlobalModule.slipIncr(1) = -GlobalModule.slipIncr(1);
        GlobalModule.Slip = -100.0;
        GlobalModule.firstSlip = -100.0;
        QVERIFY(Choose("ModelRun"));
        WaitForRunEnd();
        QVERIFY(qAbs(GlobalModule.displ + 100.0) < kSlipTolerance);
        QVERIFY(Choose("ModelContinue"));
        QCOMPARE(GlobalModule.Slip, -200.0);
        WaitForRunEnd();
        QVERIFY(qAbs(GlobalModule.displ + 200.0) < kSlipTolerance);
    }

    void mousePressStopsTheRunAndContinueResumesIt() {
        RunStoppedByAPress();
        if (QTest::currentTestFailed())
            return;

        QVERIFY(Choose("ModelContinue"));
        QCOMPARE(GlobalModule.Slip, 100.0);
        WaitForRunEnd();
        QVERIFY(qAbs(GlobalModule.displ - 100.0) < kSlipTolerance);
    }

    void runOrContinueThatWouldNeverEndOrTakeTooLongIsRefused() {
        Window1& window = Window1::Instance();
        GlobalModule.slipIncr(1) = 0.0;
        QVERIFY(Choose("ModelRun"));
        QCOMPARE(Seam().messages, QStringList{kRunIncrementZero});
        QVERIFY(!window.RunGoing());
        QCOMPARE(window.TextArea1->toPlainText().count("End of Run"), 0);

        // At its total, Continue would take ten million increments: the total stays.
        Seam().messages.clear();
        GlobalModule.slipIncr(1) = 1e-5;
        GlobalModule.displ = 100.0;
        QVERIFY(Choose("ModelContinue"));
        QCOMPARE(Seam().messages, QStringList{kRunTooLong});
        QVERIFY(!window.RunGoing());
        QCOMPARE(GlobalModule.Slip, 100.0);
    }

    void runOrContinueDuringARunStartsNoSecondRunAndLocksModelItems() {
        Window1& window = Window1::Instance();
        // Small increments, so that the run is still going as the test acts: it looks after every
        // turn of the event loop, each of which steps the run a slice of a few increments at most,
        // however fast the machine.
        GlobalModule.slipIncr(1) = 0.02;
        QVERIFY(Choose("ModelRun"));
        QVERIFY(QTest::qWaitFor([&] { return window.forwardRun.Counter() >= 2; }, ostrel::testing::kHangMs));
        const Integer counted = window.forwardRun.Counter();
        QVERIFY(Choose("ModelRun"));
        QVERIFY(Choose("ModelContinue"));
        QVERIFY(window.forwardRun.Counter() >= counted); // a new run would have counted from 0
        QCOMPARE(GlobalModule.Slip, 100.0);

        MenuBar1::Instance().PrepareMenus();
        for (const char* locked :
             {"FileNew", "FileImportTextFile", "ModelModify", "ModelAddBeds", "ModelStartNewFault",
              "ModelRotateModel", "ModelMoveModel", "ModelSetScaleandOrigin", "DigitizeForwardDigitize",
              "RestoreGridSearchParams", "RestoreResumeGridSearch"})
            QVERIFY2(!Item(locked)->isEnabled(), locked);
        for (const char* name :
             {"ModelRun", "ModelContinue", "PlotBeds", "EditDeselectAll", "FileSavePlotasSVG"})
            QVERIFY2(Item(name)->isEnabled(), name);
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);     // File > New is not chosen
        QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier); // nor the grid-search form
        QVERIFY(!GridSearchWindow::Existing());
        WaitForRunEnd();
        QVERIFY(!window.TextArea1->toPlainText().contains("Start of Run"));
        QVERIFY(qAbs(GlobalModule.displ - 100.0) < kSlipTolerance);
        MenuBar1::Instance().PrepareMenus();
        QVERIFY(Item("FileNew")->isEnabled());
        QVERIFY(Item("ModelSetScaleandOrigin")->isEnabled());
        QVERIFY(Item("RestoreResumeGridSearch")->isEnabled());
        QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier); // after the run it opens
        QVERIFY(GridSearchWindow::Existing());
    }

    // Ctrl+R and, in the same turn of the event loop, before any menu is prepared, File > New
    // pressed through the accessibility bus and triggered directly, also with its flag put behind
    // the state: the bus reports the item disabled at once, no sheet opens, and the run ends at its
    // total on the model it started with.
    void fileNewIsRefusedTheMomentARunStarts() {
        Window1& window = Window1::Instance();
        const Integer beds = GlobalModule.nbeds;
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(window.RunGoing());
        QAccessibleInterface* fileNew = AccessibleItem("FileMenu", "New");
        QVERIFY(fileNew && fileNew->actionInterface());
        QVERIFY(fileNew->state().disabled);
        fileNew->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        Item("FileNew")->trigger();
        Item("FileNew")->setEnabled(true);
        Item("FileNew")->trigger();
        QVERIFY(!Choose("FileNew"));
        QVERIFY(!NewModel::Existing());
        QVERIFY(window.RunGoing());
        WaitForRunEnd();
        QVERIFY(qAbs(GlobalModule.displ - 100.0) < kSlipTolerance);
        QCOMPARE(GlobalModule.Slip, 100.0);
        QCOMPARE(GlobalModule.nbeds, beds);
        QVERIFY(!window.TextArea1->toPlainText().contains("Start of Run"));
        QVERIFY(!fileNew->state().disabled); // the end of the run frees it without a menu opening
    }

    // A model sheet opened before a run started: its OK is refused while the run goes on, without
    // stopping it, and the sheet stays; once the run has ended the same OK is taken.
    void sheetOpenWhenARunStartsCannotCommitUnderIt() {
        Window1& window = Window1::Instance();
        for (const ModelSheet& sheet : kModelSheets) {
            ResetModel();
            QVERIFY2(Choose(sheet.item), sheet.item);
            QVERIFY2(sheet.ok(), sheet.item);
            const QString log = window.TextArea1->toPlainText();
            const Integer beds = GlobalModule.nbeds;
            QVERIFY(Choose("ModelRun"));
            sheet.ok()->click();
            // The refusal names the button the sheet has.
            QCOMPARE(Seam().messages, QStringList{kCommitUnderRun.arg('"' + sheet.ok()->text() + '"')});
            QVERIFY2(sheet.ok() && sheet.ok()->window()->isVisible(), sheet.item);
            QVERIFY2(window.RunGoing(), sheet.item);
            WaitForRunEnd();
            QVERIFY2(qAbs(GlobalModule.displ - 100.0) < kSlipTolerance, sheet.item);
            QCOMPARE(GlobalModule.nbeds, beds);
            QCOMPARE(window.TextArea1->toPlainText().count("End of Run"), log.count("End of Run") + 1);
        }
        // File > New's sheet, confirmed after the run: the new model replaces the one run.
        ResetModel();
        QVERIFY(Choose("FileNew"));
        QVERIFY(Choose("ModelRun"));
        NewModel::Existing()->PushButton1->click();
        WaitForRunEnd();
        NewModel::Existing()->PushButton1->click();
        QVERIFY(!NewModel::Existing());
        QCOMPARE(GlobalModule.displ, 0.0);
        QVERIFY(window.TextArea1->toPlainText().contains("Start of Run"));
    }

    // A multi-bend fault being drawn, armed by File > New or by Start New Fault, has no tip yet: Run,
    // Continue and Modify do nothing, triggered directly, chosen, or with their flags put behind the
    // state; finishing the fault frees them at once, and the run folds the beds over it to its total.
    void faultBeingDrawnRefusesRunContinueAndModify() {
        Window1& window = Window1::Instance();
        for (const char* start : {"FileNew", "ModelStartNewFault"}) {
            ResetModel();
            QVERIFY(Choose(start));
            if (NewModel* sheet = NewModel::Existing()) {
                sheet->CheckBox2->setChecked(true);
                sheet->PushButton1->click();
            } else {
                AddNewFault::Existing()->CheckBox2->setChecked(true);
                AddNewFault::Existing()->PushButton3->click();
            }
            QVERIFY2(window.View().DrawingMBfault, start);
            const Integer segments = GlobalModule.nr;
            for (const char* locked : {"ModelRun", "ModelContinue", "ModelModify"}) {
                QVERIFY2(!Item(locked)->isEnabled(), locked);
                Item(locked)->trigger();
                QVERIFY2(!Choose(locked), locked);
                Item(locked)->setEnabled(true);
                Item(locked)->trigger();
            }
            QVERIFY2(!window.RunGoing(), start);
            QVERIFY2(!ModifyModel::Existing(), start);
            QCOMPARE(GlobalModule.Slip, 100.0);
            QCOMPARE(GlobalModule.nr, segments);
            QVERIFY(!window.TextArea1->toPlainText().contains("End of Run"));
            QVERIFY2(window.View().DrawingMBfault, start);
            double xMin, yMin, xMax, yMax;
            GlobalModule.bedMaxMin(xMin, yMin, xMax, yMax);
            CanvasMouse mouse(window);
            mouse.Drag({{200, yMax + 40}, {230, yMax + 20}, {260, yMax}});
            mouse.Click(260, yMax);
            QVERIFY2(!window.View().DrawingMBfault, start);
            for (const char* freed : {"ModelRun", "ModelContinue", "ModelModify"})
                QVERIFY2(Item(freed)->isEnabled(), freed);
            const double topBefore = GlobalModule.beds(GlobalModule.nbeds, 1).y;
            QVERIFY(Choose("ModelRun"));
            WaitForRunEnd();
            QVERIFY2(qAbs(GlobalModule.displ - 100.0) < kSlipTolerance, start);
            QVERIFY2(GlobalModule.beds(GlobalModule.nbeds, 1).y != topBefore, start);
        }
    }

    void animationFramesGoIntoTheChosenFolder() {
        Window1& window = Window1::Instance();
        QAction* item = window.MenuItem("FileStartAnimation");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());

        // Cancelling the folder choice leaves recording off.
        Seam().folders = {QString()};
        QVERIFY(Choose("FileStartAnimation"));
        QCOMPARE(item->text(), QString("Start Animation Recording"));
        QVERIFY(!GlobalModule.SvAnimation);
        QVERIFY(window.Label6->isHidden());

        Seam().folders = {folder.path()};
        QVERIFY(Choose("FileStartAnimation"));
        QCOMPARE(item->text(), QString("Stop Animation Recording"));
        QVERIFY(GlobalModule.SvAnimation);
        QVERIFY(!window.Label6->isHidden());
        QCOMPARE(window.View().fmov, folder.path());
        QCOMPARE(window.View().frameNo, Integer(0));

        QVERIFY(Choose("ModelRun"));
        WaitForRunEnd();
        const Integer frames = window.View().frameNo;
        QVERIFY(frames >= 1);
        QStringList written = QDir(folder.path()).entryList({"Pic*.jpg"}, QDir::Files);
        QVERIFY(written.contains("Pic1.jpg"));
        QVERIFY(!QImage(QDir(folder.path()).filePath("Pic1.jpg")).isNull());
        QVERIFY(written.size() <= frames);
        QVERIFY(window.animationFrames.PlacesHeld() > 0); // kept for the next run while recording

        QVERIFY(Choose("FileStartAnimation"));
        QCOMPARE(item->text(), QString("Start Animation Recording"));
        QVERIFY(!GlobalModule.SvAnimation);
        QVERIFY(window.Label6->isHidden());
        QCOMPARE(window.animationFrames.PlacesHeld(), std::size_t(0));
        QCOMPARE(window.View().frameNo, frames); // the counter and the folder stay until the next start
        QCOMPARE(window.View().fmov, folder.path());

        // Recording again into the same folder numbers the frames from 1 again.
        QFile::remove(QDir(folder.path()).filePath("Pic1.jpg"));
        Seam().folders = {folder.path()};
        QVERIFY(Choose("FileStartAnimation"));
        QCOMPARE(window.View().frameNo, Integer(0));
        QVERIFY(Choose("ModelContinue"));
        WaitForRunEnd();
        QVERIFY(QFile::exists(QDir(folder.path()).filePath("Pic1.jpg")));
        QVERIFY(Choose("FileStartAnimation"));
    }

    // File > Stop Animation Recording while a recorded run has frames being drawn: every frame
    // taken is written at once, numbered without a gap, and the memory they were drawn in is given
    // back; the run goes on to its end without another frame. The frames are held until every place
    // holds one, and let go as recording stops, so that the run waits for them meanwhile.
    void stoppingRecordingDuringARunWritesTheFramesTakenAndGivesBackTheirMemory() {
        Window1& window = Window1::Instance();
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        HeldFrames held(window.animationFrames);
        QVERIFY(StartRecordedRunOfStackedBeds(folder.path()));
        QVERIFY(QTest::qWaitFor([&] { return held.EveryPlaceHeld(); }, kRunTimeoutMs));
        QVERIFY(window.RunGoing());
        held.LetGo();
        QVERIFY(Choose("FileStartAnimation"));
        const Integer frames = window.View().frameNo;
        VerifyFramesWritten(QDir(folder.path()), frames);
        QCOMPARE(window.animationFrames.PlacesHeld(), std::size_t(0));
        WaitForRunEnd();
        QVERIFY(qAbs(GlobalModule.displ - 100.0) < kSlipTolerance);
        QCOMPARE(window.View().frameNo, frames);
        QCOMPARE(window.animationFrames.PlacesHeld(), std::size_t(0));
        QVERIFY(Seam().messages.isEmpty());
    }

    // The program asked to end while a recorded run has frames being drawn, or ended inside its event
    // loop as when the display is lost. Before anything is torn down, every frame taken is on disk
    // and whole, numbered without a gap, and nothing of the frames goes on: no run, no place to draw
    // in. The frames are held until every place holds one, and let go as the end is asked for.
    void quittingWhileFramesAreDrawnWritesThemAllFirst_data() {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("File > Exit") << Ending::FileExit;
        QTest::newRow("the main window's close box") << Ending::CloseBox;
        QTest::newRow("SIGTERM") << Ending::Terminate;
        QTest::newRow("SIGHUP") << Ending::HangUp;
        QTest::newRow("the display lost") << Ending::DisplayLost;
    }
    void quittingWhileFramesAreDrawnWritesThemAllFirst() {
        QFETCH(Ending, ending);
        if (ending == Ending::DisplayLost && !InExitChild()) {
            QTemporaryDir folder;
            QVERIFY(folder.isValid());
            QProcessEnvironment frames;
            frames.insert(kChildFramesVariable, folder.path());
            const ChildEnd end = RunRowInExitChild(frames);
            QVERIFY2(end.ended && !end.crashed && end.status == kDisplayLostStatus, qPrintable(end.said));
            const QString taken = end.said.section(kFramesTaken, 1).section('\n', 0, 0);
            QVERIFY2(!taken.isEmpty(), qPrintable(end.said));
            VerifyFramesWritten(QDir(folder.path()), taken.toLongLong());
            return;
        }
        Window1& window = Window1::Instance();
        struct ShownAgain { // however the test ends
            Window1& window;
            ~ShownAgain() { window.show(); }
        } shownAgain{window};
        // The child process that runs a row ended by exit() uses its parent's folder: one of its own
        // would be left behind by its exit().
        std::optional<QTemporaryDir> ownFolder;
        if (!InExitChild()) {
            ownFolder.emplace();
            QVERIFY(ownFolder->isValid());
        }
        const QString folder = ownFolder ? ownFolder->path() : qEnvironmentVariable(kChildFramesVariable);
        HeldFrames held(window.animationFrames);
        QVERIFY(StartRecordedRunOfStackedBeds(folder));
        bool asked = false;
        QTimer user; // at every turn of the event loop
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (asked || !held.EveryPlaceHeld())
                return;
            asked = true;
            if (ending == Ending::DisplayLost)
                std::fprintf(stderr, "%s%lld\n", kFramesTaken, static_cast<long long>(window.View().frameNo));
            held.LetGo();
            EndTheProgram(ending);
        });
        user.start(0);
        const LoopWatchdog watchdog;
        QCOMPARE(RunEventLoop(), 0);
        QVERIFY(!watchdog.Hung());
        const Integer frames = window.View().frameNo;
        VerifyFramesWritten(QDir(folder), frames);
        QCOMPARE(window.animationFrames.PlacesHeld(), std::size_t(0));
        user.stop();
        QVERIFY(asked);
        QVERIFY(!window.RunGoing());
        QVERIFY(Seam().messages.isEmpty());
        QVERIFY(Choose("FileStartAnimation")); // recording off again
    }

    void fileNewAsksAboutTheDrawnFaultOnlyWhenOneIsKept() {
        Window1& window = Window1::Instance();
        const auto logLength = [&] { return window.TextArea1->toPlainText().count("Start of Run"); };

        // A model without a drawn fault: no question.
        window.SetUseSame(true);
        int before = logLength();
        QVERIFY(Choose("FileNew"));
        QVERIFY(Seam().questions.isEmpty());
        QVERIFY(!window.View().useSame);
        // The record of the new model comes with Okay, not with the opening sheet.
        QCOMPARE(logLength(), before);
        QTest::mouseClick(NewModel::Existing()->PushButton1, Qt::LeftButton);
        QCOMPARE(logLength(), before + 1);

        // A drawn fault was chosen but never finished: nothing to offer.
        GlobalModule.MBfault = true;
        SavedMBfault = SavedFault();
        QVERIFY(Choose("FileNew"));
        QVERIFY(Seam().questions.isEmpty());
        QVERIFY(!window.View().useSame);

        // A finished drawing was kept: the question; after Yes the sheet's Okay puts the fault back.
        SavedMBfault.Save(GlobalModule);
        const Integer segments = GlobalModule.nr;
        const Vertex tip = GlobalModule.xyf(segments + 1);
        GlobalModule.xyf(segments + 1) = {tip.x + 50.0, tip.y};
        Seam().answers = {Answer::No};
        QVERIFY(Choose("FileNew"));
        QCOMPARE(Seam().questions, QStringList({kSameFaultQuestion}));
        QVERIFY(!window.View().useSame);
        Seam().answers = {Answer::Yes};
        QVERIFY(Choose("FileNew"));
        QVERIFY(window.View().useSame);
        QCOMPARE(GlobalModule.xyf(segments + 1), (Vertex{tip.x + 50.0, tip.y}));
        QTest::mouseClick(NewModel::Existing()->PushButton1, Qt::LeftButton);
        QVERIFY(!NewModel::Existing());
        QCOMPARE(GlobalModule.xyf(segments + 1), tip);
        SavedMBfault = SavedFault();
    }

    void savePlotAsSvgWritesTheFigureOrNothing() {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath("figure.svg");
        Seam().saveFiles = {QString()};
        QVERIFY(Choose("FileSavePlotasSVG"));
        QCOMPARE(Seam().lastDefaultName, QString("OstrelFigure.svg"));
        QVERIFY(QDir(folder.path()).isEmpty());
        Seam().saveFiles = {path};
        QVERIFY(Choose("FileSavePlotasSVG"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("<svg"));
    }
};

QTEST_MAIN(ShellRunCommandsTest)
#include "ShellRunCommandsTest.moc"
