#include "ui/gridsearch/GridSearchLaunch.h"

#include "gridsearch/ColumnStats.h"
#include "gridsearch/InterimFile.h"
#include "gridsearch/SearchJob.h"
#include "gridsearch/SearchReport.h"
#include "model/Platform.h"
#include "ui/gridsearch/GridSearchProgressWindow.h"
#include "ui/gridsearch/GridSearchWindow.h"
#include "ui/gridsearch/SetTipPositionWindow.h"
#include "ui/main/ListBox.h"
#include "ui/main/RunLogText.h"
#include "ui/main/Window1.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>

namespace ostrel {

namespace {

// A step merges trials, and waits for the workers' next one, for at most this long, and each step
// is a slice of the thread of its own: the window answers between slices, and a request that
// another thread has posted to it meanwhile (assistive technology reads the window through the
// accessibility bus, whose calls each wait for such an answer) waits for no more than this.
constexpr auto kStepBudget = std::chrono::microseconds(250);

struct SearchSession {
    std::unique_ptr<GridSearchJob> job; // until the loops and the final pass have ended
    bool alive = false;                 // launched and not yet reported
    bool ending = false;                // its end is under way: the interim question may be open
    bool quitAfterEnd = false;          // the program was asked to end meanwhile
    // What the interim file keeps of the search's own model, whatever the palette has set since.
    InterimModel searched;
};

// Workers that score the trials: one for every core but the one the window runs on.
unsigned SearchWorkers() {
    return std::max(2u, std::thread::hardware_concurrency()) - 1;
}

SearchSession& Session() {
    static SearchSession session;
    return session;
}

QString Int(Integer v) {
    return QString::number(static_cast<qlonglong>(v));
}

void AppendReportRows(Window1& w, Integer run) {
    ListBox& table = *w.GridSearchListbox;
    for (const auto& row : SearchReportRows(Grid_Search, GlobalModule, run)) {
        table.AddRow();
        const int last = table.ListCount() - 1;
        for (int column = 0; column < 6; ++column)
            table.SetCell(last, column, row[static_cast<size_t>(column)]);
    }
    table.AddRow(); // separates the searches
    table.SetScrollPosition(table.ListCount() - 1);
}

// The end of a search, once its workers have finished.
void EndSearch(Window1& w) {
    SearchSession& session = Session();
    // Until the report is written a request to end the program waits for this end; a step that
    // failed leaves none waiting.
    session.ending = true;
    const auto underWay = qScopeGuard([&session] {
        session.ending = false;
        session.quitAfterEnd = false;
    });
    // Off before the question below, so that no further tick starts the end a second time.
    w.Timer_GridSearch->stop();
    CloseColumnStats(Grid_Search);
    Grid_Search.tout.reset();
    if (LeavesTrialsToResume(Grid_Search) && Platform().YesNo(kSaveInterimQuestion))
        Grid_Search.WriteInterim(Session().searched);
    w.Refresh(Window1::RefreshRepaint);
    ++GlobalModule.nGridSearches;
    AppendToRunLog(w, SearchReportTexts(Grid_Search, GlobalModule.nGridSearches).join(QString()));
    AppendReportRows(w, GlobalModule.nGridSearches);
    if (GridSearchProgressWindow* progress = GridSearchProgressWindow::Existing())
        progress->close();
    Grid_Search.suspInv = false;
    Grid_Search.resumeInversion = false;
    session.alive = false;
    session.ending = false;
    w.Refresh(Window1::RefreshEnabling);
    if (std::exchange(session.quitAfterEnd, false))
        QCoreApplication::quit();
}

} // namespace

bool GridSearchAlive() {
    return Session().alive;
}

bool GridSearchFormOpen() {
    const GridSearchWindow* form = GridSearchWindow::Existing();
    return form && form->isVisible();
}

void LaunchGridSearch() {
    Window1& w = Window1::Instance();
    SearchSession& session = Session();
    if (session.alive)
        return;
    if (Grid_Search.Automate.mouseRegion)
        if (SetTipPositionWindow* palette = SetTipPositionWindow::Existing())
            palette->close();
    OpenColumnStats(Grid_Search);
    // The program's end came while the file was asked for: the file chosen is dropped unwritten.
    if (EndingUnattended()) {
        Grid_Search.tout.reset();
        return;
    }
    try {
        // The window only merges: a trial, however long, is scored on a worker.
        session.job = std::make_unique<GridSearchJob>(Grid_Search, GlobalModule, SearchWorkers(),
                                                      GridSearchJob::Caller::MergesOnly);
    } catch (const std::exception& e) {
        Grid_Search.tout.reset(); // nothing was searched: no file is put in place
        Platform().MsgBox(QStringLiteral("The grid search cannot start: ") + QString::fromUtf8(e.what()));
        return;
    }
    session.alive = true;
    session.searched = {session.job->Ramp1(), session.job->SlipIncr1()};

    GridSearchProgressWindow* progress = GridSearchProgressWindow::Instance();
    progress->Label2->setText(QStringLiteral("of ") + Int(Grid_Search.totalModels) +
                              QStringLiteral(" models"));
    progress->show();
    progress->raise();
    Grid_Search.ticks_Start = TicksNow();
    Grid_Search.nModelAtStart = Grid_Search.nModel;
    w.SetGridSearchTick([] { Timer_GridSearch_Action(); });
    w.Timer_GridSearch->start();
    w.Thread_GridSearch->Start([] { return Thread_GridSearch_Run(); });
    w.Refresh(Window1::RefreshEnabling);
}

bool Thread_GridSearch_Run() {
    SearchSession& session = Session();
    if (!session.job)
        return false;
    bool more = false;
    Window1::Instance().Thread_GridSearch->Yield(); // one step a slice
    try {
        more = session.job->Step(GridSearchJob::kDefaultBatch, kStepBudget);
    } catch (...) {
        // The search cannot go on; the timer reports what it found so far.
        session.job.reset();
        Grid_Search.suspInv = true;
        throw;
    }
    if (more)
        return true;
    // The best restoration, or, when the search has none, the model as it was before the search.
    Window1& w = Window1::Instance();
    if (InstallSearchOutcome(*session.job, Grid_Search, GlobalModule))
        w.FrameFromFirstRamp();
    w.Refresh();
    session.job.reset(); // the workers have finished
    return false;
}

void SuspendGridSearch() {
    Grid_Search.suspInv = true;
    if (Session().job)
        Session().job->RequestSuspend();
}

bool QuitAfterSearchEnd() {
    SearchSession& session = Session();
    if (!session.ending)
        return false;
    session.quitAfterEnd = true;
    return true;
}

void EndGridSearchForQuit() {
    SearchSession& session = Session();
    if (!session.alive || session.ending)
        return;
    Window1& w = Window1::Instance();
    w.Thread_GridSearch->Stop();
    if (session.job) {
        session.job->Cancel();
        session.job.reset();
    }
    Grid_Search.suspInv = true;
    EndSearch(w);
}

void AbandonGridSearchAtExit() {
    // The job's end abandons the trials under way and waits for the workers; the rows they merged
    // are all in the file by then.
    Session().job.reset();
    CloseColumnStats(Grid_Search);
}

void Timer_GridSearch_Action() {
    GridSearchProgressWindow* progress = GridSearchProgressWindow::Instance();
    progress->TextField1->setText(Int(Grid_Search.nModel));
    progress->ProgressBar1->setValue(
        static_cast<int>(ProgressPercent(Grid_Search.nModel, Grid_Search.totalModels)));
    Grid_Search.ticks_End = TicksNow();
    progress->Label3->setText(ElapsedTimeText(Grid_Search.ticks_Start, Grid_Search.ticks_End));
    const SearchSession& session = Session();
    if (!Grid_Search.suspInv || !session.alive || session.job)
        return;
    EndSearch(Window1::Instance());
}

// ---- the Restore menu --------------------------------------------------------------------------

bool RestoreGridSearchParams_Action() {
    GridSearchWindow::Instance()->open();
    return true;
}

bool RestoreResumeGridSearch_Action() {
    Window1& w = Window1::Instance();
    if (!PrepareResume(Grid_Search, GlobalModule))
        return false;
    w.LaunchGridSearch();
    w.Refresh();
    return true;
}

} // namespace ostrel
