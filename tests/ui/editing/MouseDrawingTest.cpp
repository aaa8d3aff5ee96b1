// Lines drawn with the mouse on the plot canvas: a multi-bend fault from File > New, segment by
// segment, run and reused; an ad hoc bed digitized with a gap and finished by a double click.

#include "Watchdog.h"
#include "ui/shell/ShellFixture.h"

#include "model/AdHocBeds.h"
#include "model/MouseDrawing.h"
#include "session/RunLog.h"
#include "ui/editing/CanvasMouse.h"
#include "ui/editing/RotateModelDialog.h"
#include "ui/main/DrawingBed.h"
#include "ui/main/DrawingFault.h"
#include "ui/model_dialogs/NewModel.h"
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <cmath>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// File > New with an initial multi-bend fault, confirmed as it opens.
void NewModelWithDrawnFault() {
    QVERIFY(Choose("FileNew"));
    NewModel* sheet = NewModel::Existing();
    QVERIFY(sheet);
    sheet->CheckBox2->setChecked(true);
    QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
    QVERIFY(!NewModel::Existing());
}

// The strokes of a thrust of three segments, each from its press to its release in model units
// (y up), the last one ending at (320, 42).
const QLineF kThreeStrokes[] = {{110, -25, 190, -5}, {200, 5, 250, 30}, {260, 35, 320, 42}};

// A point of the model (model units, y up) as the canvas takes it.
QPointF ModelPoint(double x, double y) {
    const ModelState& m = GlobalModule;
    return {x / m.scale + m.OriginX, m.OriginY - y / m.scale};
}

// The stroke dragged from its press through its middle to its release.
void DrawStroke(CanvasMouse& mouse, const QLineF& stroke) {
    const QPointF from = ModelPoint(stroke.x1(), stroke.y1()), to = ModelPoint(stroke.x2(), stroke.y2());
    mouse.Drag({from, (from + to) / 2.0 + QPointF(0.25, 0.25), to});
}

// Every stroke drawn, then a click on the tip that finishes the fault.
void DrawStrokesAndFinish(CanvasMouse& mouse) {
    for (const QLineF& stroke : kThreeStrokes)
        DrawStroke(mouse, stroke);
    const Vertex tip = GlobalModule.xyf(GlobalModule.nr + 1);
    mouse.Click(tip.x, tip.y);
    QVERIFY(!Window1::Instance().View().DrawingMBfault);
}

double Deepest() {
    double xMin, yMin, xMax, yMax;
    GlobalModule.bedMaxMin(xMin, yMin, xMax, yMax);
    return yMax;
}

} // namespace

class MouseDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartProgram(); }
    void init() { ResetModel(); }

    void faultDrawnSegmentBySegmentRunsAndIsReused() {
        Window1& w = Window1::Instance();
        CanvasMouse mouse(w);
        const auto records = [&] { return w.TextArea1->toPlainText().count("Start of Run"); };
        NewModelWithDrawnFault();
        QVERIFY(w.View().DrawingMBfault);
        QVERIFY(DrawingFault::Existing() && DrawingFault::Existing()->isVisible());
        // The new model's record waits for its fault.
        QCOMPARE(records(), 0);
        QCOMPARE(GlobalModule.nr, Integer(0));
        QVERIFY(GlobalModule.parallel);
        ModelState& m = GlobalModule;

        // A click without a drag gives the first segment no direction: nothing is fixed. The strokes
        // lie below the beds, on the canvas the scroll bars leave shown.
        const double base = Deepest() + 20.0;
        mouse.Click(200, base);
        QCOMPARE(m.nr, Integer(0));
        QVERIFY(w.View().DrawingMBfault);

        // First segment: from the press to the release, rising to the right; the read-out gives its
        // own angle, though the fault's lower vertex still lies where the last fault left it.
        const Vertex a{200, base}, b{260, base - 30};
        mouse.Drag({{a.x, a.y}, {230, base - 10}, {b.x, b.y}});
        QVERIFY2(w.TextField1->text().endsWith("Angle = 26.6"), qPrintable(w.TextField1->text()));
        QCOMPARE(m.nr, Integer(1));
        QCOMPARE(m.xyf(2), b);
        QCOMPARE(m.ramp(1), std::atan((a.y - b.y) / (a.x - b.x)));
        QCOMPARE(m.neg, Integer(1)); // rising to the right in the y-down frame: a negative dip
        QCOMPARE(m.ramplength(1), kDrawnOpenSegmentLength);
        QCOMPARE(m.xyf(1).y, Deepest() + 200.0);
        const double across = (m.xyf(1).x - b.x) * (a.y - b.y) - (m.xyf(1).y - b.y) * (a.x - b.x);
        QVERIFY2(std::abs(across) < 1e-6, "xyf(1) lies on the line of the first gesture");

        // Second segment: pressed anywhere, dragged to its end; the kink solver sets its values.
        const Vertex c{330, base - 50};
        mouse.Drag({{300, base - 35}, {320, base - 45}, {c.x, c.y}});
        QCOMPARE(m.nr, Integer(2));
        QCOMPARE(m.xyf(3), c);
        QCOMPARE(m.ramplength(2), std::hypot(c.x - b.x, c.y - b.y));
        ModelState solved = m;
        double phi = 0.0, ratio = 0.0;
        solved.SolveKink(phi, ratio, true);
        QCOMPARE(m.slipIncr(2), m.slipIncr(1) * ratio);
        QCOMPARE(m.slopeKink(1), double(m.neg) * std::tan(phi));

        // Third segment straight up from the tip: vertical sentinels, the angle running up (as the
        // stored vertical of a fault verging right), and the read-out says 90.
        const Vertex d{c.x, c.y - 40};
        mouse.Move(c.x, c.y);
        mouse.Press(c.x, c.y);
        mouse.DragTo(c.x + 5, c.y - 20);
        mouse.DragTo(d.x, d.y);
        QVERIFY2(w.TextField1->text().contains("90.0"), qPrintable(w.TextField1->text()));
        mouse.Release(d.x, d.y);
        QCOMPARE(m.nr, Integer(3));
        QCOMPARE(m.ramp(3), -kRightAngle);
        QCOMPARE(m.rampSlope(3), kVerticalSlope);

        // A double click on the tip finishes; the fault is kept for the next File > New.
        mouse.DoubleClick(d.x + 1, d.y);
        QVERIFY(!w.View().DrawingMBfault);
        QCOMPARE(m.nr, Integer(3));
        QCOMPARE(m.xyf(4), d);
        QTRY_VERIFY_WITH_TIMEOUT(!DrawingFault::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(SavedMBfault.nrOld, Integer(3));
        for (Integer i = 1; i <= 4; ++i)
            QCOMPARE(SavedMBfault.tempFvert(i), m.xyf(i));
        // The status line and the new model's record show the fault as drawn: its last segment
        // straight up, its tip where the drawing ended.
        QVERIFY2(w.TextField3->toolTip().startsWith("Ramp = 90.0;"), qPrintable(w.TextField3->toolTip()));
        QCOMPARE(records(), 1);
        const QString tipLine = RunLogReportLines(m).section(QChar(13), 0, 0);
        QVERIFY2(w.TextArea1->toPlainText().contains(tipLine), qPrintable(tipLine));
        QVERIFY(w.TextArea1->toPlainText().contains("Ramp angle = 90.0"));
        ModelState drawn = m;

        QVERIFY(Choose("ModelRun"));
        QTRY_VERIFY_WITH_TIMEOUT(!w.RunGoing(), kRunTimeoutMs);
        QVERIFY(std::abs(m.displ - m.Slip) < 1e-9);
        // The tip went on straight up.
        QVERIFY2(std::abs(m.xyf(4).x - d.x) < 1e-6, qPrintable(QString::number(m.xyf(4).x)));
        QVERIFY2(m.xyf(4).y < d.y - 1.0, qPrintable(QString::number(m.xyf(4).y)));

        // Yes leaves the model as the run left it: the fault comes back with the sheet's Okay.
        const ModelState ran = m;
        Seam().answers = {Answer::Yes};
        QVERIFY(Choose("FileNew"));
        QCOMPARE(Seam().questions.back(),
                 QString("Do you want to use the same multibend fault trace as last time?"));
        QVERIFY(m == ran);

        // Okay on it as a normal fault: every segment slips the other way, by the increments the same
        // trace drawn as a normal fault gets over the same beds, about the same kink lines.
        NewModel* sheet = NewModel::Existing();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->RadioButton2, Qt::LeftButton);
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QVERIFY(!NewModel::Existing());
        QVERIFY(m.Slip < 0.0);
        QCOMPARE(m.nr, Integer(3));
        for (Integer i = 1; i <= 4; ++i)
            QCOMPARE(m.xyf(i), drawn.xyf(i));
        for (Integer i = 1; i <= 3; ++i)
            QCOMPARE(m.slipIncr(i), -drawn.slipIncr(i));
        for (Integer i = 1; i <= 2; ++i)
            QCOMPARE(m.slopeKink(i), drawn.slopeKink(i));
    }

    void faultSegmentThatWouldSlipBackwardsIsRefusedAsItIsLaid() {
        // Under similar folding with a shear of -60 degrees the thrust's second stroke rises past the
        // shear direction: it is said and not laid, and the drawing goes on from the first segment's
        // end, so that the third stroke becomes segment 2.
        Window1& w = Window1::Instance();
        ModelState& m = GlobalModule;
        CanvasMouse mouse(w);
        m.parallel = false;
        m.Alpha = -60.0 / kDegPerRad;
        NewModelWithDrawnFault();
        QVERIFY(m.Slip > 0.0);
        DrawStroke(mouse, kThreeStrokes[0]);
        QCOMPARE(m.nr, Integer(1));
        const Vertex bend = m.xyf(2);
        QVERIFY(Seam().messages.isEmpty());

        DrawStroke(mouse, kThreeStrokes[1]);
        QCOMPARE(
            Seam().messages,
            QStringList({"The multibend fault cannot slip as a thrust fault: its segment 2 rises at least "
                         "as steeply as the shear direction of similar folding at -60, which rises 30 "
                         "degrees. The segment was not laid: draw it less steep than the shear direction, "
                         "or choose other folding in Windows > Inspector."}));
        QVERIFY(w.View().DrawingMBfault);
        QCOMPARE(m.nr, Integer(1));
        QCOMPARE(m.xyf(2), bend);
        // The canvas shows the first segment where it lies, and nothing of the refused stroke.
        const QImage canvas = w.Canvas1->grab().toImage();
        const auto darkNear = [&](double x, double y) {
            const QPoint c = (ModelPoint(x, y) + QPointF(w.View().dx, w.View().dy)).toPoint();
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j)
                    if (qGray(canvas.pixel(c + QPoint(i, j))) < 128)
                        return true;
            return false;
        };
        QVERIFY(darkNear(150, -15));
        QVERIFY(!darkNear(225, 17.5));

        DrawStroke(mouse, kThreeStrokes[2]);
        QCOMPARE(m.nr, Integer(2));
        QCOMPARE(m.xyf(2), bend);
        const QPointF end = ModelPoint(320, 42);
        QCOMPARE(m.xyf(3), (Vertex{end.x(), end.y()}));
        mouse.Click(end.x(), end.y());
        QVERIFY(!w.View().DrawingMBfault);
        QCOMPARE(Seam().messages.size(), 1);
        QCOMPARE(SavedMBfault.nrOld, Integer(2));
        for (Integer i = 1; i <= m.nr; ++i)
            QVERIFY2(m.slipIncr(i) > 0.0 && std::isfinite(m.slipIncr(i)),
                     qPrintable(QString("segment %1: %2").arg(i).arg(m.slipIncr(i))));
    }

    void sameFaultComesBackOnlyWithAnOkayThatIsTaken() {
        // The thrust drawn under parallel folding, reused as a normal fault and run; then, under
        // similar folding at -60 where the thrust cannot slip, File > New, Yes ends in a refused Okay
        // and Cancel, or in a plain Cancel: the model stays as the run left it, Continue refuses to
        // slip it under that folding and, back under parallel folding, goes on slipping the normal
        // fault from where it stands.
        Window1& w = Window1::Instance();
        ModelState& m = GlobalModule;
        CanvasMouse mouse(w);
        NewModelWithDrawnFault();
        DrawStrokesAndFinish(mouse);
        QCOMPARE(m.nr, Integer(3));
        Seam().answers = {Answer::Yes};
        QVERIFY(Choose("FileNew"));
        NewModel* sheet = NewModel::Existing();
        QVERIFY(sheet);
        sheet->TextField4->setText("60");
        QTest::mouseClick(sheet->RadioButton2, Qt::LeftButton);
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QVERIFY(!NewModel::Existing());
        QVERIFY(Choose("ModelRun"));
        WaitForRunEnd();
        QVERIFY(std::abs(m.displ * m.scale + 60.0) < 1e-9);

        m.parallel = false;
        m.Alpha = -60.0 / kDegPerRad;
        const ModelState ran = m;
        const QString log = w.TextArea1->toPlainText();
        for (const bool tryOkay : {true, false}) {
            Seam().messages.clear();
            Seam().answers = {Answer::Yes};
            QVERIFY(Choose("FileNew"));
            sheet = NewModel::Existing();
            QVERIFY(sheet);
            QVERIFY(m == ran);
            if (tryOkay) {
                QTest::mouseClick(sheet->RadioButton1, Qt::LeftButton);
                QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
                QCOMPARE(Seam().messages.size(), 1);
                QVERIFY2(Seam().messages[0].endsWith("Nothing was changed."), qPrintable(Seam().messages[0]));
                QCOMPARE(NewModel::Existing(), sheet);
                QVERIFY(m == ran);
            }
            QTest::mouseClick(sheet->PushButton2, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!NewModel::Existing(), ostrel::testing::kHangMs);
            QVERIFY(m == ran);
            QCOMPARE(w.TextArea1->toPlainText(), log);
        }

        // Under the folding set since, the second segment cannot slip: Continue does not start and
        // changes nothing. Back under parallel folding, Continue slips the normal fault on by its 60
        // from where the run left it.
        Seam().messages.clear();
        QVERIFY(Choose("ModelContinue"));
        QCOMPARE(Seam().messages.size(), 1);
        QVERIFY2(Seam().messages[0].startsWith("The run cannot start: segment 2 of the fault"),
                 qPrintable(Seam().messages[0]));
        QVERIFY(!w.RunGoing());
        QVERIFY(m == ran);
        m.parallel = true;
        QVERIFY(Choose("ModelContinue"));
        WaitForRunEnd();
        QVERIFY2(std::abs(m.displ * m.scale + 120.0) < 1e-9, qPrintable(QString::number(m.displ * m.scale)));
        const Vertex tip = m.xyf(m.nr + 1), tipBefore = ran.xyf(ran.nr + 1);
        QVERIFY2(std::hypot(tip.x - tipBefore.x, tip.y - tipBefore.y) > 1.0, "the tip went on");
        double moved = 0.0;
        for (Integer i = 1; i <= m.nbeds; ++i)
            for (Integer k = 1; k <= m.bed(i).nVert; ++k)
                moved = std::max(
                    moved, std::hypot(m.beds(i, k).x - ran.beds(i, k).x, m.beds(i, k).y - ran.beds(i, k).y));
        QVERIFY2(moved > 10.0, qPrintable(QString::number(moved)));
    }

    void faultDrawnUnderAScrollBarEndsWhereTheCanvasShowsIt() {
        // A stroke dragged to a point that the scroll bar along the canvas's right side covers ends on
        // the canvas shown, so that a click on the tip finishes the fault and leaves the plot where
        // it was, rather than landing on the scroll bar and scrolling it.
        Window1& w = Window1::Instance();
        ModelState& m = GlobalModule;
        CanvasMouse mouse(w);
        NewModelWithDrawnFault();
        DrawStroke(mouse, kThreeStrokes[0]);
        // Rising from the tip to the middle of the bar, a little above the tip's height.
        const double barX = (w.Canvas1->width() - w.ScrollBarY->width() / 2 - m.OriginX) * m.scale;
        const QLineF underTheBar(200, -4, barX, 20);
        const QPointF hidden = ModelPoint(underTheBar.x2(), underTheBar.y2());
        QCOMPARE(w.childAt(w.Canvas1->mapTo(&w, hidden.toPoint())), w.ScrollBarY);
        DrawStroke(mouse, underTheBar);
        QCOMPARE(m.nr, Integer(2));
        QCOMPARE(m.xyf(3).x, double(w.Canvas1->width() - w.ScrollBarY->width() - 1));

        const QPoint scroll(w.View().dx, w.View().dy);
        mouse.ClickOnWindow(m.xyf(3).x, m.xyf(3).y);
        QVERIFY(!w.View().DrawingMBfault);
        QCOMPARE(m.nr, Integer(2));
        QCOMPARE(QPoint(w.View().dx, w.View().dy), scroll);
        QVERIFY(Item("ModelRun")->isEnabled());
    }

    void faultClickNearTheTipFinishesOnlyWithinOnePixel_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("finishes");
        QTest::newRow("on the tip") << 0.0 << true;
        QTest::newRow("1 pixel off") << 1.0 << true;
        QTest::newRow("2 pixels off") << 2.0 << false;
    }
    void faultClickNearTheTipFinishesOnlyWithinOnePixel() {
        QFETCH(double, offset);
        QFETCH(bool, finishes);
        Window1& w = Window1::Instance();
        CanvasMouse mouse(w);
        NewModelWithDrawnFault();
        const double base = Deepest() + 40.0;
        mouse.Drag({{200, base}, {260, base - 30}});
        mouse.Click(260 + offset, base - 30);
        QCOMPARE(w.View().DrawingMBfault, !finishes);
        QCOMPARE(GlobalModule.nr, Integer(finishes ? 1 : 2));
    }

    void bedDigitizedWithAGapEndsOnADoubleClick() {
        Window1& w = Window1::Instance();
        CanvasMouse mouse(w);
        const Integer before = GlobalModule.nDbeds;
        QVERIFY(DigitizeDrawDigitizedBed_Action());
        QCOMPARE(GlobalModule.nDbeds, before + 1);
        QVERIFY(w.View().DrawingBedWithMouse);
        QVERIFY(DrawingBed::Existing() && DrawingBed::Existing()->isVisible());
        QVERIFY(Item("PlotDigitizedBeds")->isChecked());

        mouse.Click(100, 100); // vertices 1 and 2
        mouse.Drag({{150, 110}, {180, 120}, {200, 120}});
        QCOMPARE(w.View().nTempVert, Integer(3));
        QCOMPARE(w.View().tempVert(3), (Vertex{200, 120}));
        QVERIFY(GlobalModule.dBed(GlobalModule.nDbeds).nVert > 3);
        mouse.modifiers = Qt::AltModifier;
        mouse.Click(300, 100);
        mouse.modifiers = Qt::NoModifier;
        QCOMPARE(w.View().ngap, Integer(1));
        QCOMPARE(w.View().gapIndex(1), Integer(4));
        mouse.DoubleClick(400, 140);
        QVERIFY(!w.View().DrawingBedWithMouse);
        QTRY_VERIFY_WITH_TIMEOUT(!DrawingBed::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(w.View().nTempVert, Integer(5));
        QCOMPARE(w.View().tempVert(5), (Vertex{400, 140}));

        // No point of the bed lies between the vertex before the gap and the one after it.
        const Integer n = GlobalModule.dBed(GlobalModule.nDbeds).nVert;
        QVERIFY(n > 3);
        for (Integer k = 1; k <= n; ++k) {
            const double x = GlobalModule.defBeds(GlobalModule.nDbeds, k).x;
            QVERIFY2(!(x > 200.0 && x < 300.0), qPrintable(QString::number(x)));
        }
        QCOMPARE(GlobalModule.defBeds(GlobalModule.nDbeds, n), (Vertex{400, 140}));
    }

    void bedTraceEndsWhenItsBufferIsFull() {
        Window1& w = Window1::Instance();
        CanvasMouse mouse(w);
        QVERIFY(DigitizeDrawDigitizedBed_Action());
        int x = 10;
        while (w.View().DrawingBedWithMouse && x < 2000) {
            mouse.Click(x, 100 + (x / 10) % 2 * 10);
            x += 10;
        }
        QVERIFY(!w.View().DrawingBedWithMouse);
        QCOMPARE(w.View().nTempVert, w.View().tempVert.ub());
    }
    void digitizeCommandsAnswerYesAndNo() {
        Window1& w = Window1::Instance();
        ModelState& m = GlobalModule;
        Seam().answers = {Answer::No};
        QVERIFY(Choose("DigitizeClearAdHocBeds"));
        QCOMPARE(Seam().messages.back(), kNoDigitizedBeds);
        QVERIFY(Seam().questions.isEmpty());

        Seam().answers = {Answer::No};
        QVERIFY(Choose("DigitizeForwardDigitize"));
        QCOMPARE(m.nDbeds, m.nbeds);
        QCOMPARE(m.defBeds(2, 3), m.beds(2, 3));
        Seam().answers = {Answer::Yes};
        QVERIFY(Choose("DigitizeForwardDigitize"));
        QCOMPARE(m.nDbeds, m.nbeds + m.nfaults + 1);
        QCOMPARE(m.dBed(m.nDbeds).nVert, kOldFaultPoints);

        const ModelState before = m;
        Seam().answers = {Answer::Cancel};
        QVERIFY(Choose("DigitizeDigitizeForward"));
        QCOMPARE(m.nbeds, before.nbeds);
        Seam().answers = {Answer::Yes};
        QVERIFY(Choose("DigitizeDigitizeForward"));
        QCOMPARE(m.nbeds, before.nbeds + before.nDbeds);
        QCOMPARE(m.nbedsStart, before.nbeds);
        QCOMPARE(m.beds(before.nbeds + 1, 3), m.defBeds(1, 3));

        Seam().answers = {Answer::No};
        QVERIFY(Choose("DigitizeDigitizeForward"));
        QCOMPARE(m.nbeds, before.nDbeds);
        QCOMPARE(m.nbedsStart, m.nbeds);
        QCOMPARE(m.nbedsOld, m.nbeds);
        QCOMPARE(m.nfaults, Integer(-1));
        QCOMPARE(Seam().messages.back(), kDefineNewFault);
        // Start New Fault comes as a window of its own here, not as a sheet of the main window.
        QVERIFY(AddNewFault::Existing());
        QCOMPARE(AddNewFault::Existing()->windowType(), Qt::Window);
        QCOMPARE(AddNewFault::Existing()->windowModality(), Qt::NonModal);
        CloseModelSheets();

        Seam().answers = {Answer::No, Answer::Yes};
        QVERIFY(Choose("DigitizeClearAdHocBeds"));
        QVERIFY(m.nDbeds != 0);
        QVERIFY(Choose("DigitizeClearAdHocBeds"));
        QCOMPARE(m.nDbeds, Integer(0));
        QVERIFY(!m.dbeds);
        QVERIFY(!Item("PlotDigitizedBeds")->isChecked());
        (void)w;
    }

    void adHocStoreLimitRefusesWithoutChange() {
        ModelState& m = GlobalModule;
        m.nDbeds = m.dBed.ub();
        m.dbeds = true;
        QVERIFY(DigitizeDrawDigitizedBed_Action());
        QCOMPARE(Seam().messages.back(), kAdHocStoreFull);
        QCOMPARE(m.nDbeds, m.dBed.ub());
        QVERIFY(!Window1::Instance().View().DrawingBedWithMouse);
    }

    void rotateNinetyDegreesAboutTheTipAndAboutAClick() {
        Window1& w = Window1::Instance();
        ModelState& m = GlobalModule;
        const Vertex tip = m.xyf(m.nr + 1);
        m.beds(1, 1) = {tip.x + 100, tip.y};
        QVERIFY(Choose("ModelRotateModel"));
        RotateModelDialog* sheet = RotateModelDialog::Existing();
        QVERIFY(sheet && sheet->RadioButton1->isChecked());
        sheet->TextField1->setText("90");
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!RotateModelDialog::Existing(), ostrel::testing::kHangMs);
        QVERIFY(std::abs(m.beds(1, 1).x - tip.x) < 1e-9);
        QVERIFY(std::abs(m.beds(1, 1).y - (tip.y + 100)) < 1e-9);

        const Vertex centre{300, 200};
        m.beds(1, 1) = {centre.x + 50, centre.y};
        QVERIFY(Choose("ModelRotateModel"));
        sheet = RotateModelDialog::Existing();
        sheet->TextField1->setText("-90");
        sheet->RadioButton2->setChecked(true);
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QVERIFY(sheet->Label3->isVisible());
        CanvasMouse mouse(w);
        mouse.Press(centre.x, centre.y);
        mouse.Release(centre.x, centre.y);
        QTRY_VERIFY_WITH_TIMEOUT(!RotateModelDialog::Existing(), ostrel::testing::kHangMs);
        QVERIFY2(std::abs(m.beds(1, 1).x - centre.x) < 1e-9, qPrintable(QString::number(m.beds(1, 1).x)));
        QVERIFY(std::abs(m.beds(1, 1).y - (centre.y - 50)) < 1e-9);
    }

    void rotateKeepsItsButtonsAtTheBottomCornersWhenResized() {
        QVERIFY(Choose("ModelRotateModel"));
        RotateModelDialog* sheet = RotateModelDialog::Existing();
        QVERIFY(sheet);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->isVisible(), ostrel::testing::kHangMs);
        const auto fromBottomRight = [&](QWidget* b) {
            return QPoint(sheet->width() - b->geometry().right(), sheet->height() - b->geometry().bottom());
        };
        const QPoint okay = fromBottomRight(sheet->PushButton1);
        const QPoint cancelLeft(sheet->PushButton2->x(),
                                sheet->height() - sheet->PushButton2->geometry().bottom());
        const QPoint angleField = sheet->TextField1->pos();
        // Larger, then smaller again; never smaller than the form, where the buttons would cover the
        // radio buttons.
        const QSize form = sheet->size();
        for (const QSize size : {QSize(420, 300), QSize(330, 230), QSize(250, 190)}) {
            sheet->resize(size);
            QTRY_COMPARE_WITH_TIMEOUT(sheet->size(), size.expandedTo(form), ostrel::testing::kHangMs);
            QCOMPARE(fromBottomRight(sheet->PushButton1), okay);
            QCOMPARE(
                QPoint(sheet->PushButton2->x(), sheet->height() - sheet->PushButton2->geometry().bottom()),
                cancelLeft);
            QCOMPARE(sheet->TextField1->pos(), angleField); // the rest stays at the top left
        }
        sheet->PushButton2_Action();
        QTRY_VERIFY_WITH_TIMEOUT(!RotateModelDialog::Existing(), ostrel::testing::kHangMs);
    }
};

QTEST_MAIN(MouseDrawingTest)
#include "MouseDrawingTest.moc"
