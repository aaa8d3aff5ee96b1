// The model sheets driven as a user drives them: File > New, Model > Modify, Add Beds and Start New
// Fault through their controls, then a run of the model they leave.

#include "Watchdog.h"
#include "ui/shell/ShellFixture.h"

#include "session/ModelDialogs.h"
#include "session/RunLog.h"
#include "ui/editing/CanvasMouse.h"
#include "ui/main/DrawingFault.h"
#include "ui/main/ListBox.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/model_dialogs/AddBedsW.h"
#include "ui/model_dialogs/AddNewFault.h"
#include "ui/model_dialogs/BedList.h"
#include "ui/model_dialogs/ModifyModel.h"
#include "ui/model_dialogs/NewModel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <bit>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// The open cell editor of a bed list.
QLineEdit* Editor(BedList* list) {
    for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Types into the cell being edited, then presses a key in it.
void TypeInCell(BedList* list, const QString& text, Qt::Key key,
                Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QLineEdit* editor = Editor(list);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key, mods);
}

void LoseFocus(QWidget* field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

void RunToEnd() {
    QVERIFY(Choose("ModelRun"));
    WaitForRunEnd();
}

// The bits of a value, which a fuzzy compare would not tell apart.
quint64 Bits(double value) {
    return std::bit_cast<quint64>(value);
}

int LogCount(const QString& title) {
    return static_cast<int>(Window1::Instance().TextArea1->toPlainText().count(title));
}

// The last line of the run log: the second report line of the last record.
QString LastLogLine() {
    return Window1::Instance().TextArea1->toPlainText().trimmed().split(QLatin1Char('\n')).last();
}

} // namespace

class ModelSheetsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartProgram(); }
    void init() { ResetModel(); }

    void newModelOkayBuildsTheModelThatRuns_data() {
        QTest::addColumn<QString>("ramp");
        QTest::addColumn<bool>("normal");
        QTest::addColumn<bool>("rampUp");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("beds");
        QTest::addColumn<int>("segments");
        QTest::newRow("thrust at scale 2") << "45" << false << false << 2.0 << 5 << 1;
        QTest::newRow("normal at scale 2") << "45" << true << false << 2.0 << 5 << 1;
        QTest::newRow("ramp-up, 22 beds") << "30" << false << true << 1.0 << 22 << 2;
    }
    void newModelOkayBuildsTheModelThatRuns() {
        QFETCH(QString, ramp);
        QFETCH(bool, normal);
        QFETCH(bool, rampUp);
        QFETCH(double, scale);
        QFETCH(int, beds);
        QFETCH(int, segments);
        GlobalModule.scale = scale;
        const int started = LogCount("Start of Run");
        QVERIFY(Choose("FileNew"));
        NewModel* sheet = NewModel::Existing();
        QVERIFY(sheet);
        QCOMPARE(LogCount("Start of Run"), started); // written by Okay, from the model it built
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->TextField1->text(), QString("30"));
        QCOMPARE(sheet->TextField4->text(), QString::number(100 * scale));
        QCOMPARE(sheet->Listbox1->ListCount(), 5);

        sheet->TextField1->setText(ramp);
        sheet->TextField2->setText("80");
        sheet->TextField3->setText("2");
        sheet->TextField4->setText("100");
        if (normal) {
            QTest::mouseClick(sheet->RadioButton2, Qt::LeftButton);
            QCOMPARE(sheet->TextField3->text(), QString("-2"));
            QCOMPARE(sheet->TextField4->text(), QString("-100"));
        }
        sheet->CheckBox1->setChecked(rampUp);

        // Rows beyond the five: "Add bed", then Return in each new row adds the next one.
        if (beds > 5) {
            QTest::mouseClick(sheet->PushButton3, Qt::LeftButton);
            for (int r = 5; r < beds; ++r) {
                TypeInCell(sheet->Listbox1, QString::number(30 * r), Qt::Key_Tab);
                TypeInCell(sheet->Listbox1, "0", r + 1 < beds ? Qt::Key_Return : Qt::Key_Tab);
            }
            QCOMPARE(sheet->Listbox1->ListCount(), beds);
            QCOMPARE(sheet->Listbox1->item(beds - 1, 0)->text(), QString::number(beds));
        }
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QVERIFY(!NewModel::Existing());
        QCOMPARE(LogCount("Start of Run"), started + 1);
        QVERIFY2(LastLogLine().endsWith(QString("# of beds = %1").arg(beds)), qPrintable(LastLogLine()));

        const double sense = normal ? -1.0 : 1.0;
        QCOMPARE(GlobalModule.PS_ratio, 2.0 * sense);
        QCOMPARE(GlobalModule.Slip, 100.0 * sense / scale);
        QCOMPARE(GlobalModule.nr, Integer(segments));
        QCOMPARE(GlobalModule.nbeds, Integer(beds));
        QCOMPARE(GlobalModule.bed(beds).top, 30.0 * (beds - 1));
        QVERIFY(qAbs(GlobalModule.gamma - 40.0 / kDegPerRad) < 1e-12);
        QCOMPARE(Window1::Instance().ListboxBeds->ListCount(), beds);

        RunToEnd();
        QVERIFY(qAbs(GlobalModule.displ - GlobalModule.Slip) < 1e-9);
        const Vertex tip = GlobalModule.xyf(GlobalModule.nr + 1);
        QVERIFY(tip.y < GlobalModule.y_old); // the tip propagated up the ramp
    }

    void aSenseFieldOfASheetThatNoLongerShowsRunsNoRule() {
        // A sheet closed with the focus in its P/S field is destroyed later; the field loses the
        // focus only in its own destructor, when controls the rule writes may have gone (a random
        // run of the program ended there). A sheet that no longer shows has nothing to tidy.
        for (const char* item : {"FileNew", "ModelStartNewFault"}) {
            QVERIFY(Choose(item));
            QDialog* sheet = NewModel::Existing();
            QLineEdit* ps = NewModel::Existing() ? NewModel::Existing()->TextField3 : nullptr;
            QRadioButton* normal = NewModel::Existing() ? NewModel::Existing()->RadioButton2 : nullptr;
            if (!sheet) {
                sheet = AddNewFault::Existing();
                ps = AddNewFault::Existing()->TextField3;
                normal = AddNewFault::Existing()->RadioButton2;
            }
            QVERIFY(sheet && ps && normal);
            ps->setText("-1.5");
            sheet->hide();
            LoseFocus(ps);
            QVERIFY(!normal->isChecked());
            sheet->show();
            LoseFocus(ps);
            QVERIFY(normal->isChecked());
            delete sheet;
        }
    }

    void senseFieldsAndBedKeysThroughTheControls() {
        QVERIFY(Choose("FileNew"));
        NewModel* sheet = NewModel::Existing();
        QVERIFY(sheet);
        sheet->TextField3->setText("-1.5");
        LoseFocus(sheet->TextField3);
        QVERIFY(sheet->RadioButton2->isChecked());
        QCOMPARE(sheet->TextField4->text(), QString("-100"));
        sheet->TextField4->setText("");
        LoseFocus(sheet->TextField4);
        QVERIFY(sheet->RadioButton1->isChecked());
        QCOMPARE(sheet->TextField3->text(), QString("1.5"));
        QTest::mouseClick(sheet->RadioButton2, Qt::LeftButton);
        QCOMPARE(sheet->TextField3->text(), QString("-1.5"));
        QTest::mouseClick(sheet->RadioButton1, Qt::LeftButton);
        QCOMPARE(sheet->TextField3->text(), QString("1.5"));

        BedList* list = sheet->Listbox1;
        list->EditCell(1, 2);
        TypeInCell(list, "7", Qt::Key_Tab); // Dip of row 2 to Top of row 3
        QCOMPARE(list->item(1, 2)->text(), QString("7"));
        QCOMPARE(list->editRow, 2);
        QCOMPARE(list->editColumn, 1);
        TypeInCell(list, "99", Qt::Key_Tab, Qt::ShiftModifier); // back to Dip of row 2
        QCOMPARE(list->item(2, 1)->text(), QString("99"));
        QCOMPARE(list->editRow, 1);
        QCOMPARE(list->editColumn, 2);
        TypeInCell(list, "3", Qt::Key_Return);
        QCOMPARE(list->ListCount(), 6);
        QCOMPARE(list->editRow, 5);
        QCOMPARE(list->item(5, 0)->checkState(), Qt::Checked);

        // Rows 2 to 4 deleted: the former rows 1, 5 and 6 remain, numbered from 1.
        list->EndEditing();
        list->clearSelection();
        for (int r : {1, 2, 3})
            list->selectionModel()->select(list->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(sheet->PushButton4, Qt::LeftButton);
        QCOMPARE(list->ListCount(), 3);
        QCOMPARE(list->item(1, 1)->text(), QString("120"));
        QCOMPARE(list->item(2, 0)->text(), QString("3"));

        const Integer beds = GlobalModule.nbeds;
        const int started = LogCount("Start of Run");
        QTest::mouseClick(sheet->PushButton2, Qt::LeftButton);
        QVERIFY(!NewModel::Existing());
        QCOMPARE(GlobalModule.nbeds, beds);

        // Cancelled, with the button or with Escape, the sheet leaves no record in the run log.
        QVERIFY(Choose("FileNew"));
        QTest::keyClick(NewModel::Existing()->TextField1, Qt::Key_Escape);
        QVERIFY(!NewModel::Existing());
        QCOMPARE(LogCount("Start of Run"), started);
    }

    void aDecimalCommaIsRefusedByTheFieldsNameAndChangesNothing() {
        // File > New, P/S "1,5" from a decimal-comma keyboard: leaving the field picks no sense, and
        // Okay names the field instead of building a model of P/S 1.
        QVERIFY(Choose("FileNew"));
        NewModel* sheet = NewModel::Existing();
        const double ps = GlobalModule.PS_ratio;
        const QString slip = sheet->TextField4->text();
        sheet->TextField3->setText("-1,5");
        LoseFocus(sheet->TextField3);
        QVERIFY(sheet->RadioButton1->isChecked());
        QCOMPARE(sheet->TextField4->text(), slip);
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QCOMPARE(Seam().messages, QStringList{"\"Propagation/Slip\" must be a number from -1000000000 to "
                                              "1000000000. Nothing was changed."});
        QVERIFY(NewModel::Existing());
        QCOMPARE(GlobalModule.PS_ratio, ps);
        sheet->TextField3->setText(" 1.5 ");
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QVERIFY(!NewModel::Existing());
        QCOMPARE(GlobalModule.PS_ratio, 1.5);
    }

    void blankBedRowsAddNoBed() {
        // File > New, "Add bed", the new row left empty, Okay: still five beds.
        QVERIFY(Choose("FileNew"));
        NewModel* sheet = NewModel::Existing();
        QTest::mouseClick(sheet->PushButton3, Qt::LeftButton);
        QCOMPARE(sheet->Listbox1->ListCount(), 6);
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QVERIFY(!NewModel::Existing());
        QCOMPARE(GlobalModule.nbeds, Integer(5));
        QCOMPARE(Window1::Instance().ListboxBeds->ListCount(), 5);
        QCOMPARE(GlobalModule.bed(1).top, 0.0);
        QCOMPARE(GlobalModule.beds(1, 1).y, double(GlobalModule.OriginY)); // bed 1 is the only one at 0

        // Add Beds confirmed with its new row untouched adds nothing.
        QVERIFY(Choose("ModelAddBeds"));
        QTest::mouseClick(AddBedsW::Existing()->PushButton3, Qt::LeftButton);
        QVERIFY(!AddBedsW::Existing());
        QCOMPARE(GlobalModule.nbeds, Integer(5));
        QCOMPARE(Window1::Instance().ListboxBeds->ListCount(), 5);
    }

    void modifyBendsTheFaultAtItsTipAndWarnsOfAnImpossibleBend() {
        RunToEnd();
        const Vertex tip = GlobalModule.xyf(2);
        const int logged = LogCount("Modify Model");

        // Untouched: the total slip and its sense stay.
        QVERIFY(Choose("ModelModify"));
        QVERIFY(ModifyModel::Existing());
        QCOMPARE(ModifyModel::Existing()->TextField3->text(), QString("100"));
        QTest::mouseClick(ModifyModel::Existing()->PushButton1, Qt::LeftButton);
        QCOMPARE(GlobalModule.nr, Integer(1));
        QCOMPARE(GlobalModule.Slip, 100.0);
        QCOMPARE(GlobalModule.slipIncr(1), 2.0);

        QVERIFY(Choose("ModelModify"));
        ModifyModel::Existing()->TextField1->setText("130");
        QTest::mouseClick(ModifyModel::Existing()->PushButton1, Qt::LeftButton);
        QCOMPARE(GlobalModule.nr, Integer(2));
        QCOMPARE(GlobalModule.xyf(2), tip);
        QCOMPARE(GlobalModule.xyf(3), tip);
        QCOMPARE(Seam().messages.size(), 1);
        QVERIFY(Seam().messages[0].startsWith("Warning: Ramp entered is impossible"));
        QCOMPARE(LogCount("Modify Model"), logged + 2);

        // Edit > Undo, as the warning says, goes back to the model before that OK, once.
        const ModelState bent = GlobalModule;
        Item("EditUndo")->trigger();
        QCOMPARE(GlobalModule.nr, Integer(1));
        QCOMPARE(GlobalModule.xyf(2), tip);
        QCOMPARE(Window1::Instance().TextField3->text(), RunStatusLine(GlobalModule));
        QVERIFY(!(GlobalModule == bent));
        const ModelState undone = GlobalModule;
        Item("EditUndo")->trigger();
        QVERIFY(GlobalModule == undone);
        // After a run from the bent fault there is nothing to go back to.
        QVERIFY(Choose("ModelModify"));
        ModifyModel::Existing()->TextField1->setText("130");
        QTest::mouseClick(ModifyModel::Existing()->PushButton1, Qt::LeftButton);
        QCOMPARE(GlobalModule.nr, Integer(2));
        QVERIFY(Choose("ModelContinue"));
        QTRY_VERIFY_WITH_TIMEOUT(!Window1::Instance().RunGoing(), kRunTimeoutMs);
        const ModelState ran = GlobalModule;
        Item("EditUndo")->trigger();
        QVERIFY(GlobalModule == ran);
        Seam().messages.clear();

        // A 20 degree bend from the 30 degree ramp, then Continue: the tip climbs the new segment.
        ResetModel();
        RunToEnd();
        QVERIFY(Choose("ModelModify"));
        ModifyModel::Existing()->TextField1->setText("20");
        QTest::mouseClick(ModifyModel::Existing()->PushButton1, Qt::LeftButton);
        QVERIFY(Seam().messages.isEmpty());
        QCOMPARE(GlobalModule.nr, Integer(2));
        QVERIFY(Choose("ModelContinue"));
        QTRY_VERIFY_WITH_TIMEOUT(!Window1::Instance().RunGoing(), kRunTimeoutMs);
        QVERIFY(qAbs(GlobalModule.displ - 200.0) < 1e-9);
        QVERIFY(GlobalModule.ramplength(2) > 0.0);
    }

    void aRunStoppedShortGoesOnOrTurnsBackAfterModify() {
        RunStoppedByAPress();
        if (QTest::currentTestFailed())
            return;
        const double stoppedAt = GlobalModule.displ;

        // A total above the slip applied so far goes on to it; Continue then goes on by the model's
        // slip.
        QVERIFY(Choose("ModelModify"));
        QCOMPARE(ModifyModel::Existing()->TextField3->text(), QString::number(stoppedAt));
        ModifyModel::Existing()->TextField3->setText(QString::number(stoppedAt + 20.0));
        QTest::mouseClick(ModifyModel::Existing()->PushButton1, Qt::LeftButton);
        RunToEnd();
        QCOMPARE(GlobalModule.displ, stoppedAt + 20.0);
        QVERIFY(Choose("ModelContinue"));
        WaitForRunEnd();
        QCOMPARE(GlobalModule.displ, stoppedAt + 120.0);

        // One below it turns back to it; Continue turns back as far again.
        QVERIFY(Choose("ModelModify"));
        ModifyModel::Existing()->TextField3->setText(QString::number(stoppedAt + 90.0));
        QTest::mouseClick(ModifyModel::Existing()->PushButton1, Qt::LeftButton);
        RunToEnd();
        QCOMPARE(GlobalModule.displ, stoppedAt + 90.0);
        QVERIFY(Choose("ModelContinue"));
        WaitForRunEnd();
        QCOMPARE(GlobalModule.displ, stoppedAt + 60.0);

        // Increments of 0.1 stopped a hair above 49.1, and that slip typed as the total: within the
        // round-off the run left in it, the slip neither turns nor changes what Continue adds.
        ResetModel();
        GlobalModule.slipIncr(1) = 0.1;
        ForwardRun& run = Window1::Instance().forwardRun;
        run.Start();
        for (int i = 0; i < 491; ++i)
            QVERIFY(run.Step());
        QVERIFY(GlobalModule.displ > 49.1);
        QVERIFY(Choose("ModelModify"));
        QCOMPARE(ModifyModel::Existing()->TextField3->text(), QString("49.1"));
        ModifyModel::Existing()->TextField3->setText("49.10");
        QTest::mouseClick(ModifyModel::Existing()->PushButton1, Qt::LeftButton);
        QVERIFY(!ModifyModel::Existing());
        QCOMPARE(GlobalModule.slipIncr(1), 0.1);
        QCOMPARE(GlobalModule.firstSlip, 100.0);
    }

    void okayWithoutEditsKeepsTheValuesTheFieldsShowRounded() {
        // New Model, with the first bed row deleted: the rows below keep the values behind them.
        GlobalModule.PS_ratio = 1.23456789;
        GlobalModule.gamma = 60.00000004 / 114.5915590262;
        GlobalModule.x_old = GlobalModule.OriginX + 300.0000004;
        GlobalModule.bed(3).top = 100.0000004;
        GlobalModule.bed(3).dip = -10.00000004 / kDegPerRad;
        const ModelState before = GlobalModule;
        QVERIFY(Choose("FileNew"));
        NewModel* sheet = NewModel::Existing();
        QVERIFY(sheet);
        sheet->Listbox1->selectRow(0);
        QTest::mouseClick(sheet->PushButton4, Qt::LeftButton);
        QCOMPARE(sheet->Listbox1->ListCount(), 4);
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QVERIFY(!NewModel::Existing());
        QCOMPARE(Bits(GlobalModule.PS_ratio), Bits(before.PS_ratio));
        QCOMPARE(Bits(GlobalModule.gamma), Bits(before.gamma));
        QCOMPARE(Bits(GlobalModule.x_old), Bits(before.x_old));
        QCOMPARE(Bits(GlobalModule.bed(2).top), Bits(before.bed(3).top));
        QCOMPARE(Bits(GlobalModule.bed(2).dip), Bits(before.bed(3).dip));

        GlobalModule.PS_ratio = 1e-9;
        QVERIFY(Choose("ModelModify"));
        QTest::mouseClick(ModifyModel::Existing()->PushButton1, Qt::LeftButton);
        QCOMPARE(Bits(GlobalModule.PS_ratio), Bits(1e-9));

        GlobalModule.Slip = 100.0000004;
        QVERIFY(Choose("ModelStartNewFault"));
        QTest::mouseClick(AddNewFault::Existing()->PushButton3, Qt::LeftButton);
        QVERIFY(!AddNewFault::Existing());
        QCOMPARE(Bits(GlobalModule.Slip), Bits(100.0000004));
        QCOMPARE(Bits(GlobalModule.PS_ratio), Bits(1e-9));
        QCOMPARE(Bits(GlobalModule.gamma), Bits(before.gamma));
    }

    void addBedsLaysGrowthStrataThatTheNextRunFolds() {
        RunToEnd();
        QVERIFY(Choose("ModelAddBeds"));
        AddBedsW* sheet = AddBedsW::Existing();
        QVERIFY(sheet);
        BedList* list = sheet->Listbox1;
        QCOMPARE(list->ListCount(), 6);
        QCOMPARE(list->editRow, 5);
        QVERIFY(!(list->item(2, 1)->flags() & Qt::ItemIsEditable));
        TypeInCell(list, "150", Qt::Key_Return);
        TypeInCell(list, "170", Qt::Key_Tab);
        TypeInCell(list, "0", Qt::Key_Tab);

        // Existing beds cannot be deleted.
        list->EndEditing();
        list->selectRow(1);
        QTest::mouseClick(sheet->PushButton2, Qt::LeftButton);
        QCOMPARE(list->ListCount(), 7);

        QTest::mouseClick(sheet->PushButton3, Qt::LeftButton);
        QVERIFY(!AddBedsW::Existing());
        QCOMPARE(GlobalModule.nbeds, Integer(7));
        QCOMPARE(GlobalModule.nbedsStart, Integer(5));
        QCOMPARE(GlobalModule.bed(6).color, DefaultsModule.GrowthStrataColor);
        QCOMPARE(GlobalModule.bed(7).weight, DefaultsModule.GrowthStrataWeight);
        QVERIFY(GlobalModule.nSurfVert > 0);
        QCOMPARE(Window1::Instance().ListboxBeds->ListCount(), 7);
        const double flat = GlobalModule.OriginY - 150.0;
        QCOMPARE(GlobalModule.beds(6, 2).y, flat);

        QVERIFY(Choose("ModelContinue"));
        QTRY_VERIFY_WITH_TIMEOUT(!Window1::Instance().RunGoing(), kRunTimeoutMs);
        double highest = flat;
        for (Integer k = 1; k <= GlobalModule.bed(6).nVert; ++k)
            highest = std::min(highest, GlobalModule.beds(6, k).y);
        QVERIFY(highest < flat - 1.0); // the growth stratum is folded

        // Cancel adds nothing and leaves the former count alone.
        const Integer old = GlobalModule.nbedsOld;
        QVERIFY(Choose("ModelAddBeds"));
        QTest::mouseClick(AddBedsW::Existing()->PushButton4, Qt::LeftButton);
        QCOMPARE(GlobalModule.nbeds, Integer(7));
        QCOMPARE(GlobalModule.nbedsOld, old);
    }

    void adHocForwardAddsNoBedPastTheMostAModelHolds() {
        ModelState& m = GlobalModule;
        m.nDbeds = 2;
        for (Integer i = 1; i <= m.nDbeds; ++i) {
            m.dBed(i).nVert = 2;
            m.defBeds(i, 1) = {100.0, 300.0 + static_cast<double>(i)};
            m.defBeds(i, 2) = {600.0, 300.0 + static_cast<double>(i)};
        }
        m.dbeds = true;
        // One bed too many: refused, nothing changed.
        m.GrowBedArrays(kLargestModelBeds, m.beds.ub2());
        m.nbeds = kLargestModelBeds - 1;
        Seam().answers = {Answer::Yes};
        QVERIFY(Choose("DigitizeDigitizeForward"));
        QCOMPARE(Seam().messages, QStringList{kModelBedsRefusal});
        QCOMPARE(m.nbeds, kLargestModelBeds - 1);
        // As many as it holds: added.
        m.nbeds = kLargestModelBeds - 2;
        Seam().messages.clear();
        Seam().answers = {Answer::Yes};
        QVERIFY(Choose("DigitizeDigitizeForward"));
        QVERIFY(Seam().messages.isEmpty());
        QCOMPARE(m.nbeds, kLargestModelBeds);
        QCOMPARE(m.beds(kLargestModelBeds, 2), m.defBeds(2, 2));
    }

    void startNewFaultKeepsTheOldFaultAndStartsTheNewOne() {
        Window1& window = Window1::Instance();
        RunToEnd();
        Array1<Vertex> trace(kOldFaultPoints);
        GlobalModule.DigFaultTrace(trace);
        const int logged = LogCount("Add New Fault");

        QVERIFY(Choose("ModelStartNewFault"));
        AddNewFault* dialog = AddNewFault::Existing();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Start New Fault"));
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        dialog->TextField5->setText("500");
        dialog->TextField6->setText("0");
        QTest::mouseClick(dialog->PushButton3, Qt::LeftButton);
        QVERIFY(!AddNewFault::Existing());
        QCOMPARE(GlobalModule.nfaults, Integer(1));
        for (Integer k : {Integer(1), Integer(250), kOldFaultPoints})
            QCOMPARE(GlobalModule.oldFaults(1, k), trace(k));
        QCOMPARE(GlobalModule.displ, 0.0);
        QCOMPARE(LogCount("Add New Fault"), logged + 1);
        RunToEnd();
        QVERIFY(qAbs(GlobalModule.displ - 100.0) < 1e-9);

        // A model waiting for its fault: Cancel and Escape are refused, and OK keeps no trace.
        GlobalModule.nfaults = -1;
        dialog = &AddNewFault::ShowAsWindow();
        QVERIFY(!dialog->isModal());
        QTest::mouseClick(dialog->PushButton4, Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->close());
        QCOMPARE(Seam().messages, QStringList(3, kNewFaultRequired));
        QVERIFY(AddNewFault::Existing() == dialog && dialog->isVisible());
        dialog->CheckBox2->setChecked(true);
        window.MenuItem("PlotFault")->setChecked(false);
        SetPlotSwitch(&PlotSwitches::PlotFault, false);
        QTest::mouseClick(dialog->PushButton3, Qt::LeftButton);
        QVERIFY(!AddNewFault::Existing());
        QCOMPARE(GlobalModule.nfaults, Integer(0));
        QCOMPARE(GlobalModule.nr, Integer(0));
        QVERIFY(window.View().DrawingMBfault);
        QVERIFY(DrawingFault::Existing() && DrawingFault::Existing()->isVisible());
        QVERIFY(window.View().switches.PlotFault && window.MenuItem("PlotFault")->isChecked());
        QVERIFY(window.View().switches.PlotTrishearZone);
    }

    void startNewFaultGivesBothValuesTheSenseSelected() {
        // A normal model: Start New Fault opens with "normal", -1.5 and -50.
        QVERIFY(Choose("FileNew"));
        NewModel* sheet = NewModel::Existing();
        sheet->TextField3->setText("-1.5");
        sheet->TextField4->setText("-50");
        QTest::mouseClick(sheet->RadioButton2, Qt::LeftButton);
        QTest::mouseClick(sheet->PushButton1, Qt::LeftButton);
        QVERIFY(!NewModel::Existing());
        RunToEnd();
        QVERIFY(Choose("ModelStartNewFault"));
        AddNewFault* dialog = AddNewFault::Existing();
        QVERIFY(dialog);
        QVERIFY(dialog->RadioButton2->isChecked());
        QCOMPARE(dialog->TextField3->text(), QString("-1.5"));
        QCOMPARE(dialog->TextField4->text(), QString("-50"));

        // The slip typed over as 50 and the entry ended with Return, which reaches Okay with the focus
        // still in the field: "normal" gives both values its sign.
        dialog->TextField5->setText("400");
        dialog->TextField6->setText("50");
        dialog->TextField4->setFocus();
        dialog->TextField4->selectAll();
        QTest::keyClicks(dialog->TextField4, "50");
        QTest::keyClick(dialog->TextField4, Qt::Key_Return);
        QVERIFY(!AddNewFault::Existing());
        QCOMPARE(GlobalModule.PS_ratio, -1.5);
        QCOMPARE(GlobalModule.Slip, -50.0);
        QVERIFY(GlobalModule.slipIncr(1) < 0.0);

        // "thrust" selected without a click (as the accessibility bus toggles it): the fields keep
        // their signs on the form, and Okay gives both the thrust's.
        QVERIFY(Choose("ModelStartNewFault"));
        dialog = AddNewFault::Existing();
        QVERIFY(dialog);
        dialog->TextField5->setText("400");
        dialog->RadioButton1->toggle();
        QVERIFY(dialog->RadioButton1->isChecked() && !dialog->RadioButton2->isChecked());
        QCOMPARE(dialog->TextField3->text(), QString("-1.5"));
        QTest::mouseClick(dialog->PushButton3, Qt::LeftButton);
        QVERIFY(!AddNewFault::Existing());
        QCOMPARE(GlobalModule.PS_ratio, 1.5);
        QCOMPARE(GlobalModule.Slip, 50.0);
        QVERIFY(GlobalModule.slipIncr(1) > 0.0);
    }

    void newModelWithAMultiBendFaultArmsTheDrawing() {
        Window1& window = Window1::Instance();
        QVERIFY(Choose("FileNew"));
        NewModel::Existing()->CheckBox2->setChecked(true);
        QTest::mouseClick(NewModel::Existing()->PushButton1, Qt::LeftButton);
        QVERIFY(window.View().DrawingMBfault);
        QVERIFY(GlobalModule.MBfault);
        QCOMPARE(GlobalModule.nr, Integer(0));
        QVERIFY(DrawingFault::Existing() && DrawingFault::Existing()->isVisible());

        // The model's record waits for the fault to be drawn.
        const auto records = [&] { return window.TextArea1->toPlainText().count("Start of Run"); };
        QCOMPARE(records(), 0);

        // Until the fault is finished File > New is refused: the drawing goes on.
        QVERIFY(!Choose("FileNew"));
        QVERIFY(!NewModel::Existing());
        QVERIFY(window.View().DrawingMBfault);
        CanvasMouse mouse(window);
        mouse.Drag({{200, 400}, {230, 380}, {260, 360}});
        QCOMPARE(GlobalModule.nr, Integer(1));
        QVERIFY(window.View().DrawingMBfault);
        mouse.Click(260, 360);
        QVERIFY(!window.View().DrawingMBfault);
        QCOMPARE(records(), 1);

        // A New Model with a typed fault: a click then adds nothing to its fault.
        Seam().answers = {Answer::No}; // not the fault just drawn
        QVERIFY(Choose("FileNew"));
        NewModel::Existing()->CheckBox2->setChecked(false);
        NewModel::Existing()->TextField5->setText("300");
        QTest::mouseClick(NewModel::Existing()->PushButton1, Qt::LeftButton);
        QVERIFY(!window.View().DrawingMBfault);
        QCOMPARE(records(), 2);
        QVERIFY(window.TextArea1->toPlainText().contains("X = 300"));
        QTRY_VERIFY_WITH_TIMEOUT(!DrawingFault::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(GlobalModule.nr, Integer(1));
        const Vertex tip = GlobalModule.xyf(2);
        CanvasMouse(window).Click(tip.x + 40.0, tip.y - 40.0);
        QCOMPARE(GlobalModule.nr, Integer(1));
        QCOMPARE(GlobalModule.xyf(2), tip);

        // A scale of 0 is refused at Okay and the sheet stays for Cancel.
        window.SetDrawingFault(false);
        GlobalModule.scale = 0.0;
        QVERIFY(Choose("FileNew"));
        QTest::mouseClick(NewModel::Existing()->PushButton1, Qt::LeftButton);
        QCOMPARE(Seam().messages, QStringList{kScaleRefusal});
        QVERIFY(NewModel::Existing());
        QVERIFY(!window.View().DrawingMBfault);
    }
};

QTEST_MAIN(ModelSheetsTest)
#include "ModelSheetsTest.moc"
