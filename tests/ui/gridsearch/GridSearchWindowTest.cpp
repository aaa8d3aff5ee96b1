// The grid search as the user drives it: the parameter form, the progress window, the report in
// the run log and the results table, Suspend with the interim file, Resume, the items locked while
// a search is alive, and the launch after a search area dragged on the canvas.

#include "ui/shell/ProgramEnds.h"
#include "ui/shell/ShellFixture.h"

#include "Watchdog.h"

#include "gridsearch/GridSearchSetup.h"
#include "gridsearch/InterimFile.h"
#include "gridsearch/SearchJob.h"
#include "gridsearch/SearchReport.h"
#include "model/NumberFormat.h"
#include "ui/gridsearch/GridSearchLaunch.h"
#include "ui/gridsearch/GridSearchProgressWindow.h"
#include "ui/gridsearch/GridSearchWindow.h"
#include "ui/gridsearch/SetTipPositionWindow.h"
#include "ui/main/ListBox.h"
#include "ui/platform/QtPlatform.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

constexpr int kSearchTimeoutMs = 120000;

// The default model run forward with a slip increment of 1, its bed at elevation 90 digitized as
// the one ad hoc bed, and the fault put back to one segment of another angle, as a user who has
// not yet found the fault would leave it.
void DeformedModelWithKeyBed() {
    ModelState m;
    m.SetDefaultValues(DefaultsModule, Window1::Instance().Canvas1->height());
    GlobalModule = ForwardModelledTarget(m, 1.0, 4);
}

// The present-day tip of the deformed model, in model units.
QString TipX() {
    return Str(GlobalModule.XmodXscr(GlobalModule.xyf(GlobalModule.nr + 1).x));
}
QString TipY() {
    return Str(GlobalModule.YmodYscr(GlobalModule.xyf(GlobalModule.nr + 1).y));
}

// Types a search with a fixed tip into the form: ramp 20 to 40 step 10, P/S 1 to 2 by psStep, the
// trishear angle 40 to 80 by tsaStep, displacement 0 to 150 in steps of 1, key bed 1.
void TypeSearch(GridSearchWindow& form, const QString& psStep, const QString& tsaStep = "20") {
    const std::pair<QLineEdit*, QString> entries[] = {
        {form.TextField2, "20"},    {form.TextField3, "40"},    {form.TextField4, "10"},
        {form.TextField5, "1"},     {form.TextField6, "2"},     {form.TextField7, psStep},
        {form.TextField8, "40"},    {form.TextField9, "80"},    {form.TextField10, tsaStep},
        {form.TextField11, "0"},    {form.TextField12, "150"},  {form.TextField13, "1"},
        {form.TextField14, TipX()}, {form.TextField15, TipX()}, {form.TextField16, "1"},
        {form.TextField17, TipY()}, {form.TextField18, TipY()},
    };
    for (const auto& [field, text] : entries)
        field->setText(text);
    form.PopupMenu1->setCurrentIndex(0);
}

// One trial at the fault's tip with the default fault's values, restoring the bed over a million
// increments of 1 to the maximum displacement: with the sine velocity field, whose points are
// moved one by one, it lasts far longer than a test waits.
void TypeLongTrial(GridSearchWindow& form) {
    GlobalModule.NormVelField = false;
    TypeSearch(form, "0");
    const std::pair<QLineEdit*, QString> single[] = {
        {form.TextField2, "30"},       {form.TextField3, "30"},  {form.TextField4, "0"},
        {form.TextField5, "1.5"},      {form.TextField6, "1.5"}, {form.TextField7, "0"},
        {form.TextField8, "60"},       {form.TextField9, "60"},  {form.TextField10, "0"},
        {form.TextField12, "1000000"},
    };
    for (const auto& [field, text] : single)
        field->setText(text);
    form.CheckBox1->setChecked(true); // always search to max displ.
}

// The search TypeSearch types with a P/S step of 0.5 gives the column-statistics file its rows a
// trishear loop at a time, once the loop's three trials are merged: one row for each trial and
// displacement past the first, 1 to 150.
constexpr Integer kTrialsOfALoop = 3;
constexpr int kColumnRowsOfATrial = 150;
const QByteArray kColumnHeader = "Ramp\tTip X\tTip Y\tP/S\tZoraredo angle\tDispl\tChi^2";

// The folder of the column-statistics file, handed to the child process that runs a row ended by
// exit(), the file in it, and the trials the child had merged, which it says on its error output.
constexpr char kChildColumnsVariable[] = "OSTREL_TEST_COLUMNS";
constexpr char kTrialsMerged[] = "trials merged: ";
QString ColumnsFile(const QString& folder) {
    return QDir(folder).filePath("columns/Column Stats.txt");
}

// The column-statistics file of a search whose first `trials` were merged, whole: its header, and
// the rows of every trishear loop those trials ended, each with all its fields.
void VerifyColumnsOfTrials(const QString& path, Integer trials) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray text = file.readAll();
    QVERIFY(text.endsWith('\n'));
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    QCOMPARE(lines.constFirst(), kColumnHeader);
    QCOMPARE(lines.size() - 1, trials / kTrialsOfALoop * kTrialsOfALoop * kColumnRowsOfATrial);
    for (const QByteArray& row : lines.mid(1))
        QCOMPARE(row.count('\t'), kColumnHeader.count('\t'));
}

// Whether the event loop turns `turns` times, each counted by a timer's tick, before a hang has
// passed: a window held by its work does not turn at all until the work ends.
bool EventLoopTurns(int turns) {
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();
    QElapsedTimer clock;
    clock.start();
    while (ticks < turns && clock.elapsed() < kHangMs)
        QTest::qWait(5);
    return ticks >= turns;
}

GridSearchWindow& OpenForm() {
    Choose("RestoreGridSearchParams");
    GridSearchWindow* form = GridSearchWindow::Existing();
    Q_ASSERT(form);
    return *form;
}

void WaitForSearchEnd() {
    QTRY_VERIFY_WITH_TIMEOUT(!GridSearchAlive(), kSearchTimeoutMs);
}

// The steps of the search just launched, which alone merge its trials on the window's thread and
// end it, taken by the test until `trials` trials have been merged: the search is then held there,
// alive with its final pass at least left however fast its workers score, until the test lets it
// go on, at the latest as the test ends.
class HeldSearch {
public:
    explicit HeldSearch(Integer trials = 1) {
        Window1::Instance().Thread_GridSearch->Stop();
        const QDeadlineTimer hang(kSearchTimeoutMs);
        while (Grid_Search.nModel < trials && !hang.hasExpired() && Thread_GridSearch_Run()) {
        }
    }
    ~HeldSearch() { LetGo(); }
    HeldSearch(const HeldSearch&) = delete;
    HeldSearch& operator=(const HeldSearch&) = delete;

    void LetGo() {
        if (std::exchange(held_, false) && GridSearchAlive())
            Window1::Instance().Thread_GridSearch->Start([] { return Thread_GridSearch_Run(); });
    }

private:
    bool held_ = true;
};

// A hand-edited interim file on ad hoc bed 1 whose counts each pass: a maximum displacement of 100
// in increments of 1, nothing scored yet unless chi2 and bestk say otherwise.
QByteArray HandEditedInterim(const QByteArray& countsOfX, const QByteArray& chi2 = "1000000000000",
                             const QByteArray& bestk = "0") {
    return "TrishearSuspendedInversion2\n20\t40\t1\t100000\t5\n300\t400\t400\t500\t1\t1\t" + countsOfX +
           "\t1\n1\t2\t1\t100000\t0.25\n0.3\t0.7\t1\t1000\t0.1\n0\t100\t1\n" + chi2 + "\n0\n0\n" + bestk +
           "\n" + QByteArray("0\n").repeated(7) + "0\t5\n1\t0\t0\n-1\n";
}

// Chooses a menu item as assistive technology does, through the item's own press action, which
// neither a sheet's modality nor a closed menu holds back.
void PressThroughAccessibility(QAction* item) {
    QMenu* menu = nullptr;
    for (QObject* holder : item->associatedObjects())
        if ((menu = qobject_cast<QMenu*>(holder)))
            break;
    QVERIFY(menu);
    QAccessibleInterface* accessibleMenu = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(accessibleMenu);
    for (int i = 0; i < accessibleMenu->childCount(); ++i) {
        QAccessibleInterface* entry = accessibleMenu->child(i);
        if (entry && entry->object() == item && entry->actionInterface()) {
            entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
    }
    QFAIL("the menu item has no accessible entry");
}

// The visible message boxes.
int MessageBoxesShown() {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += qobject_cast<QMessageBox*>(w) && w->isVisible() ? 1 : 0;
    return shown;
}

// How a search stands when the program is ended: its workers deep in long trials, without the
// column-statistics file; the file being asked for as the search is launched; or the trials of a
// trishear loop at least merged, their rows waiting to be put in place, in a folder removed
// meanwhile or still there.
enum class SearchAtTheEnd { LongTrials, ColumnFileAskedFor, ColumnFolderGone, ColumnRowsMerged };

QStringList Row(int row) {
    ListBox& table = *Window1::Instance().GridSearchListbox;
    QStringList cells;
    for (int c = 0; c < 6; ++c)
        cells << table.Cell(row, c);
    return cells;
}

} // namespace

class GridSearchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartProgram(); }

    void init() {
        ResetModel();
        Grid_Search = GridSearchState();
        Window1& w = Window1::Instance();
        w.TextArea1->clear();
        w.GridSearchListbox->DeleteAllRows();
        w.SetShowDefBedNumbers(false);
        DeformedModelWithKeyBed();
    }

    void cleanup() {
        WaitForSearchEnd();
        if (GridSearchWindow* form = GridSearchWindow::Existing())
            form->close();
    }

    void formOpensEmptyWithTheAdHocBedsAndReadsEveryField() {
        GlobalModule.nDbeds = 3;
        GridSearchWindow& form = OpenForm();
        QVERIFY(form.isVisible());
        QCOMPARE(form.windowModality(), Qt::WindowModal);
        QVERIFY(Window1::Instance().View().ShowDefBedNumbers);
        QCOMPARE(form.PopupMenu1->count(), 3);
        QCOMPARE(form.PopupMenu1->itemText(1), QString("ad hoc bed 2"));
        QCOMPARE(form.PopupMenu1->currentIndex(), -1);
        QVERIFY(form.RadioButton3->isChecked());
        QVERIFY(form.TextField2->text().isEmpty());
        for (QWidget* off : {static_cast<QWidget*>(form.CheckBox2), static_cast<QWidget*>(form.RadioButton1),
                             static_cast<QWidget*>(form.RadioButton2), static_cast<QWidget*>(form.CheckBox3),
                             static_cast<QWidget*>(form.CheckBox5)})
            QVERIFY(!off->isEnabled());

        // Each field reaches its own entry; blanks around a number are allowed.
        QLineEdit* fields[] = {form.TextField2,  form.TextField3,  form.TextField4,  form.TextField5,
                               form.TextField6,  form.TextField7,  form.TextField8,  form.TextField9,
                               form.TextField10, form.TextField11, form.TextField12, form.TextField13,
                               form.TextField14, form.TextField15, form.TextField16, form.TextField17,
                               form.TextField18};
        for (int i = 0; i < 17; ++i)
            fields[i]->setText(QString::number(i + 1) + ".5 ");
        form.PopupMenu1->setCurrentIndex(1);
        form.RadioButton4->setChecked(true);
        form.CheckBox1->setChecked(true);
        form.CheckBox4->setChecked(true);
        const auto entries = form.Entries();
        QVERIFY(std::holds_alternative<GridSearchEntries>(entries));
        const GridSearchEntries& e = std::get<GridSearchEntries>(entries);
        const double read[] = {e.rampMin, e.rampMax, e.rampStep, e.PSmin,    e.PSmax,    e.PSstep,
                               e.TSAmin,  e.TSAmax,  e.TSAstep,  e.DisplMin, e.DisplMax, e.DisplStep,
                               e.Xmin,    e.Xmax,    e.XYstep,   e.Ymin,     e.Ymax};
        for (int i = 0; i < 17; ++i)
            QCOMPARE(read[i], i + 1.5);
        QCOMPARE(e.keyBedRow, 1);
        QVERIFY(!e.reverse);
        QVERIFY(e.toMaxDispl && e.columnText && !e.mouseRegion && !e.allBeds && !e.slice2D);
        // A text that is not one number is refused by the name of its row and column.
        form.TextField2->setText("x");
        QCOMPARE(std::get<QString>(form.Entries()),
                 QString("\"Ramp angle\" minimum must be a number from -1000000000 to 1000000000. Nothing "
                         "was changed."));

        // Preferences does nothing; Cancel closes and leaves the bed numbers on the plot.
        QTest::mouseClick(form.PushButton3, Qt::LeftButton);
        QVERIFY(form.isVisible());
        QTest::mouseClick(form.PushButton2, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!GridSearchWindow::Existing(), ostrel::testing::kHangMs);
        QVERIFY(Window1::Instance().View().ShowDefBedNumbers);
        QVERIFY(!GridSearchAlive());
        QCOMPARE(OpenForm().TextField2->text(), QString()); // nothing typed is remembered
    }

    void refusedOkSaysWhyKeepsTheFormAndTheModel_data() {
        QTest::addColumn<int>("keyBedRow");
        QTest::addColumn<QString>("psStep");
        QTest::addColumn<QString>("tsaStep");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("no key bed") << -1 << "0.5"
                                    << "20" << true << kSelectKeyBed;
        QTest::newRow("zero step") << 0 << "0"
                                   << "20" << true << StepRefusal(kPSCaption);
        QTest::newRow("empty step") << 0 << ""
                                    << "20" << true << StepRefusal(kPSCaption);
        // Nothing typed, no key bed: the key bed is asked for first.
        QTest::newRow("untouched form") << -1 << ""
                                        << "" << false << kSelectKeyBed;
        QTest::newRow("tiny trishear step") << 0 << "0.5"
                                            << "2e-7" << true << kTooManyAngles;
        QTest::newRow("tinier trishear step") << 0 << "0.5"
                                              << "2e-8" << true << kTooManyAngles;
        // A decimal comma or a stray letter is no number: the field is named, whatever else is wrong.
        QTest::newRow("decimal comma") << 0 << "0,5"
                                       << "20" << true
                                       << "\"P/S ratio\" step must be a number from -1000000000 to "
                                          "1000000000. Nothing was changed.";
        QTest::newRow("stray letter, no key bed") << -1 << "0.5"
                                                  << "20x" << true
                                                  << "\"Zoraredo angle\" step must be a number from "
                                                     "-1000000000 to 1000000000. Nothing was changed.";
        // Draw Ad Hoc Bed has just begun ad hoc bed 2: it has no points yet.
        QTest::newRow("key bed without points") << 1 << "0.5"
                                                << "20" << true << KeyBedWithoutPoints(2);
    }
    void refusedOkSaysWhyKeepsTheFormAndTheModel() {
        QFETCH(int, keyBedRow);
        QFETCH(QString, psStep);
        QFETCH(QString, tsaStep);
        QFETCH(bool, typed);
        QFETCH(QString, message);
        GlobalModule.nr = 2; // a fault of two segments, which a search would reduce to one
        GlobalModule.xyf(3) = {GlobalModule.xyf(2).x + 50, GlobalModule.xyf(2).y - 20};
        GlobalModule.nDbeds = 2;
        GlobalModule.dBed(2).nVert = 0;
        const ModelState before = GlobalModule;
        GridSearchWindow& form = OpenForm();
        if (typed)
            TypeSearch(form, psStep, tsaStep);
        form.PopupMenu1->setCurrentIndex(keyBedRow);
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QCOMPARE(Seam().messages, QStringList{message});
        QVERIFY(GridSearchWindow::Existing() && form.isVisible());
        QVERIFY(!GridSearchAlive());
        QCOMPARE(GlobalModule.nr, 2);
        QCOMPARE(GlobalModule.nbeds, before.nbeds);
        QCOMPARE(GlobalModule.xyf(3), before.xyf(3));
        QCOMPARE(GlobalModule.beds(1, 5), before.beds(1, 5));
        QCOMPARE(GlobalModule.slipIncr(1), before.slipIncr(1));
    }

    void searchRunsToItsEndAndIsReportedUnderItsRunNumber() {
        Window1& w = Window1::Instance();
        for (int run = 1; run <= 2; ++run) {
            GridSearchWindow& form = OpenForm();
            TypeSearch(form, "0.5");
            QTest::mouseClick(form.PushButton1, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!GridSearchWindow::Existing(), ostrel::testing::kHangMs);
            QVERIFY(!w.View().ShowDefBedNumbers);
            QVERIFY(GridSearchAlive());
            GridSearchProgressWindow* progress = GridSearchProgressWindow::Existing();
            QVERIFY(progress && progress->isVisible());
            QCOMPARE(progress->Label2->text(), QString("of 27 models"));
            w.Event_EnableMenuItems();
            for (const char* locked : {"RestoreGridSearchParams", "RestoreResumeGridSearch", "ModelRun",
                                       "FileNew", "FileImportTextFile", "DigitizeClearAdHocBeds"})
                QVERIFY2(!Item(locked)->isEnabled(), locked);
            QVERIFY(Item("PlotBeds")->isEnabled());
            Choose("RestoreGridSearchParams"); // a shortcut that got through does nothing
            QVERIFY(!GridSearchWindow::Existing());

            WaitForSearchEnd();
            QVERIFY(Seam().questions.isEmpty()); // no model was left: nothing to keep
            QTRY_VERIFY_WITH_TIMEOUT(!GridSearchProgressWindow::Existing(), ostrel::testing::kHangMs);
            QVERIFY(!w.Timer_GridSearch->isActive());
            QVERIFY(!Grid_Search.suspInv);
            QCOMPARE(GlobalModule.nGridSearches, Integer(run));
            w.Event_EnableMenuItems();
            QVERIFY(Item("RestoreGridSearchParams")->isEnabled());

            const QString log = w.TextArea1->toPlainText();
            const QString head = "\n\nGrid Search #" + QString::number(run) +
                                 "\nBest Fitting restoration of key bed 1 from grid search of 27 models"
                                 "\n     runtime = ";
            QVERIFY2(log.contains(head), qPrintable(log));
            QVERIFY(log.endsWith(
                " minutes. Seconds/model = " +
                FormatMask(double(Grid_Search.ticks_End - Grid_Search.ticks_Start) / 60.0 / 27.0,
                           "##.#######") +
                "\n     Chi^2  = " + Str(Grid_Search.globalBestchi2) + "     (see results below)"));

            ListBox& table = *w.GridSearchListbox;
            QCOMPARE(table.ListCount(), 9 * run);
            const int first = 9 * (run - 1);
            // The bed was folded by the default fault: 30 degrees, P/S 1.5, trishear angle 60.
            QCOMPARE(Row(first).mid(0, 3), (QStringList{QString::number(run), "Ramp angle", "30"}));
            QCOMPARE(Row(first).mid(3), (QStringList{"20", "40", "10"}));
            QCOMPARE(Row(first + 1).mid(1, 2), (QStringList{"P/S", "1.5"}));
            QCOMPARE(Row(first + 2).mid(1), (QStringList{"Zoraredo Angle", "60", "40", "80", "20"}));
            QCOMPARE(Row(first + 3)[1], QString("Displacement"));
            QVERIFY(std::abs(Val(Row(first + 3)[2]) - 100.0) <= 2.0);
            QCOMPARE(Row(first + 7)[1], QString("init Tip Y"));
            QCOMPARE(Row(first + 8), QStringList(6, QString()));
            QCOMPARE(table.ScrollPosition(), table.verticalScrollBar()->maximum()); // the view at the end

            // The best model is the program's model.
            QCOMPARE(GlobalModule.ramp(1), Grid_Search.globalbestramp);
            QCOMPARE(GlobalModule.PS_ratio, 1.5);
            QCOMPARE(GlobalModule.nr, Integer(1));
            QVERIFY(GlobalModule.beds(1, 1) != GlobalModule.defBeds(1, 1)); // restored
            DeformedModelWithKeyBed();
            GlobalModule.nGridSearches = run;
        }
    }

    void suspendAsksOnceWritesTheInterimFileAndResumeFinishesAsOneSearch() {
        QTemporaryDir dir;
        const QString interim = dir.filePath("suspended inversion.txt");
        const ModelState deformed = GlobalModule;

        GridSearchWindow& form = OpenForm();
        TypeSearch(form, "0.01", "5"); // 3 ramps, 101 P/S values, 9 angles
        const GridSearchEntries entries = std::get<GridSearchEntries>(form.Entries());
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QVERIFY(GridSearchAlive());
        QCOMPARE(Grid_Search.totalModels, Integer(2727));
        HeldSearch held;
        QVERIFY(Grid_Search.nModel > 0);
        Seam().answers = {Answer::Yes};
        Seam().saveFiles = {interim};
        GridSearchProgressWindow* progress = GridSearchProgressWindow::Existing();
        QTest::mouseClick(progress->PushButton1, Qt::LeftButton);
        QTest::mouseClick(progress->PushButton1, Qt::LeftButton); // twice is once
        held.LetGo();
        WaitForSearchEnd();
        QVERIFY(Grid_Search.nModel < Grid_Search.totalModels);
        QCOMPARE(Seam().questions, QStringList{kSaveInterimQuestion});
        QCOMPARE(Seam().lastDefaultName, kInterimDefaultName);
        QFile file(interim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QCOMPARE(text.count('\n'), 20);
        QVERIFY(text.startsWith("TrishearSuspendedInversion2\n"));
        QCOMPARE(Window1::Instance().GridSearchListbox->ListCount(), 9);
        const Integer suspendedAt = Grid_Search.nModel;
        const QString suspendedReport = Window1::Instance().TextArea1->toPlainText();
        QVERIFY2(suspendedReport.contains("from grid search of " + QString::number(suspendedAt) +
                                          " of 2727 models\n"),
                 qPrintable(suspendedReport));
        QVERIFY(suspendedReport.contains(
            "Seconds/model = " +
            FormatMask(double(Grid_Search.ticks_End - Grid_Search.ticks_Start) / 60.0 / double(suspendedAt),
                       "##.#######") +
            "\n"));

        // Resume in a program that knows nothing of the stopped search.
        Grid_Search = GridSearchState();
        Seam() = ScriptedPlatform();
        Seam().openFiles = {interim};
        QVERIFY(Choose("RestoreResumeGridSearch"));
        QVERIFY(GridSearchAlive());
        QVERIFY(Grid_Search.resumeInversion);
        WaitForSearchEnd();
        QVERIFY(Seam().messages.isEmpty());
        QVERIFY(Seam().questions.isEmpty());
        QCOMPARE(Grid_Search.nModel, Integer(2727));
        // The resumed search counts the models scored before the suspend, and times its own.
        const QString log = Window1::Instance().TextArea1->toPlainText();
        QVERIFY(log.contains(
            "Grid Search #2\nBest Fitting restoration of key bed 1 from grid search of 2727 models"));
        QVERIFY(log.endsWith(" minutes. Seconds/model = " +
                             FormatMask(double(Grid_Search.ticks_End - Grid_Search.ticks_Start) / 60.0 /
                                            double(2727 - suspendedAt),
                                        "##.#######") +
                             "\n     Chi^2  = " + Str(Grid_Search.globalBestchi2) +
                             "     (see results below)"));

        // The same search without a stop, headless.
        GridSearchState whole;
        ModelState model = deformed;
        QCOMPARE(SetUpSearch(entries, whole, model), QString());
        GridSearchJob job(whole, model);
        job.Run();
        QVERIFY(job.HasResultModel());
        QCOMPARE(Grid_Search.globalBestchi2, whole.globalBestchi2);
        QCOMPARE(Grid_Search.globalbestramp, whole.globalbestramp);
        QCOMPARE(Grid_Search.globalBestPS, whole.globalBestPS);
        QCOMPARE(Grid_Search.globalBestGamma, whole.globalBestGamma);
        QCOMPARE(Grid_Search.globalbestk, whole.globalbestk);
        const ModelState& best = job.ResultModel();
        for (Integer k = 1; k <= best.bed(1).nVert; ++k)
            QCOMPARE(GlobalModule.beds(1, k), best.beds(1, k));
        QCOMPARE(GlobalModule.xyf(2), best.xyf(2));
    }

    // "always search to max displ." goes with the interim file: a search whose first fitted increment
    // (3000 of 0.02) lies far past where a trial without it stops, suspended before its first model
    // and resumed in a program that knows nothing of it, ends as the search never suspended.
    void resumeAfterARestartSearchesToTheMaximumDisplacementAsTheSuspendedSearchDid() {
        QTemporaryDir dir;
        const QString interim = dir.filePath("suspended inversion.txt");
        const ModelState deformed = GlobalModule;
        GridSearchWindow& form = OpenForm();
        const std::pair<QLineEdit*, QString> entries[] = {
            {form.TextField2, "30"},   {form.TextField3, "30"},   {form.TextField4, "1"},
            {form.TextField5, "1.5"},  {form.TextField6, "1.5"},  {form.TextField7, "0.5"},
            {form.TextField8, "60"},   {form.TextField9, "60"},   {form.TextField10, "20"},
            {form.TextField11, "60"},  {form.TextField12, "150"}, {form.TextField13, "0.02"},
            {form.TextField14, "420"}, {form.TextField15, "440"}, {form.TextField16, "2"},
            {form.TextField17, "74"},  {form.TextField18, "74"},
        };
        for (const auto& [field, text] : entries)
            field->setText(text);
        form.CheckBox1->setChecked(true);
        form.PopupMenu1->setCurrentIndex(0);
        const GridSearchEntries typed = std::get<GridSearchEntries>(form.Entries());
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QVERIFY(GridSearchAlive());
        QCOMPARE(Grid_Search.totalModels, Integer(11));
        Seam().answers = {Answer::Yes};
        Seam().saveFiles = {interim};
        QTest::mouseClick(GridSearchProgressWindow::Existing()->PushButton1, Qt::LeftButton);
        WaitForSearchEnd();
        QCOMPARE(Grid_Search.nModel, Integer(0));
        QCOMPARE(Seam().questions, QStringList{kSaveInterimQuestion});

        Grid_Search = GridSearchState(); // a program started afresh
        Seam() = ScriptedPlatform();
        Seam().openFiles = {interim};
        QVERIFY(Choose("RestoreResumeGridSearch"));
        QVERIFY(Grid_Search.Automate.toMaxDispl);
        WaitForSearchEnd();
        QVERIFY(Seam().messages.isEmpty());
        QCOMPARE(Grid_Search.nModel, Integer(11));

        GridSearchState whole;
        ModelState model = deformed;
        QCOMPARE(SetUpSearch(typed, whole, model), QString());
        GridSearchJob job(whole, model);
        job.Run();
        QVERIFY(SearchFoundFit(whole));
        QCOMPARE(Grid_Search.globalBestchi2, whole.globalBestchi2);
        QCOMPARE(Grid_Search.globalbestk, whole.globalbestk);
        QCOMPARE(Grid_Search.globalbestXold, whole.globalbestXold);
        QCOMPARE(Grid_Search.globalBestDispl, whole.globalBestDispl);
    }

    // A search in which no trial fits the key bed (a key bed of one point, to which no line is fitted)
    // installs nothing: the model, its fault of two segments and its model beds included, is as it was
    // before OK, and the run log and the table say that no model restored the key bed.
    void searchThatFitsNothingLeavesTheModelAsItWasAndSaysSo() {
        Window1& w = Window1::Instance();
        GlobalModule.nr = 2;
        GlobalModule.xyf(3) = {GlobalModule.xyf(2).x + 50, GlobalModule.xyf(2).y - 20};
        GlobalModule.dBed(1).nVert = 1;
        ModelState expected = GlobalModule;
        expected.nGridSearches = 1; // the report's run number
        GridSearchWindow& form = OpenForm();
        TypeSearch(form, "0.5");
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QVERIFY(GridSearchAlive());
        QVERIFY(!(GlobalModule == expected)); // the set-up took the ad hoc bed and cut the fault
        WaitForSearchEnd();
        QVERIFY(Seam().messages.isEmpty());
        QVERIFY(Seam().questions.isEmpty());
        QVERIFY(GlobalModule == expected);
        const QString log = w.TextArea1->toPlainText();
        QVERIFY2(log.startsWith("\n\nGrid Search #1\n" + kNoModelRestored +
                                "\n     key bed 1, grid search of 27 models\n     runtime = "),
                 qPrintable(log));
        QVERIFY(!log.contains("Chi^2"));
        for (int row = 0; row < 8; ++row)
            QCOMPARE(Row(row)[2], QString("--"));
        QCOMPARE(Row(3).mid(1), (QStringList{"Displacement", "--", "0", "150", "1"}));
    }

    // A place where the interim file cannot be written loses nothing: the user is told why and asked
    // again, and the progress window stays up until the file is written.
    void failedInterimSaveAsksAgainUntilTheFileIsWritten() {
        struct WatchingSeam : ScriptedPlatform {
            QList<bool> progressUp; // at each save dialog
            QString GetSaveFile(const QList<FileType>& types, const QString& defaultName) override {
                progressUp << (GridSearchProgressWindow::Existing() != nullptr);
                return ScriptedPlatform::GetSaveFile(types, defaultName);
            }
        } seam;
        ScopedPlatform scoped(seam);
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString nowhere = dir.filePath("plain.txt/suspended inversion.txt"); // no folder there
        const QString kept = dir.filePath("suspended inversion.txt");

        GridSearchWindow& form = OpenForm();
        TypeSearch(form, "0.01", "5");
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        HeldSearch held;
        QVERIFY(Grid_Search.nModel > 0);
        seam.answers = {Answer::Yes};
        seam.saveFiles = {nowhere, kept};
        QTest::mouseClick(GridSearchProgressWindow::Existing()->PushButton1, Qt::LeftButton);
        held.LetGo();
        WaitForSearchEnd();
        QCOMPARE(seam.questions, QStringList{kSaveInterimQuestion});
        QCOMPARE(seam.progressUp, (QList<bool>{true, true}));
        QCOMPARE(seam.messages.size(), 1);
        QVERIFY2(seam.messages[0].startsWith("The file \"" + nowhere + "\" could not be written"),
                 qPrintable(seam.messages[0]));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto contents = ParseInterim(file.readAll(), GlobalModule);
        QVERIFY(contents.has_value());
        QCOMPARE(contents->nModel, Grid_Search.nModel);
        QTRY_VERIFY_WITH_TIMEOUT(!GridSearchProgressWindow::Existing(), ostrel::testing::kHangMs);
    }

    // A file whose loops have all run though it counts fewer models than its total, as a search that
    // passed over a tip position wrote it once its resume had ended: resumed, it scores nothing and
    // ends without asking again to keep the search.
    void resumeWithNoTrialLeftEndsWithoutAskingToKeepIt() {
        QTemporaryDir dir;
        const QString interim = dir.filePath("suspended inversion.txt");
        GridSearchState ended;
        ModelState model = GlobalModule;
        const Vertex tip = model.xyf(model.nr + 1);
        GridSearchEntries e;
        e.rampMin = 20, e.rampMax = 40, e.rampStep = 10;
        e.PSmin = 1, e.PSmax = 2, e.PSstep = 1;
        e.TSAmin = 40, e.TSAmax = 80, e.TSAstep = 20;
        e.DisplMin = 0, e.DisplMax = 150, e.DisplStep = 1;
        e.Xmin = e.Xmax = model.XmodXscr(tip.x);
        e.Ymin = e.Ymax = model.YmodYscr(tip.y);
        e.XYstep = 1;
        e.keyBedRow = 0;
        QCOMPARE(SetUpSearch(e, ended, model), QString());
        QCOMPARE(ended.totalModels, Integer(18));
        ended.iramp = 4, ended.iXloop = 2, ended.iYloop = 2, ended.iPS = 3, ended.iTSA = 4;
        ended.nModel = 17;
        ended.ResetGlobalBest();
        QVERIFY(WriteInterimFile(interim, ended, InterimModel(model)));

        Seam().openFiles = {interim};
        QVERIFY(Choose("RestoreResumeGridSearch"));
        WaitForSearchEnd();
        QCOMPARE(Grid_Search.nModel, Integer(17));
        QVERIFY(Seam().messages.isEmpty());
        QCOMPARE(Seam().questions, QStringList());
    }

    void cancelledResumeChangesNothing() {
        const ModelState before = GlobalModule;
        Seam().openFiles = {QString()};
        QVERIFY(!Choose("RestoreResumeGridSearch"));
        QVERIFY(!GridSearchAlive());
        QCOMPARE(GlobalModule.nbeds, before.nbeds);
        QCOMPARE(GlobalModule.beds(1, 5), before.beds(1, 5));
    }

    // A file no search could have written is refused before anything changes, by its name and why:
    // the deformed beds, the status line and the search state stay as they were, and no search
    // starts.
    void handEditedResumeIsRefusedAndTheModelKept_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("more trials than an Integer holds")
            << HandEditedInterim("100000\t100000") << kInterimTrialCountRefusal;
        QTest::newRow("negative best chi-square") << HandEditedInterim("1\t1", "-1") << kInterimBestRefusal;
        QTest::newRow("best increment past the longest trial")
            << HandEditedInterim("1\t1", "1000000000000", "1000000000000000") << kInterimBestRefusal;
        QTest::newRow("the displacement step erased between two TABs")
            << HandEditedInterim("1\t1").replace("\n0\t100\t1\n", "\n0\t100\t\t1\n")
            << kInterimEmptyValueRefusal.arg(6).arg(3);
    }
    void handEditedResumeIsRefusedAndTheModelKept() {
        QFETCH(QByteArray, text);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("suspended inversion.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        Window1& w = Window1::Instance();
        w.Refresh(Window1::RefreshStatus);
        const QString status = w.TextField3->text();
        const ModelState before = GlobalModule;
        Seam().openFiles = {path};
        QVERIFY(!Choose("RestoreResumeGridSearch"));
        QCOMPARE(Seam().messages, QStringList{FileNotReadMessage(path, reason)});
        QVERIFY(!GridSearchAlive());
        QVERIFY(!Grid_Search.resumeInversion);
        QCOMPARE(Grid_Search.totalModels, Integer(0));
        QCOMPARE(w.TextField3->text(), status);
        QCOMPARE(GlobalModule.displ, before.displ);
        QCOMPARE(GlobalModule.nbeds, before.nbeds);
        for (Integer k = 1; k <= before.bed(1).nVert; ++k)
            QCOMPARE(GlobalModule.beds(1, k), before.beds(1, k));
    }

    void areaDraggedOnTheCanvasLaunchesAndClosesThePalette() {
        // As the form's mouse path leaves it: the ranges set, the palette up, the drag awaited.
        GridSearchEntries e;
        e.rampMin = 30, e.rampMax = 30, e.rampStep = 0;
        e.PSmin = 1, e.PSmax = 2, e.PSstep = 0.5;
        e.TSAmin = 60, e.TSAmax = 60, e.TSAstep = 0;
        e.DisplMin = 0, e.DisplMax = 150, e.DisplStep = 1;
        e.XYstep = 1;
        e.mouseRegion = e.rectRegion = true;
        e.keyBedRow = 0;
        QCOMPARE(SetUpSearch(e, Grid_Search, GlobalModule), QString());
        SetTipPositionWindow* palette = SetTipPositionWindow::Instance();
        QVERIFY(palette->isVisible());
        QCOMPARE(SetTipPositionWindow::Instance(), palette); // one palette
        Grid_Search.draggingMouseForGridSearch = true;
        // As the canvas leaves it once the rectangle is dragged: one tip position.
        const Vertex tip = GlobalModule.xyf(2);
        Grid_Search.XminGS = Grid_Search.XmaxGS = tip.x;
        Grid_Search.YminGS = Grid_Search.YmaxGS = tip.y;
        Grid_Search.nX = Grid_Search.nY = 1;
        Grid_Search.totalModels = 3;
        Grid_Search.draggingMouseForGridSearch = false;
        QVERIFY(Window1::Instance().LaunchGridSearch()); // as the canvas calls it
        QTRY_VERIFY_WITH_TIMEOUT(!SetTipPositionWindow::Existing(), ostrel::testing::kHangMs);
        QVERIFY(GridSearchAlive());
        // Its close box hides the progress, not the search.
        GridSearchProgressWindow::Existing()->close();
        QVERIFY(GridSearchAlive());
        WaitForSearchEnd();
        QTRY_VERIFY_WITH_TIMEOUT(!GridSearchProgressWindow::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(Window1::Instance().GridSearchListbox->ListCount(), 9);
    }

    void longTrialLeavesTheWindowAnsweringAndSuspendEndsIt() {
        GridSearchWindow& form = OpenForm();
        TypeLongTrial(form);
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QVERIFY(GridSearchAlive());
        QCOMPARE(Grid_Search.totalModels, Integer(1));
        QVERIFY(EventLoopTurns(100));
        QCOMPARE(Grid_Search.nModel, Integer(0)); // the trial is still under way

        QTest::mouseClick(GridSearchProgressWindow::Existing()->PushButton1, Qt::LeftButton);
        // Sooner than the trial alone would end: it goes on for many seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!GridSearchAlive(), kHangMs);
        // The trial was not finished: the search can be kept to resume it.
        QCOMPARE(Seam().questions, QStringList{kSaveInterimQuestion});
        QCOMPARE(Grid_Search.nModel, Integer(0));
    }

    // Assistive technology reads the window from another thread and waits for each answer, as the
    // accessibility bus does: while the search waits for its workers, a request waits for at most
    // the step of the search under way, and the search's next step comes after the answer.
    void aRequestFromAnotherThreadWaitsForAtMostOneStepOfTheSearch() {
        GridSearchWindow& form = OpenForm();
        TypeLongTrial(form); // every step waits its whole share for the trial
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QVERIFY(GridSearchAlive());
        // Shared with the search's step and the requests, which may outlive the test when it fails.
        struct Counts {
            std::atomic<int> steps{0}; // steps of the search ended
            std::atomic<int> seen{0};  // steps ended when the last request was answered
            QSemaphore answer;
        };
        const auto counts = std::make_shared<Counts>();
        Window1& w = Window1::Instance();
        w.Thread_GridSearch->Stop();
        QVERIFY(w.Thread_GridSearch->Start([counts] {
            const bool more = Thread_GridSearch_Run();
            ++counts->steps;
            return more;
        }));

        constexpr int kRequests = 40;
        std::atomic<int> answered{0};
        std::vector<int> stepsWaited; // written by the asking thread until it has ended
        std::jthread bus([&answered, &stepsWaited, counts] {
            for (int i = 0; i < kRequests; ++i) {
                QMetaObject::invokeMethod(
                    qApp,
                    [counts] {
                        counts->seen = counts->steps.load();
                        counts->answer.release();
                    },
                    Qt::QueuedConnection);
                // Counted once the request is posted: the asking thread may lose the processor
                // between the two, and the steps that pass meanwhile are not the request's wait.
                const int asked = counts->steps.load();
                if (!counts->answer.tryAcquire(1, kHangMs))
                    return;
                stepsWaited.push_back(counts->seen.load() - asked);
                ++answered;
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered.load() == kRequests, kHangMs);
        bus.join();
        const bool searching = GridSearchAlive(); // the trial was under way throughout
        Seam().answers = {Answer::No};
        SuspendGridSearch();
        QTRY_VERIFY_WITH_TIMEOUT(!GridSearchAlive(), kHangMs);
        QVERIFY(searching);
        const int most = *std::max_element(stepsWaited.begin(), stepsWaited.end());
        QVERIFY2(most <= 1, qPrintable(QString("a request waited for %1 steps of the search").arg(most)));
    }

    // Suspend pressed while the best model is being applied (a second press lands there) changes
    // nothing: the pass runs to its end and the best model is installed, as after one press.
    void suspendDuringTheFinalPassStillInstallsTheBestModel() {
        // Five ad hoc beds, the key bed cut to 20 points: the one trial, 200000 increments of 1 to
        // the maximum displacement, is short; the final pass over every point of the five is longer.
        ModelState& m = GlobalModule;
        m.nDbeds = 5;
        for (Integer i = 2; i <= 5; ++i) {
            m.dBed(i).nVert = m.bed(i).nVert;
            for (Integer k = 1; k <= m.bed(i).nVert; ++k)
                m.defBeds(i, k) = m.beds(i, k);
        }
        m.dBed(1).nVert = 20;
        GridSearchEntries e;
        e.rampMin = e.rampMax = 30;
        e.PSmin = e.PSmax = 1.5;
        e.TSAmin = e.TSAmax = 60;
        e.DisplMin = 0, e.DisplMax = 2.0e5, e.DisplStep = 1;
        e.Xmin = e.Xmax = Val(TipX());
        e.Ymin = e.Ymax = Val(TipY());
        e.XYstep = 1;
        e.toMaxDispl = true;
        e.keyBedRow = 0;
        QCOMPARE(SetUpSearch(e, Grid_Search, m), QString());
        const ModelState searched = m;
        GridSearchState headless = Grid_Search;
        GridSearchJob job(headless, searched);
        job.Run();
        QVERIFY(job.HasResultModel());

        QVERIFY(Window1::Instance().LaunchGridSearch());
        HeldSearch held; // the step that merged the one trial started the final pass
        QCOMPARE(Grid_Search.nModel, Integer(1));
        QTest::mouseClick(GridSearchProgressWindow::Existing()->PushButton1, Qt::LeftButton);
        held.LetGo();
        WaitForSearchEnd();
        QVERIFY(Seam().questions.isEmpty()); // every model ran: nothing to keep
        QCOMPARE(GlobalModule.nGridSearches, Integer(1));
        const ModelState& best = job.ResultModel();
        for (Integer i = 1; i <= 5; ++i)
            for (Integer k = 1; k <= best.bed(i).nVert; ++k)
                QCOMPARE(GlobalModule.beds(i, k), best.beds(i, k));
        QCOMPARE(GlobalModule.xyf(2), best.xyf(2));
        QVERIFY(GlobalModule.beds(1, 1) != searched.beds(1, 1)); // restored
    }

    void refusedLongTrialSaysWhy() {
        GridSearchWindow& form = OpenForm();
        TypeLongTrial(form);
        form.TextField12->setText("1e8");
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QCOMPARE(Seam().messages, QStringList{kTrialTooLong});
        QVERIFY(GridSearchWindow::Existing() && form.isVisible());
        QVERIFY(!GridSearchAlive());
    }

    void settingsTypedWhileASearchRunsStayAndAThrustStaysAThrust() {
        GridSearchWindow& form = OpenForm();
        TypeSearch(form, "0.5");
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QVERIFY(GridSearchAlive());
        // Windows > Inspector while the search runs.
        GlobalModule.BedLength = 432.0;
        GlobalModule.BedPtSpacing = 4.0;
        GlobalModule.parallel = false;
        GlobalModule.calcStrain = !GlobalModule.calcStrain;
        const ModelState typed = GlobalModule;
        WaitForSearchEnd();
        QCOMPARE(GlobalModule.BedLength, typed.BedLength);
        QCOMPARE(GlobalModule.BedPtSpacing, typed.BedPtSpacing);
        QCOMPARE(GlobalModule.parallel, false);
        QCOMPARE(GlobalModule.calcStrain, typed.calcStrain);
        QCOMPARE(GlobalModule.ramp(1), Grid_Search.globalbestramp); // what the search found
        // The thrust restored reads as a thrust: a positive slip on the status line.
        const QString status = Window1::Instance().TextField3->text();
        QVERIFY2(status.contains("Slip = ") && !status.contains("Slip = -"), qPrintable(status));
        QVERIFY(GlobalModule.Slip > 0.0);
    }

    void pictureOpensWhileASearchRuns() {
        QTemporaryDir dir;
        const QString path = dir.filePath("section.png");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkYellow);
        QVERIFY(picture.save(path));
        GridSearchWindow& form = OpenForm();
        TypeSearch(form, "0.01", "5");
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QVERIFY(GridSearchAlive());
        Window1::Instance().Event_EnableMenuItems();
        QVERIFY(Item("OpenPicture")->isEnabled());
        Seam().openFiles = {path};
        QVERIFY(Choose("OpenPicture"));
        QVERIFY(GridSearchAlive()); // the search goes on
        QCOMPARE(GlobalModule.xSec.size(), QSize(40, 30));
        QVERIFY(Item("PlotPicture")->isChecked());
        Grid_Search.suspInv = true; // Suspend
        Seam().answers = {Answer::No};
        WaitForSearchEnd();
        QCOMPARE(GlobalModule.xSec.size(), QSize(40, 30)); // the search's end keeps the picture
        QVERIFY(Seam().messages.isEmpty());
    }

    void progressWindowShowsTheCountWhateverIsTyped() {
        Grid_Search.nModel = 42;
        GridSearchProgressWindow* progress = GridSearchProgressWindow::Instance();
        QVERIFY(!progress->isVisible()); // created hidden
        QCOMPARE(progress->Label2->text(), QString("of x models"));
        QCOMPARE(progress->Label3->text(), QString("elapsed time = "));
        QCOMPARE(progress->ProgressBar1->maximum(), 100);
        progress->TextField1->setText("7");
        QCOMPARE(progress->TextField1->text(), QString("42"));
        QTest::keyClick(progress->TextField1, Qt::Key_9);
        QCOMPARE(progress->TextField1->text(), QString("42"));
        progress->close();
        QTRY_VERIFY_WITH_TIMEOUT(!GridSearchProgressWindow::Existing(), ostrel::testing::kHangMs);
        Grid_Search.nModel = 0;
    }

    // With the parameter form open no other search starts, however Resume is chosen: its item is
    // disabled, and the command does nothing. The form's OK then starts the search it shows.
    void resumeStartsNoSearchUnderTheOpenForm() {
        GridSearchWindow& form = OpenForm();
        TypeSearch(form, "0.5");
        QAction* resume = Item("RestoreResumeGridSearch");
        QVERIFY(!resume->isEnabled());
        Seam().openFiles = {QDir::temp().filePath("suspended inversion.txt")};
        resume->trigger();
        PressThroughAccessibility(resume);
        QVERIFY(!Choose("RestoreResumeGridSearch"));
        QVERIFY(!GridSearchAlive());
        QCOMPARE(Seam().openFiles.size(), size_t(1)); // no file was asked for
        QVERIFY(Seam().messages.isEmpty());
        QVERIFY(form.isVisible());

        // Cancel gives the item back at once, without the menus being prepared.
        form.PushButton2->click();
        QVERIFY(resume->isEnabled());
        GridSearchWindow& again = OpenForm();
        QVERIFY(!resume->isEnabled());
        TypeSearch(again, "0.5");
        QTest::mouseClick(again.PushButton1, Qt::LeftButton);
        QVERIFY(GridSearchAlive());
        QCOMPARE(Grid_Search.totalModels, Integer(27));
        WaitForSearchEnd();
        QVERIFY(resume->isEnabled());
        QVERIFY(Window1::Instance().TextArea1->toPlainText().contains("from grid search of 27 models"));
    }

    // The form's OK while a search it did not start is alive (one launched from a dragged area)
    // says why and changes nothing: the search runs on with its own ranges and count, the form stays
    // open, and the search's report is its own.
    void okWhileASearchRunsLeavesItAsItWas() {
        GridSearchWindow& form = OpenForm();
        TypeSearch(form, "0.01", "5");
        QCOMPARE(SetUpSearch(std::get<GridSearchEntries>(form.Entries()), Grid_Search, GlobalModule),
                 QString());
        QVERIFY(Window1::Instance().LaunchGridSearch());
        QVERIFY(GridSearchAlive());
        QCOMPARE(Grid_Search.totalModels, Integer(2727));
        HeldSearch held;
        QVERIFY(Grid_Search.nModel > 0);

        TypeSearch(form, "0.5"); // 27 models
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        QCOMPARE(Seam().messages, QStringList{kSearchAlreadyRunning});
        QVERIFY(form.isVisible());
        QVERIFY(GridSearchAlive());
        QVERIFY(!Grid_Search.suspInv);
        QCOMPARE(Grid_Search.totalModels, Integer(2727));
        QCOMPARE(Grid_Search.PSstep, 0.01);
        const Integer counted = Grid_Search.nModel;
        held.LetGo();
        QTRY_VERIFY_WITH_TIMEOUT(Grid_Search.nModel > counted, kSearchTimeoutMs); // it goes on

        form.PushButton2->click();
        Seam().answers = {Answer::No};
        SuspendGridSearch();
        WaitForSearchEnd();
        const QString log = Window1::Instance().TextArea1->toPlainText();
        QVERIFY2(log.contains(" of 2727 models\n") && !log.contains("Seconds/model = -"), qPrintable(log));
    }

    // File > Exit while the question about the interim file is open, whether Suspend or an Exit
    // during the search asked it: the one question stays until it is answered, the file is written,
    // and then the program ends. A quit signal asks nothing: it leaves the question unanswered, and
    // the program ends without the file.
    void exitUnderTheInterimQuestionAsksOnceAndEndsAfterTheAnswer_data() {
        QTest::addColumn<bool>("exitDuringTheSearch");
        QTest::addColumn<Ending>("ending");
        QTest::newRow("asked after Suspend") << false << Ending::FileExit;
        QTest::newRow("asked after an Exit during the search") << true << Ending::FileExit;
        QTest::newRow("SIGTERM, asked after Suspend") << false << Ending::Terminate;
    }
    void exitUnderTheInterimQuestionAsksOnceAndEndsAfterTheAnswer() {
        QFETCH(bool, exitDuringTheSearch);
        QFETCH(Ending, ending);
        const bool answers = ending == Ending::FileExit;
        struct DesktopQuestion : ScriptedPlatform {
            QtPlatform desktop;
            bool YesNo(const QString& question) override {
                questions << question;
                return desktop.YesNo(question);
            }
        } seam;
        ScopedPlatform scoped(seam);
        QTemporaryDir dir;
        const QString interim = dir.filePath("suspended inversion.txt");
        seam.saveFiles = {interim};
        GridSearchWindow& form = OpenForm();
        TypeSearch(form, "0.01", "5");
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        HeldSearch held;
        QVERIFY(Grid_Search.nModel > 0);

        // Under the question: Exit, then, once it has been dealt with, the answer Yes.
        bool exitChosen = false;
        int mostBoxes = 0;
        bool answered = false;
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            mostBoxes = std::max(mostBoxes, MessageBoxesShown());
            if (!exitChosen) {
                exitChosen = true;
                QTimer::singleShot(0, [ending] { EndTheProgram(ending); });
            } else if (!answers) {
                return;
            } else if (!answered) {
                answered = true;
                QTimer::singleShot(0, box, [box] { box->button(QMessageBox::Yes)->click(); });
            } else {
                box->button(QMessageBox::Yes)->click(); // a question asked again
            }
        });
        user.start();
        // The search goes on from where it was held, after the Exit or Suspend.
        if (exitDuringTheSearch)
            QTimer::singleShot(0, [&held] {
                Item("FileQuit")->trigger();
                held.LetGo();
            });
        else
            QTimer::singleShot(0, [&held] {
                SuspendGridSearch();
                held.LetGo();
            });
        // The end of a search that the watchdog's exit let go on may quit again, with status 0.
        const LoopWatchdog watchdog;
        QCOMPARE(RunEventLoop(), 0);
        QVERIFY(!watchdog.Hung());
        user.stop();
        Window1::Instance().show();
        QVERIFY(exitChosen);
        QCOMPARE(answered, answers);
        QCOMPARE(seam.questions, QStringList{kSaveInterimQuestion});
        QCOMPARE(mostBoxes, 1);
        QVERIFY(!GridSearchAlive());
        QFile file(interim);
        QCOMPARE(file.open(QIODevice::ReadOnly), answers);
        if (answers)
            QCOMPARE(file.readAll().count('\n'), 20);
    }

    // The close box of the main window during a search: the search stops as Suspend stops it, the
    // interim file is offered and written, and no worker is left waiting for the window.
    void closingTheWindowDuringASearchOffersTheInterimFile() {
        QTemporaryDir dir;
        const QString interim = dir.filePath("suspended inversion.txt");
        GridSearchWindow& form = OpenForm();
        TypeSearch(form, "0.01", "5");
        QTest::mouseClick(form.PushButton1, Qt::LeftButton);
        const HeldSearch held;
        QVERIFY(Grid_Search.nModel > 0);
        Seam().answers = {Answer::Yes};
        Seam().saveFiles = {interim};
        QGuiApplication::setQuitOnLastWindowClosed(false); // the test goes on after the close
        QElapsedTimer clock;
        clock.start();
        QVERIFY(Window1::Instance().close());
        QVERIFY2(clock.elapsed() < kHangMs, qPrintable(QString("closing took %1 ms").arg(clock.elapsed())));
        QGuiApplication::setQuitOnLastWindowClosed(true);
        QVERIFY(!GridSearchAlive());
        QVERIFY(!Window1::Instance().Thread_GridSearch->IsRunning());
        QCOMPARE(Seam().questions, QStringList{kSaveInterimQuestion});
        QFile file(interim);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count('\n'), 20);
        Window1::Instance().show();
    }

    // File > Exit during a search ends the event loop, and with it the program, without waiting for
    // the long trial; a quit signal does so too, but asks nothing; and exit() inside the loop, as
    // when the display is lost, ends the program without waiting for ever for the search's workers.
    // Once a quit signal has come or the display is lost nothing is shown or asked: no search starts
    // though the signal comes while the column-statistics file is asked for, a column file that
    // cannot be written is not said in a message box, and a lost display puts the file in place
    // with the rows merged, as a quit signal does.
    void exitDuringASearchEndsTheProgram_data() {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<SearchAtTheEnd>("search");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("File > Exit") << Ending::FileExit << SearchAtTheEnd::LongTrials
                                     << QStringList{kSaveInterimQuestion};
        QTest::newRow("SIGTERM") << Ending::Terminate << SearchAtTheEnd::LongTrials << QStringList();
        QTest::newRow("SIGHUP") << Ending::HangUp << SearchAtTheEnd::LongTrials << QStringList();
        QTest::newRow("the display lost")
            << Ending::DisplayLost << SearchAtTheEnd::LongTrials << QStringList();
        QTest::newRow("SIGTERM under the column file's dialog")
            << Ending::Terminate << SearchAtTheEnd::ColumnFileAskedFor << QStringList();
        QTest::newRow("SIGTERM, the column file's folder gone")
            << Ending::Terminate << SearchAtTheEnd::ColumnFolderGone << QStringList();
        QTest::newRow("SIGHUP, the column file's folder gone")
            << Ending::HangUp << SearchAtTheEnd::ColumnFolderGone << QStringList();
        QTest::newRow("the display lost, with the column file")
            << Ending::DisplayLost << SearchAtTheEnd::ColumnRowsMerged << QStringList();
    }
    void exitDuringASearchEndsTheProgram() {
        QFETCH(Ending, ending);
        QFETCH(SearchAtTheEnd, search);
        QFETCH(QStringList, questions);
        // The folder of the column file: the child process that runs a row uses its parent's.
        std::optional<QTemporaryDir> ownFolder;
        if (!InExitChild()) {
            ownFolder.emplace();
            QVERIFY(ownFolder->isValid());
        }
        const QString folder = ownFolder ? ownFolder->path() : qEnvironmentVariable(kChildColumnsVariable);
        if (ending == Ending::DisplayLost && !InExitChild()) {
            QProcessEnvironment columns;
            columns.insert(kChildColumnsVariable, folder);
            const ChildEnd end = RunRowInExitChild(columns);
            QVERIFY2(end.ended && !end.crashed && end.status == kDisplayLostStatus, qPrintable(end.said));
            if (search == SearchAtTheEnd::ColumnRowsMerged) {
                const QString merged = end.said.section(kTrialsMerged, 1).section('\n', 0, 0);
                QVERIFY2(!merged.isEmpty(), qPrintable(end.said));
                QVERIFY(merged.toLongLong() >= kTrialsOfALoop);
                VerifyColumnsOfTrials(ColumnsFile(folder), merged.toLongLong());
            }
            return;
        }
        const QString columns = ColumnsFile(folder);
        const QString columnsFolder = QFileInfo(columns).path();
        QVERIFY(QDir().mkpath(columnsFolder));
        // The file chosen in a dialog that stands open until the program's end closes its event loop.
        struct ColumnFileDialog : ScriptedPlatform {
            std::function<void()> whileOpen;
            QString GetSaveFile(const QList<FileType>& types, const QString& defaultName) override {
                if (whileOpen) {
                    QTimer::singleShot(0, whileOpen);
                    QEventLoop open;
                    open.exec();
                }
                return ScriptedPlatform::GetSaveFile(types, defaultName);
            }
        } seam;
        ScopedPlatform scoped(seam);
        seam.answers = {Answer::No};
        seam.saveFiles = {columns};

        GridSearchWindow& form = OpenForm();
        std::optional<HeldSearch> held;
        if (search == SearchAtTheEnd::LongTrials) {
            TypeLongTrial(form); // every worker deep in a long trial
            form.TextField6->setText("3");
            form.TextField7->setText("0.01");
            form.TextField8->setText("40");
            form.TextField10->setText("10"); // more long trials than the workers may score ahead of the merge
            QTest::mouseClick(form.PushButton1, Qt::LeftButton);
            QVERIFY(GridSearchAlive());
            QTimer::singleShot(300, [ending] { EndTheProgram(ending); });
        } else if (search == SearchAtTheEnd::ColumnFileAskedFor) {
            TypeSearch(form, "0.5");
            form.CheckBox4->setChecked(true);
            seam.whileOpen = [ending] { EndTheProgram(ending); };
            QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.PushButton1, Qt::LeftButton); });
        } else {
            TypeSearch(form, "0.5");
            form.CheckBox4->setChecked(true);
            QTest::mouseClick(form.PushButton1, Qt::LeftButton);
            QVERIFY(GridSearchAlive());
            held.emplace(kTrialsOfALoop);
            QVERIFY(Grid_Search.nModel >= kTrialsOfALoop);
            if (search == SearchAtTheEnd::ColumnFolderGone)
                QVERIFY(QDir(columnsFolder).removeRecursively());
            if (InExitChild())
                std::fprintf(stderr, "%s%lld\n", kTrialsMerged, static_cast<long long>(Grid_Search.nModel));
            QTimer::singleShot(0, [ending] { EndTheProgram(ending); });
        }
        const LoopWatchdog watchdog;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(RunEventLoop(), 0);
        QVERIFY(!watchdog.Hung());
        QVERIFY2(clock.elapsed() < kHangMs, qPrintable(QString("quitting took %1 ms").arg(clock.elapsed())));
        QVERIFY(!GridSearchAlive());
        QCOMPARE(seam.questions, questions);
        QVERIFY(seam.messages.isEmpty());
        // A search that started is reported as it ends; none is when the column file was being asked
        // for, and what was chosen is dropped unwritten.
        const bool started = search != SearchAtTheEnd::ColumnFileAskedFor;
        QCOMPARE(GlobalModule.nGridSearches, Integer(started ? 1 : 0));
        if (!started)
            QVERIFY(QDir(columnsFolder).isEmpty());
        Window1::Instance().show();
    }
};

QTEST_MAIN(GridSearchWindowTest)
#include "GridSearchWindowTest.moc"
