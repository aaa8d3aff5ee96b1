#include "ui/main/Window1.h"
#include "Watchdog.h"

#include "gridsearch/GridSearchState.h"
#include "model/Platform.h"
#include "session/InfoTables.h"
#include "session/PlotLayers.h"
#include "session/RunLog.h"
#include "ui/ProgramState.h"
#include "ui/main/HeldFrames.h"
#include "ui/main/ListBox.h"
#include "ui/main/PaintCounter.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotSwitchSync.h"

#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace ostrel;

namespace {

QStringList RowOf(const ListBox* list, int row, int columns) {
    QStringList cells;
    for (int c = 0; c < columns; ++c)
        cells << list->Cell(row, c);
    return cells;
}

// Runs the forward run to its end without the event loop: the run job to its end, then the tick of
// the run timer that closes the run.
void RunByHand(Window1& w) {
    w.StartRun();
    w.Thread_Run->RunToEnd();
    w.Timer_Run_Action();
}

// Counts the turns of the event loop: a zero-interval timer fires once at each.
class LoopTurns {
public:
    LoopTurns() {
        probe_.setInterval(0);
        QObject::connect(&probe_, &QTimer::timeout, [this] { ++turns; });
        probe_.start();
    }
    int turns = 0;

private:
    QTimer probe_;
};

// Stops the run's timer, so that the test's own calls are the run's only ticks; started again
// however the test ends, so that a run left going can still be closed.
class OwnTicks {
public:
    explicit OwnTicks(Window1& w) : w_(w) { w_.Timer_Run->stop(); }
    ~OwnTicks() {
        if (w_.RunGoing())
            w_.Timer_Run->start();
    }

private:
    Window1& w_;
};

// The model's beds replaced by `beds` beds of 999 points 2 pixels apart, a pixel above one another
// from the lowest default bed up, so that the run moves them as it moves the default beds.
void LayOutBeds(ModelState& m, Integer beds) {
    constexpr Integer points = 999;
    const Vertex start = m.beds(1, 1);
    m.GrowBedArrays(beds, points);
    for (Integer i = 1; i <= beds; ++i) {
        m.bed(i) = m.bed(1);
        m.bed(i).nVert = points;
        for (Integer k = 1; k <= points; ++k)
            m.beds(i, k) = {start.x + 2.0 * static_cast<double>(k - 1), start.y - static_cast<double>(i)};
    }
    m.nbeds = m.nbedsStart = beds;
}

} // namespace

class Window1Test : public QObject {
    Q_OBJECT

private slots:
    void init() { testing::ResetProgramState(); }

    void startsUntitledOnTheCrossSectionTab() {
        Window1& w = Window1::Instance();
        QCOMPARE(&Window1::Instance(), &w);
        QCOMPARE(w.windowTitle(), QString("Untitled"));
        QCOMPARE(w.centralWidget()->size(), QSize(1200, 652));
        QCOMPARE(w.TabPanel1->currentIndex(), 0);
        QCOMPARE(w.TabPanel1->tabText(0), QString("Cross Section"));
        QCOMPARE(w.TabPanel1->tabText(1), QString("Info"));
        QCOMPARE(w.Canvas1->geometry(), QRect(21, 43, 1158, 565));
        QVERIFY(w.Canvas1->isVisible());
        QVERIFY(!w.ListboxBeds->isVisible());
        for (QScrollBar* bar : {w.ScrollBarX, w.ScrollBarY}) {
            QCOMPARE(bar->minimum(), 0);
            QCOMPARE(bar->maximum(), 100);
            QCOMPARE(bar->value(), 50);
        }
        QVERIFY(w.TextField1->text().isEmpty());
        QVERIFY(w.TextField2->text().isEmpty());
        QVERIFY(w.TextField3->text().isEmpty());
        QVERIFY(!w.Label6->isVisible());
        QVERIFY(w.Timer_GridSearch->isActive());
        QCOMPARE(w.Timer_GridSearch->interval(), 500);
        QVERIFY(!w.Timer_Run->isActive());
        QCOMPARE(w.Timer_Run->interval(), 50);
        w.Timer_GridSearch_Action(); // nothing to report before a grid search exists
    }

    void animationLabelHoldsItsWholeTextAtItsPlace() {
        Window1& w = Window1::Instance();
        const QFontMetrics metrics = w.Label6->fontMetrics();
        QCOMPARE(w.Label6->text(), QString("animation recording on"));
        QCOMPARE(w.Label6->x(), 20);
        QCOMPARE(w.Label6->y(), w.centralWidget()->height() - 652 + 636);
        QVERIFY(w.Label6->width() >= metrics.horizontalAdvance(w.Label6->text()));
        QVERIFY(w.Label6->height() >= metrics.height());
    }

    void infoTabListsTheFiveDefaultBeds() {
        Window1& w = Window1::Instance();
        w.TabPanel1->setCurrentIndex(1);
        QVERIFY(w.ListboxBeds->isVisible());
        QVERIFY(!w.Canvas1->isVisible());
        QCOMPARE(w.ListboxBeds->ListCount(), 5);
        QCOMPARE(RowOf(w.ListboxBeds, 1, 7),
                 QStringList({"  2", "500", "50.0, 30.0", "1048.0, 30.0", "998.0", "29940.0", "0.0"}));
        QCOMPARE(w.ListboxBeds->Cell(0, 5), QString("--"));
        for (int r = 0; r < 5; ++r)
            QCOMPARE(w.ListboxBeds->CellCheck(r), Qt::Checked);
        QVERIFY(w.ListboxBeds->Model()->flags(w.ListboxBeds->Model()->index(0, 0)) & Qt::ItemIsUserCheckable);
        w.FillStrainListBox();
        QCOMPARE(w.ListboxStrain->ListCount(), static_cast<int>(GlobalModule.n_ellipse));
        const QModelIndex marker = w.ListboxStrain->Model()->index(0, 0);
        QVERIFY(!(w.ListboxStrain->Model()->flags(marker) & Qt::ItemIsUserCheckable));
        QVERIFY(!w.ListboxStrain->Model()->data(marker, Qt::CheckStateRole).isValid());
    }

    void tablesAreShadedRowByRowEvenWhenEmpty() {
        Window1& w = Window1::Instance();
        w.TabPanel1->setCurrentIndex(1);
        for (ListBox* list : {w.ListboxBeds, w.ListboxStrain, w.GridSearchListbox}) {
            const QImage image = list->viewport()->grab().toImage();
            const int h = list->verticalHeader()->defaultSectionSize();
            // Rows 0 .. 7 near the right end of the last column, with data or without.
            const int last = list->Model()->columnCount() - 1;
            const int x = list->columnViewportPosition(last) + list->columnWidth(last) - 5;
            for (int row = 0; row < 8 && (row + 1) * h < image.height(); ++row) {
                const QColor expected = row % 2 ? QColor(0xF6, 0xF6, 0xF6) : QColor(Qt::white);
                QCOMPARE(image.pixelColor(x, row * h + h / 2), expected);
            }
        }
    }

    void resizingKeepsTheAnchoredDistances() {
        Window1& w = Window1::Instance();
        w.resize(w.width() + 100, w.height() + 40);
        QTRY_COMPARE_WITH_TIMEOUT(w.centralWidget()->size(), QSize(1300, 692), ostrel::testing::kHangMs);
        QCOMPARE(w.Canvas1->geometry(), QRect(21, 43, 1258, 605));
        QCOMPARE(w.ListboxBeds->geometry(), QRect(678, 68, 601, 180));
        QCOMPARE(w.ListboxStrain->geometry(), QRect(678, 315, 601, 356));
        QCOMPARE(w.TextField2->geometry(), QRect(20, 650, 165, 21));
        QCOMPARE(w.TextField3->geometry(), QRect(444, 650, 836, 21));
        QCOMPARE(w.ScrollBarY->geometry(), QRect(1263, 43, 16, 589));
        QCOMPARE(w.GridSearchListbox->geometry(), QRect(20, 413, 650, 259));
        w.resize(w.width() - 100, w.height() - 40);
        QTRY_COMPARE_WITH_TIMEOUT(w.centralWidget()->size(), QSize(1200, 652), ostrel::testing::kHangMs);
    }

    void narrowWindowShowsTheStatusLineFromItsStart() {
        Window1& w = Window1::Instance();
        const QString status = RunStatusLine(GlobalModule);
        struct WidthBack {
            Window1& w;
            ~WidthBack() { w.resize(w.width() + 500, w.height()); }
        } back{w};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(w.width() - 500, w.height());
        QTRY_COMPARE_WITH_TIMEOUT(w.centralWidget()->width(), 700, ostrel::testing::kHangMs);
        // The resize recorded the narrower canvas in the view, as the figures read it.
        QCOMPARE(w.View().canvasWidth, w.Canvas1->width());
        QCOMPARE(w.View().canvasWidth, 1158 - 500);
        w.Refresh(Window1::RefreshStatus);
        w.TextField3->repaint(); // the field scrolls its text when it paints
        // The line is wider than the field: its beginning shows, ended by an ellipsis, and the whole
        // line is in the tip.
        const QString shown = w.TextField3->text();
        QVERIFY(w.TextField3->fontMetrics().horizontalAdvance(status) > w.TextField3->width());
        QVERIFY2(shown.endsWith(QChar(0x2026)) && status.startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY(shown.size() > 10);
        QVERIFY(w.TextField3->fontMetrics().horizontalAdvance(shown) < w.TextField3->width());
        const QRect start = w.TextField3->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(start.center().x() >= 0, "the start of the status line is cut off");
        QCOMPARE(w.TextField3->toolTip(), status);
        // Wide again, the field shows the whole line.
        w.resize(w.width() + 500, w.height());
        QTRY_COMPARE_WITH_TIMEOUT(w.TextField3->text(), status, ostrel::testing::kHangMs);
        w.resize(w.width() - 500, w.height());
    }

    void canvasShowsTheDefaultModel() {
        Window1& w = Window1::Instance();
        const QImage image = w.Canvas1->grab().toImage();
        QCOMPARE(w.View().dx, 0);
        QCOMPARE(w.View().dy, 0);
        QCOMPARE(w.View().canvasWidth, 1158);
        QCOMPARE(w.View().canvasHeight, 565);
        // Bed 2 lies 30 pixels above the origin; the fault tip sits on bed 1 at x = 330.
        const int bedY = static_cast<int>(GlobalModule.beds(2, 1).y);
        QCOMPARE(image.pixelColor(600, bedY), QColor(Qt::black));
        QCOMPARE(image.pixelColor(600, bedY - 12), QColor(Qt::white));
        // The scale axes through the origin.
        QCOMPARE(image.pixelColor(GlobalModule.OriginX, 100), QColor(0xB3, 0xB3, 0xB3));
    }

    void scrollBarsShiftThePlot() {
        Window1& w = Window1::Instance();
        w.ScrollBarX->setValue(0);
        w.ScrollBarY->setValue(100);
        w.Canvas1->grab();
        // (50 - value) * (2 * 3000 - extent + the other bar's thickness) / 100, truncated.
        QCOMPARE(w.View().dx, static_cast<int>(50 * (6000 - 1158 + 16) / 100.0));
        QCOMPARE(w.View().dy, static_cast<int>(-50 * (6000 - 565 + 16) / 100.0));
    }

    void uncheckedBedIsCopiedIntoTheModelOnThePaint() {
        Window1& w = Window1::Instance();
        const int bedY = static_cast<int>(GlobalModule.beds(2, 1).y);
        w.ListboxBeds->SetCellCheck(1, Qt::Unchecked);
        QImage image = w.Canvas1->grab().toImage();
        QVERIFY(!GlobalModule.bed(2).shown);
        QCOMPARE(image.pixelColor(600, bedY), QColor(Qt::white));
        w.ListboxBeds->SetCellCheck(1, Qt::PartiallyChecked);
        w.Canvas1->grab();
        QVERIFY(!GlobalModule.bed(2).shown);
        w.ListboxBeds->SetCellCheck(1, Qt::Checked);
        image = w.Canvas1->grab().toImage();
        QVERIFY(GlobalModule.bed(2).shown);
        QCOMPARE(image.pixelColor(600, bedY), QColor(Qt::black));
    }

    void gridSearchAreaIsDrawnInRedWhileDragged() {
        Window1& w = Window1::Instance();
        Grid_Search.draggingMouseForGridSearch = true;
        Grid_Search.Automate.rectRegion = true;
        w.PressAt(300, 200);
        w.DragAt(100, 50);
        const QImage image = w.Canvas1->grab().toImage();
        w.EndMouseDrag();
        Grid_Search.draggingMouseForGridSearch = false;
        Grid_Search.Automate.rectRegion = false;
        QCOMPARE(image.pixelColor(200, 50), QColor(Qt::red));
        QCOMPARE(image.pixelColor(100, 120), QColor(Qt::red));
        QCOMPARE(image.pixelColor(200, 120), QColor(Qt::white));
    }

    void strainSelectionGoesBothWays() {
        Window1& w = Window1::Instance();
        GlobalModule.ellipSelected.Clear();
        GlobalModule.ellipSelected(3) = true;
        w.FillStrainListBox();
        QVERIFY(w.ListboxStrain->Selected(2));
        QVERIFY(!w.ListboxStrain->Selected(3));
        w.ListboxStrain->SetSelected(2, false);
        w.ListboxStrain->SetSelected(7, true);
        w.Canvas1->grab();
        QVERIFY(!GlobalModule.ellipSelected(3));
        QVERIFY(GlobalModule.ellipSelected(8));
        w.ListboxStrain->SetSelected(7, false);
        w.Canvas1->grab();
        QVERIFY(!GlobalModule.ellipSelected(8));
    }

    void pictureLiesUnderThePlotScaledAboutItsCentre() {
        Window1& w = Window1::Instance();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(0, 0, 255));
        GlobalModule.xSec = picture;
        w.SetPicture(PictureShape{picture, 2.0, 20.0, 15.0, 0.0, 50.0});
        SetPlotSwitch(&PlotSwitches::PlotPicture, true);
        QImage image = w.Canvas1->grab().toImage();
        const QColor half = image.pixelColor(55, 40);
        QVERIFY2(std::abs(half.red() - 127) <= 2 && half.blue() == 255, qPrintable(half.name()));
        QCOMPARE(image.pixelColor(65, 10), QColor(Qt::white));
        // The layer switch hides it.
        SetPlotSwitch(&PlotSwitches::PlotPicture, false);
        image = w.Canvas1->grab().toImage();
        QCOMPARE(image.pixelColor(55, 40), QColor(Qt::white));
        GlobalModule.xSec = QImage();
        w.SetPicture(PictureShape{});
    }

    void paintThatFailsIsReportedOnce() {
        ScriptedPlatform platform;
        ScopedPlatform scoped(platform);
        Window1& w = Window1::Instance();
        const Integer nbeds = GlobalModule.nbeds;
        GlobalModule.nbeds = GlobalModule.bed.ub() + 1; // one bed past the end of the bed array
        w.Canvas1->grab();
        w.Canvas1->grab();
        QTRY_COMPARE_WITH_TIMEOUT(platform.messages.size(), 1, ostrel::testing::kHangMs);
        QVERIFY(platform.messages[0].contains(QString::number(GlobalModule.bed.ub() + 1)));
        GlobalModule.nbeds = nbeds;
        w.Canvas1->grab();
    }

    void runLogOnlyGrows() {
        Window1& w = Window1::Instance();
        const QString before = w.TextArea1->toPlainText();
        w.theResult("Start of Run");
        w.theResult("Modify Model");
        QString added = w.TextArea1->toPlainText().mid(before.size());
        QVERIFY(w.TextArea1->toPlainText().startsWith(before));
        const QString lines = RunLogReportLines(GlobalModule).replace('\r', '\n');
        QVERIFY(added.startsWith("\n" + QString(32, ' ') + "Start of Run | "));
        QVERIFY(added.endsWith(QString(32, ' ') + "\n" + lines + "Modify Model\n" + lines));

        // Only the header is bold, underlined and red.
        QTextCursor cursor(w.TextArea1->document());
        cursor.setPosition(before.size() + 1 + 40);
        QTextCharFormat f = cursor.charFormat();
        QVERIFY(f.fontWeight() == QFont::Bold);
        QVERIFY(f.fontUnderline());
        QCOMPARE(f.foreground().color(), QColor(0xFF, 0x02, 0x02));
        const int headerEnd = static_cast<int>(before.size()) + 1 + 32 + 15;
        cursor.setPosition(static_cast<int>(w.TextArea1->toPlainText().indexOf("Modify Model", headerEnd)) +
                           1);
        f = cursor.charFormat();
        QVERIFY(f.fontWeight() != QFont::Bold);
        QVERIFY(!f.fontUnderline());
    }

    void defaultRunGoesOnByItselfAndClosesAfterItsLastIncrement() {
        Window1& w = Window1::Instance();
        const qsizetype logBefore = w.TextArea1->toPlainText().size();
        const std::vector<BedTableRow> before = BedTableRows(GlobalModule);

        // The run goes through its 25 display points to its total with no tick of its timer: it
        // gives way to the interface at each, and goes on at once.
        w.StartRun();
        QVERIFY(w.Timer_Run->isActive());
        QVERIFY(w.Thread_Run->IsRunning());
        {
            const QSignalBlocker noTicks(w.Timer_Run);
            const LoopTurns loop;
            QTRY_VERIFY_WITH_TIMEOUT(!w.Thread_Run->IsRunning(), testing::kHangMs);
            QCOMPARE(GlobalModule.displ, 100.0);
            QCOMPARE(w.forwardRun.Counter(), 50);
            QVERIFY2(loop.turns >= 24, qPrintable(QString::number(loop.turns)));
        }
        QVERIFY(w.RunGoing());
        QCOMPARE(w.ListboxBeds->Cell(0, 3), before[0].cells[3]); // the table waits for the close
        w.Timer_Run_Action();

        QVERIFY(!w.Timer_Run->isActive());
        QVERIFY(!w.RunGoing());
        QCOMPARE(w.TextField3->text(),
                 QString("Ramp = 30.0;    Zoraredo angle = 60;    P/S = 1.5;    Slip = 100"));
        const QString added = w.TextArea1->toPlainText().mid(logBefore);
        QCOMPARE(added.count("End of Run"), 1);
        QVERIFY(added.startsWith("End of Run\n     X = "));
        QVERIFY(added.contains("Slip = 100\t"));

        // Both tables show the model after its last increment.
        const std::vector<BedTableRow> after = BedTableRows(GlobalModule);
        QVERIFY(after[4].cells[3] != before[4].cells[3]);
        for (int r = 0; r < 5; ++r)
            QCOMPARE(RowOf(w.ListboxBeds, r, 7), QStringList(after[r].cells.begin(), after[r].cells.end()));
        QCOMPARE(w.ListboxStrain->ListCount(), static_cast<int>(GlobalModule.n_ellipse));
        const StrainTableRow last = StrainTableRowOf(GlobalModule, GlobalModule.n_ellipse);
        QCOMPARE(RowOf(w.ListboxStrain, w.ListboxStrain->ListCount() - 1, 11),
                 QStringList(last.cells.begin(), last.cells.end()));

        // Running again changes nothing and closes again at once.
        const Vertex tip = GlobalModule.xyf(2);
        RunByHand(w);
        QVERIFY(!w.RunGoing());
        QCOMPARE(w.forwardRun.Counter(), 0);
        QCOMPARE(GlobalModule.xyf(2), tip);
        QCOMPARE(w.TextArea1->toPlainText().mid(logBefore).count("End of Run"), 2);
    }

    void aPressAnywhereOnTheWindowStopsTheRunHoweverShort() {
        // Increments of 0 never reach the total: only a press ends the run. The press and its release
        // come in one go, between two looks at the buttons.
        Window1& w = Window1::Instance();
        const std::pair<QWidget*, QPoint> presses[] = {{w.Canvas1, QPoint(300, 300)},
                                                       {w.TextField3, QPoint(5, 5)}};
        for (const auto& [target, at] : presses) {
            GlobalModule.slipIncr(1) = 0.0;
            w.StartRun();
            QTRY_VERIFY_WITH_TIMEOUT(w.forwardRun.Counter() >= 3, testing::kHangMs);
            QTest::mousePress(target, Qt::LeftButton, {}, at);
            QTest::mouseRelease(target, Qt::LeftButton, {}, at);
            const Integer pressedAt = w.forwardRun.Counter();
            QTRY_VERIFY_WITH_TIMEOUT(!w.RunGoing(), testing::kHangMs);
            // After the increment it was doing, at most.
            QVERIFY2(w.forwardRun.Counter() <= pressedAt + 1, qPrintable(target->objectName()));
        }
        // A press while no run goes on stops none that starts after it.
        GlobalModule.slipIncr(1) = 2.0;
        GlobalModule.Slip = 100.0;
        GlobalModule.displ = 0.0;
        QTest::mouseClick(w.Canvas1, Qt::LeftButton, {}, QPoint(300, 300));
        w.StartRun();
        QTRY_VERIFY_WITH_TIMEOUT(!w.RunGoing(), testing::kHangMs);
        QCOMPARE(w.forwardRun.Counter(), 50);
    }

    // Assistive technology reads the window from another thread and waits for each answer, as the
    // accessibility bus does. However seldom the run shows itself, a request waits for at most the
    // increment under way of a model that moves some thousands of points an increment.
    void aRequestFromAnotherThreadWaitsForAtMostOneIncrementOfTheRun() {
        Window1& w = Window1::Instance();
        LayOutBeds(GlobalModule, 20);
        GlobalModule.slipIncr(1) = 0.0; // only a stop ends the run
        GlobalModule.i_display = 1000;
        std::atomic<int> steps{0};
        w.StartRun();
        w.Thread_Run->Stop();
        QVERIFY(w.Thread_Run->Start([&] {
            const bool more = w.Thread_Run_Run();
            ++steps;
            return more;
        }));

        constexpr int kRequests = 40;
        std::atomic<int> answered{0};
        std::vector<int> stepsWaited; // written by the asking thread until it is joined
        std::thread bus([&] {
            for (int i = 0; i < kRequests; ++i) {
                QSemaphore answer;
                int seen = 0;
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        seen = steps.load();
                        answer.release();
                    },
                    Qt::QueuedConnection);
                // Counted once the request is posted: this thread may lose the processor between
                // the two, for as many steps as it likes.
                const int asked = steps.load();
                if (!answer.tryAcquire(1, testing::kHangMs))
                    return;
                stepsWaited.push_back(seen - asked);
                ++answered;
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered.load() == kRequests, testing::kHangMs);
        bus.join();
        const bool running = w.RunGoing() && w.Thread_Run->IsRunning(); // the run went on throughout
        w.StopRun();
        QTRY_VERIFY_WITH_TIMEOUT(!w.RunGoing(), testing::kHangMs);
        QVERIFY(running);
        const int most = *std::max_element(stepsWaited.begin(), stepsWaited.end());
        QVERIFY2(most <= 1, qPrintable(QString("a request waited for %1 increments of the run").arg(most)));
    }

    void paintPaceRestsThreeTimesAPaintsLengthAndASecondAtMost() {
        constexpr qint64 ms = 1'000'000;
        struct Case {
            qint64 start, end, now;
            bool due;
        };
        const Case cases[] = {
            {0, 100 * ms, 100 * ms, false},   {0, 100 * ms, 399 * ms, false},
            {0, 100 * ms, 400 * ms, true},    {5 * ms, 5 * ms, 5 * ms, true}, // a paint of no length
            {0, 2000 * ms, 2999 * ms, false}, {0, 2000 * ms, 3000 * ms, true},
        };
        QVERIFY(PaintPace().Due(0)); // no paint yet
        for (const Case& c : cases) {
            PaintPace pace;
            pace.Painted(c.start, c.end);
            QCOMPARE(pace.Due(c.now), c.due);
        }
    }

    // A paint long against the run's increments: the run's ticks leave the canvas to rest, while
    // animation frames are recorded as well (the frames are drawn apart from the canvas), but for the
    // one that closes the run, which paints it.
    void aLongPaintRestsTheCanvasWhileTheRunGoesOn() {
        Window1& w = Window1::Instance();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        w.StartAnimationFrames(dir.path());
        GlobalModule.slipIncr(1) = 0.0; // only a stop ends the run
        w.StartRun();
        // The test's ticks are the run's only ones: a tick of the run's own timer, due whenever the
        // machine is slow enough, would paint by the canvas's pace as it stood before the test set it.
        const OwnTicks ownTicks(w);
        testing::PaintCounter canvas;
        w.Canvas1->installEventFilter(&canvas);
        // The paints that n ticks of the run, each with a turn of the event loop, bring after a paint
        // that ends an hour from now.
        const auto paintsOfTicks = [&](int n) {
            QCoreApplication::processEvents();
            canvas.paints = 0;
            const qint64 now = QDeadlineTimer::current().deadlineNSecs();
            w.canvasPace.Painted(now, now + 3'600'000 * qint64(1'000'000));
            for (int i = 0; i < n; ++i) {
                w.Timer_Run_Action();
                QCoreApplication::processEvents();
            }
            return canvas.paints;
        };
        QCOMPARE(paintsOfTicks(3), 0);
        QVERIFY(w.RunGoing());
        GlobalModule.SvAnimation = true;
        QCOMPARE(paintsOfTicks(3), 0);
        GlobalModule.SvAnimation = false;
        w.StopRun();
        QCOMPARE(paintsOfTicks(1), 1);
        QVERIFY(!w.RunGoing());
        w.Canvas1->removeEventFilter(&canvas);
    }

    void runStartedTwiceRunsOnce() {
        Window1& w = Window1::Instance();
        w.StartRun();
        w.StartRun();
        w.Thread_Run->RunToEnd();
        QCOMPARE(w.forwardRun.Counter(), 50);
        w.Timer_Run_Action();
        QCOMPARE(GlobalModule.displ, 100.0);
        QVERIFY(!w.RunGoing());
    }

    // A recorded run with no tick of its timer but the one that closes it, so that no frame comes
    // from the clock: a frame of the model before the first increment, one at each display
    // increment, one of where the run ended unless the last display increment was its end; each the
    // shape group on white at the canvas's size, showing the model as it stood then.
    void aRecordedRunHasAFrameAtItsStartAtEachDisplayIncrementAndAtItsEnd_data() {
        QTest::addColumn<Integer>("display");
        QTest::addColumn<Integer>("frames");
        QTest::newRow("display increment 7: the end after the last") << Integer(7) << Integer(1 + 7 + 1);
        QTest::newRow("display increment 10: the last is the end") << Integer(10) << Integer(1 + 5);
        QTest::newRow("display increment 0: every increment") << Integer(0) << Integer(1 + 50);
        QTest::newRow("no display increment in the run") << Integer(1000) << Integer(1 + 1);
    }

    void aRecordedRunHasAFrameAtItsStartAtEachDisplayIncrementAndAtItsEnd() {
        QFETCH(Integer, display);
        QFETCH(Integer, frames);
        Window1& w = Window1::Instance();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        GlobalModule.SvAnimation = true;
        w.StartAnimationFrames(dir.path());
        GlobalModule.i_display = display;
        // Where the same run, on a copy of the model, has the point of the top bed that it carries
        // furthest at the start, at each display increment and at the end.
        const Integer top = GlobalModule.nbeds;
        ModelState ended = GlobalModule;
        Kinematics endedKinematics(ended);
        ForwardRun toEnd(ended, endedKinematics);
        toEnd.Start();
        toEnd.RunToEnd();
        const auto moved = [&](Integer k) {
            return std::hypot(ended.beds(top, k).x - GlobalModule.beds(top, k).x,
                              ended.beds(top, k).y - GlobalModule.beds(top, k).y);
        };
        Integer k = 1;
        for (Integer i = 2; i <= GlobalModule.bed(top).nVert; ++i)
            if (moved(i) > moved(k))
                k = i;
        ModelState copy = GlobalModule;
        Kinematics kinematics(copy);
        ForwardRun run(copy, kinematics);
        run.Start();
        std::vector<Vertex> shown{copy.beds(top, k)};
        while (run.Step())
            if (run.DisplayDue())
                shown.push_back(copy.beds(top, k));
        if (!run.DisplayDue())
            shown.push_back(copy.beds(top, k));
        QCOMPARE(static_cast<Integer>(shown.size()), frames);

        w.StartRun();
        const OwnTicks ticks(w);
        QTRY_VERIFY_WITH_TIMEOUT(w.forwardRun.Ended() && !w.Thread_Run->IsRunning(), testing::kHangMs);
        w.Timer_Run_Action();
        QVERIFY(!w.RunGoing());
        QCOMPARE(GlobalModule.displ, 100.0);
        QCOMPARE(w.View().frameNo, frames);
        QVERIFY(!QFile::exists(dir.filePath(QString("Pic%1.jpg").arg(frames + 1))));
        // Dark within a pixel of a point, as a line one pixel wide comes out of the JPEG coding.
        const auto darkNear = [](const QImage& frame, Vertex p) {
            int darkest = 255;
            for (int x = static_cast<int>(p.x) - 1; x <= static_cast<int>(p.x) + 1; ++x)
                for (int y = static_cast<int>(p.y) - 1; y <= static_cast<int>(p.y) + 1; ++y)
                    darkest = std::min(darkest, qGray(frame.pixel(x, y)));
            return darkest < 100;
        };
        for (Integer n = 1; n <= frames; ++n) {
            const QImage frame(dir.filePath(QString("Pic%1.jpg").arg(n)));
            QVERIFY2(!frame.isNull(), qPrintable(QString("frame %1").arg(n)));
            QCOMPARE(frame.size(), QSize(1158, 565));
            QVERIFY(qGray(frame.pixel(1150, 5)) > 245);
            const Vertex at = shown[static_cast<size_t>(n - 1)];
            QVERIFY2(darkNear(frame, at),
                     qPrintable(QString("frame %1 at %2, %3").arg(n).arg(at.x).arg(at.y)));
        }
        // The point has moved well away from where the first frame shows it.
        QVERIFY(!darkNear(QImage(dir.filePath(QString("Pic%1.jpg").arg(frames))), shown.front()));
    }

    // Between display increments the clock adds a frame of the run as it stands, but only once the
    // frames before have rested three times as long as the last took, from its taking to its being
    // seen written: saving takes at most a quarter of the run's time, however long a frame takes.
    // The ticks are the test's own, each at a time of its clock, with increments between them; a
    // frame is seen written when the test waits for it, or, through the event loop, once it is.
    void theClockAddsAFrameOnlyOnceTheFramesHaveRestedThreeTimesTheirLength() {
        Window1& w = Window1::Instance();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        GlobalModule.SvAnimation = true;
        w.StartAnimationFrames(dir.path());
        GlobalModule.slipIncr(1) = 0.0;     // only a stop ends the run
        GlobalModule.i_display = 1'000'000; // no display increment in the run
        constexpr qint64 ms = 1'000'000;
        qint64 now = 0;
        struct ClockBack { // the window's own clock back however the test ends
            std::function<qint64()>& clock;
            std::function<qint64()> own;
            ~ClockBack() { clock = own; }
        } clockBack{w.animationFrames.Clock, w.animationFrames.Clock};
        w.animationFrames.Clock = [&now] { return now; };
        w.StartRun(); // frame 1, of the model before the run, taken at 0
        const OwnTicks ownTicks(w);
        now = 100 * ms;
        QVERIFY(w.animationFrames.Finish().empty());
        struct Tick {
            qint64 at;
            bool stepFirst; // an increment of the run before the tick
            Integer frames; // the frames after the tick
            qint64 seenAt;  // when a frame the tick took is seen written
        };
        const Tick ticks[] = {
            // Resting 300 ms after a frame of 100 ms.
            {200 * ms, true, 1, 0},
            {399 * ms, true, 1, 0},
            // Rested: a frame, of 1 s, which rests 3 s.
            {400 * ms, true, 2, 1400 * ms},
            {4399 * ms, true, 2, 0},
            // Rested: a frame of no length, which rests not at all; but the run has not moved since.
            {4400 * ms, true, 3, 4400 * ms},
            {4500 * ms, false, 3, 0},
            {4500 * ms, true, 4, 4500 * ms},
        };
        for (const Tick& t : ticks) {
            if (t.stepFirst)
                QVERIFY(w.Thread_Run_Run());
            now = t.at;
            w.Timer_Run_Action();
            QVERIFY(w.RunGoing());
            const QString seen =
                QString("%1 frames after the tick at %2 ms").arg(w.View().frameNo).arg(t.at / ms);
            QVERIFY2(w.View().frameNo == t.frames, qPrintable(seen));
            if (t.seenAt != 0) {
                now = t.seenAt;
                QVERIFY(w.animationFrames.Finish().empty());
            }
        }
        // A frame taken at 5 s and seen written 10 ms later, as the event loop hears of it, while the
        // run goes on: the clock adds the next 30 ms later.
        QVERIFY(w.Thread_Run_Run());
        now = 5000 * ms;
        w.Timer_Run_Action();
        QCOMPARE(w.View().frameNo, 5);
        now = 5010 * ms;
        QTRY_VERIFY_WITH_TIMEOUT(w.animationFrames.Idle(), testing::kHangMs);
        now = 5039 * ms;
        w.Timer_Run_Action();
        QCOMPARE(w.View().frameNo, 5);
        now = 5040 * ms;
        w.Timer_Run_Action();
        QCOMPARE(w.View().frameNo, 6);
        w.StopRun();
        w.Timer_Run_Action();
        QVERIFY(!w.RunGoing());
        QCOMPARE(w.View().frameNo, 6); // the last frame showed the run where it ended
        for (int n = 1; n <= 6; ++n)
            QVERIFY(!QImage(dir.filePath(QString("Pic%1.jpg").arg(n))).isNull());
    }

    // A frame at every increment: the run's job ends at an increment whose frame finds every place
    // busy, the frames before are written, and a tick of the timer hears of them before the window
    // does and takes a frame of the run as it stands, which is the frame the run waits for. Once the
    // window hears that places are free, the run goes on without taking that frame again. The frames
    // are held until the job has ended, so that it ends there however fast the workers draw.
    void aFrameTheTimerTookForTheWaitingRunIsNotTakenAgain() {
        Window1& w = Window1::Instance();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        GlobalModule.SvAnimation = true;
        w.StartAnimationFrames(dir.path());
        GlobalModule.i_display = 1;
        struct ClockBack { // the window's own clock back however the test ends
            std::function<qint64()>& clock;
            std::function<qint64()> own;
            ~ClockBack() { clock = own; }
        } clockBack{w.animationFrames.Clock, w.animationFrames.Clock};
        w.animationFrames.Clock = [] { return qint64(0); }; // frames of no length: the timer's are due
        testing::HeldFrames held(w.animationFrames);
        w.StartRun();
        const OwnTicks ownTicks(w);
        // The run's job, step by step, until a step finds every place busy; the job then ends.
        while (w.Thread_Run_Run())
            ;
        QVERIFY(!w.forwardRun.Ended());
        w.Thread_Run->Stop();
        const Integer waitedAt = w.forwardRun.Counter();
        held.LetGo();
        QVERIFY(w.animationFrames.Finish().empty());
        const Integer before = w.View().frameNo;
        w.Timer_Run_Action();
        QCOMPARE(w.View().frameNo, before + 1);
        QTRY_VERIFY_WITH_TIMEOUT(w.forwardRun.Ended() && !w.Thread_Run->IsRunning(), testing::kHangMs);
        w.Timer_Run_Action();
        QVERIFY(!w.RunGoing());
        // The timer's frame, then one at each increment after the one waited at, the last at the end.
        QCOMPARE(w.View().frameNo, before + 1 + (w.forwardRun.Counter() - waitedAt));
        QVERIFY(!QFile::exists(dir.filePath(QString("Pic%1.jpg").arg(w.View().frameNo + 1))));
    }
};

QTEST_MAIN(Window1Test)
#include "Window1Test.moc"
