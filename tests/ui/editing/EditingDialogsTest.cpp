// The editing sheets from their menu items: Move Model, Move Ad Hoc Beds, Set Scale and Origin with
// an origin click on the canvas, and the picture's scale and position.

#include "Watchdog.h"
#include "ui/shell/ShellFixture.h"

#include "ui/editing/MoveModelDialog.h"
#include "ui/editing/RotateModelDialog.h"
#include "ui/editing/ScanScalePositionDialog.h"
#include "ui/editing/SetScaleOriginDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Selects everything first, so that the typed text replaces the field's contents. The keys are
// sent as real key events, so the field reacts as it does to typing.
void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

} // namespace

// Opens each editing sheet through its menu item, fills it with key events, and checks the model
// after Okay, Cancel or Escape.
class EditingDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartProgram(); }
    // Each test starts from a fresh model with no picture shown or held.
    void init() {
        ResetModel();
        Window1::Instance().SetPicture(PictureShape());
        Window1::Instance().ReleasePicture();
    }

    // At two units per pixel, typing 10 and −5 moves the beds 5 pixels right and 2.5 pixels down,
    // since y grows downwards on screen. The bed top is expected to drop by 5.
    void moveModelAtScaleTwoMovesByHalfTheTypedUnits() {
        GlobalModule.scale = 2.0;
        const Vertex bed = GlobalModule.beds(1, 1);
        const Vertex tip = GlobalModule.xyf(GlobalModule.nr + 1);
        const double top = GlobalModule.bed(1).top;
        // Sets tab 1 first, so the next check shows that opening the sheet switches back to tab 0.
        Window1::Instance().TabPanel1->setCurrentIndex(1);
        QVERIFY(Choose("ModelMoveModel"));
        MoveModelDialog* sheet = MoveModelDialog::Existing();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(Window1::Instance().TabPanel1->currentIndex(), 0);
        QCOMPARE(sheet->TextField1->text(), QString("0"));
        // The 0 opens selected, so typing replaces it.
        QCOMPARE(sheet->TextField1->selectedText(), QString("0"));
        Type(sheet->TextField1, "10");
        Type(sheet->TextField2, "-5");
        sheet->PushButton1->click();
        // The sheet goes away through the event loop, so the test waits until Existing() no longer
        // finds it.
        QTRY_VERIFY_WITH_TIMEOUT(!MoveModelDialog::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(GlobalModule.beds(1, 1).x, bed.x + 5.0);
        QCOMPARE(GlobalModule.beds(1, 1).y, bed.y + 2.5);
        QCOMPARE(GlobalModule.xyf(GlobalModule.nr + 1).x, tip.x + 5.0);
        QCOMPARE(GlobalModule.bed(1).top, top - 5.0);
    }

    // The same typed value is left by Escape and by the Cancel button, and neither may move a bed.
    void cancelAndEscapeMoveNothing() {
        const Vertex bed = GlobalModule.beds(1, 1);
        QVERIFY(Choose("ModelMoveModel"));
        Type(MoveModelDialog::Existing()->TextField1, "10");
        QTest::keyClick(MoveModelDialog::Existing(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!MoveModelDialog::Existing(), ostrel::testing::kHangMs);
        QVERIFY(Choose("ModelMoveModel"));
        Type(MoveModelDialog::Existing()->TextField1, "10");
        MoveModelDialog::Existing()->PushButton2->click();
        QTRY_VERIFY_WITH_TIMEOUT(!MoveModelDialog::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(GlobalModule.beds(1, 1).x, bed.x);
    }

    // 1e999 cannot be held in a double. Each sheet must refuse it with a message naming its field
    // and stay open, with the model untouched. The messages add up over the test, so the second
    // one is at index 1.
    void anEntryThatIsNoUsableNumberIsRefusedByNameAndTheSheetStays() {
        const Vertex bed = GlobalModule.beds(1, 1);
        const Vertex tip = GlobalModule.xyf(GlobalModule.nr + 1);
        QVERIFY(Choose("ModelRotateModel"));
        RotateModelDialog* rotate = RotateModelDialog::Existing();
        QVERIFY(rotate);
        Type(rotate->TextField1, "1e999");
        QTest::mouseClick(rotate->PushButton1, Qt::LeftButton);
        QCOMPARE(Seam().messages.size(), 1);
        QVERIFY(Seam().messages[0].startsWith("\"Rotation angle\" must be a number"));
        QVERIFY(RotateModelDialog::Existing() && rotate->isVisible());
        QCOMPARE(GlobalModule.beds(1, 1), bed);
        QCOMPARE(GlobalModule.xyf(GlobalModule.nr + 1), tip);
        rotate->PushButton2->click();
        QTRY_VERIFY_WITH_TIMEOUT(!RotateModelDialog::Existing(), ostrel::testing::kHangMs);

        // Move Model names the offset, not the scale.
        QVERIFY(Choose("ModelMoveModel"));
        MoveModelDialog* move = MoveModelDialog::Existing();
        Type(move->TextField2, "1e999");
        move->PushButton1->click();
        QCOMPARE(Seam().messages.size(), 2);
        QVERIFY(Seam().messages[1].startsWith("\"delta Y\" must be a number"));
        QVERIFY(MoveModelDialog::Existing());
        QCOMPARE(GlobalModule.beds(1, 1), bed);
        move->PushButton2->click();
        QTRY_VERIFY_WITH_TIMEOUT(!MoveModelDialog::Existing(), ostrel::testing::kHangMs);
    }

    // With no ad hoc beds the menu action fails, gives this one message and opens no sheet.
    void moveAdHocBedsWithoutAdHocBedsSaysSo() {
        GlobalModule.nDbeds = 0;
        QVERIFY(!Choose("DigitizeMoveDigitizedBeds"));
        QCOMPARE(Seam().messages, QStringList({"No Ad Hoc beds have been entered"}));
        QVERIFY(!MoveDefBeds::Existing());
    }

    // One ad hoc bed of two vertices. At scale 1, typing 10 and 10 moves it 10 right and, with y
    // down, 10 up: (200, 300) becomes (210, 290). The model beds stay where they were.
    void moveAdHocBedsMovesOnlyThem() {
        GlobalModule.dbeds = true;
        GlobalModule.nDbeds = 1;
        GlobalModule.dBed(1).nVert = 2;
        GlobalModule.defBeds(1, 1) = {100, 300};
        GlobalModule.defBeds(1, 2) = {200, 300};
        const Vertex bed = GlobalModule.beds(1, 1);
        QVERIFY(Choose("DigitizeMoveDigitizedBeds"));
        MoveDefBeds* dialog = MoveDefBeds::Existing();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Move Ad Hoc Beds"));
        Type(dialog->TextField1, "10");
        Type(dialog->TextField2, "10");
        dialog->PushButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!MoveDefBeds::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(GlobalModule.defBeds(1, 2).x, 210.0);
        QCOMPARE(GlobalModule.defBeds(1, 2).y, 290.0);
        QCOMPARE(GlobalModule.beds(1, 1).x, bed.x);
    }

    // The sheet opens at 100 pixels for 100 units. Zero pixels gives one message, keeps the sheet
    // open and keeps the scale. 50 pixels for −100 units is expected to give scale 2.0 (100 / 50),
    // with the minus sign not carried into the scale.
    void scaleFromPixelsAndUnitsAndTheRefusalOfZero() {
        QVERIFY(Choose("ModelSetScaleandOrigin"));
        SetScaleOriginDialog* sheet = SetScaleOriginDialog::Existing();
        QVERIFY(sheet);
        QCOMPARE(sheet->TextField1->text(), QString("100"));
        QCOMPARE(sheet->TextField2->text(), QString("100"));
        Type(sheet->TextField1, "0");
        sheet->PushButton1->click();
        QCOMPARE(Seam().messages.size(), 1);
        QVERIFY(SetScaleOriginDialog::Existing());
        QCOMPARE(GlobalModule.scale, 1.0);
        Type(sheet->TextField1, "50");
        Type(sheet->TextField2, "-100");
        sheet->PushButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!SetScaleOriginDialog::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(GlobalModule.scale, 2.0);
    }

    // Reopened, the sheet shows a pair it takes again; Okay without edits keeps the scale and the
    // tops bit for bit.
    void okayWithoutEditsKeepsWhatTheSheetShowed() {
        // Typed pixels and units, followed by what the reopened sheet is expected to show. Three
        // pixels for 1 unit show as 100 for 33.333333, while 1 pixel for 1e8 units shows
        // unchanged.
        const struct {
            const char* pixels;
            const char* units;
            const char* shownPixels;
            const char* shownUnits;
        } cases[] = {
            {"3", "1", "100", "33.333333"},
            {"1", "1e-09", "100", "1e-07"},
            {"100", "1e-07", "100", "1e-07"},
            {"1", "100000000", "1", "100000000"},
        };
        for (const auto& c : cases) {
            QVERIFY(Choose("ModelSetScaleandOrigin"));
            SetScaleOriginDialog* sheet = SetScaleOriginDialog::Existing();
            Type(sheet->TextField1, c.pixels);
            Type(sheet->TextField2, c.units);
            sheet->PushButton1->click();
            QTRY_VERIFY_WITH_TIMEOUT(!SetScaleOriginDialog::Existing(), ostrel::testing::kHangMs);
            const double scale = GlobalModule.scale;
            const double top = GlobalModule.bed(2).top;
            QVERIFY(Choose("ModelSetScaleandOrigin"));
            sheet = SetScaleOriginDialog::Existing();
            QCOMPARE(sheet->TextField1->text(), QString(c.shownPixels));
            QCOMPARE(sheet->TextField2->text(), QString(c.shownUnits));
            sheet->PushButton1->click();
            QTRY_VERIFY_WITH_TIMEOUT(!SetScaleOriginDialog::Existing(), ostrel::testing::kHangMs);
            // Exact equality: Okay on the shown values must give back the same scale and top
            // without any rounding.
            QVERIFY2(GlobalModule.scale == scale, c.units);
            QVERIFY2(GlobalModule.bed(2).top == top, c.units);
            QVERIFY2(Seam().messages.isEmpty(), qPrintable(Seam().messages.join(' ')));
        }
    }

    // Scrolls the canvas first, so the click point differs from plot pixels. After Okay the sheet
    // waits for an origin click, and the clicked point must then convert to model (0, 0).
    void anOriginClickOnTheScrolledCanvasBecomesModelZero() {
        Window1& window = Window1::Instance();
        window.ScrollBarX->setValue(40);
        window.ScrollBarY->setValue(55);
        window.UpdateScrollOffsets();
        QVERIFY(window.View().dx != 0 || window.View().dy != 0);
        const Vertex bed = GlobalModule.beds(1, 1);
        QVERIFY(Choose("ModelSetScaleandOrigin"));
        SetScaleOriginDialog* sheet = SetScaleOriginDialog::Existing();
        sheet->CheckBox1->setChecked(true);
        sheet->PushButton1->click();
        QVERIFY(sheet->WaitingForClick());
        QVERIFY(sheet->Label3->isVisible());
        const QPoint click(300, 200);
        QTest::mousePress(window.Canvas1, Qt::LeftButton, Qt::NoModifier, click);
        QTest::mouseRelease(window.Canvas1, Qt::LeftButton, Qt::NoModifier, click);
        QTRY_VERIFY_WITH_TIMEOUT(!SetScaleOriginDialog::Existing(), ostrel::testing::kHangMs);
        // Both start at 1, so a conversion that left them untouched could not pass as zero.
        double xm = 1, ym = 1;
        // ScreenToModel takes plot pixels, so the scroll offset is taken off the click point.
        window.ScreenToModel(click.x() - window.View().dx, click.y() - window.View().dy, xm, ym);
        QCOMPARE(xm, 0.0);
        QCOMPARE(ym, 0.0);
        QCOMPARE(GlobalModule.beds(1, 1).x, bed.x); // not rescaled: the points keep their canvas place
        // Puts the bars back at the values init() leaves in the other test class.
        window.ScrollBarX->setValue(50);
        window.ScrollBarY->setValue(50);
    }

    // The typed scale of 50 is not applied when Escape cancels the wait for the click. Scale and
    // origin both stay as they were.
    void escapeWhileWaitingForTheClickChangesNothing() {
        const Integer originX = GlobalModule.OriginX;
        QVERIFY(Choose("ModelSetScaleandOrigin"));
        SetScaleOriginDialog* sheet = SetScaleOriginDialog::Existing();
        Type(sheet->TextField1, "50");
        sheet->CheckBox1->setChecked(true);
        sheet->PushButton1->click();
        QVERIFY(sheet->WaitingForClick());
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!SetScaleOriginDialog::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(GlobalModule.scale, 1.0);
        QCOMPARE(GlobalModule.OriginX, originX);
    }

    // CheckBox2 rescales the points so their model coordinates stay put. 100 pixels for 250 units
    // gives 2.5, and bed vertex (2, 7) must convert to the same model point within 1e-9.
    void rescalingKeepsModelCoordinates() {
        const Vertex bed = GlobalModule.beds(2, 7);
        double x0, y0;
        Window1::Instance().ScreenToModelReal(bed.x, bed.y, x0, y0);
        QVERIFY(Choose("ModelSetScaleandOrigin"));
        SetScaleOriginDialog* sheet = SetScaleOriginDialog::Existing();
        Type(sheet->TextField1, "100");
        Type(sheet->TextField2, "250");
        sheet->CheckBox2->setChecked(true);
        sheet->PushButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!SetScaleOriginDialog::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(GlobalModule.scale, 2.5);
        double x1, y1;
        Window1::Instance().ScreenToModelReal(GlobalModule.beds(2, 7).x, GlobalModule.beds(2, 7).y, x1, y1);
        QVERIFY(qAbs(x1 - x0) < 1e-9 && qAbs(y1 - y0) < 1e-9);
    }

    // A 2000 × 1000 picture centred at (1000, 500). The sheet opens at 100.0 percent, with the
    // first radio button and the drag box checked.
    void pictureSheetOpeningHalfSizeFitAndQuarterTurn() {
        Window1& window = Window1::Instance();
        PictureShape pix;
        pix.image = QImage(2000, 1000, QImage::Format_RGB32);
        pix.X = 1000;
        pix.Y = 500;
        window.SetPicture(pix);
        QVERIFY(Choose("DigitizePictureScalePosition"));
        ScanScalePositionDialog* dialog = ScanScalePositionDialog::Existing();
        QVERIFY(dialog);
        QCOMPARE(dialog->TextField1->text(), QString("100.0"));
        QCOMPARE(dialog->TextField2->text(), QString("0"));
        QVERIFY(dialog->RadioButton1->isChecked());
        QVERIFY(dialog->CheckBox1->isChecked());

        Type(dialog->TextField1, "50");
        Type(dialog->TextField4, "90");
        dialog->CheckBox1->setChecked(false);
        dialog->PushButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ScanScalePositionDialog::Existing(), ostrel::testing::kHangMs);
        // 50 percent gives 0.5, and the centre stays at 1000. 90 degrees is stored in radians with
        // its sign flipped, using 57.2957795131 degrees per radian.
        QCOMPARE(window.View().pix.scale, 0.5);
        QCOMPARE(window.View().pix.X, 1000.0);
        QCOMPARE(window.View().pix.rotation, -90.0 / 57.2957795131);
        QVERIFY(!window.View().draggingScan);

        QVERIFY(Choose("DigitizePictureScalePosition"));
        dialog = ScanScalePositionDialog::Existing();
        QCOMPARE(dialog->TextField1->text(), QString("50.0"));
        QCOMPARE(dialog->TextField4->text(), QString("90.0"));
        // The second radio button fits the picture to the canvas width: scale = canvas width /
        // 2000. The centre then sits at half the scaled size, which puts the top-left corner at
        // the origin.
        dialog->RadioButton2->setChecked(true);
        Type(dialog->TextField4, "0");
        dialog->PushButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ScanScalePositionDialog::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(window.View().pix.scale, window.Canvas1->width() / 2000.0);
        QCOMPARE(window.View().pix.X, window.View().pix.Width() / 2);
        QCOMPARE(window.View().pix.Y, window.View().pix.Height() / 2);
        QVERIFY(!window.View().draggingScan);

        // With the drag box left checked, Okay arms the picture drag with the open hand on the canvas.
        QVERIFY(Choose("DigitizePictureScalePosition"));
        ScanScalePositionDialog::Existing()->PushButton1->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ScanScalePositionDialog::Existing(), ostrel::testing::kHangMs);
        QVERIFY(window.View().draggingScan);
        QCOMPARE(window.Canvas1->cursor().shape(), Qt::OpenHandCursor);
    }
};

QTEST_MAIN(EditingDialogsTest)
#include "EditingDialogsTest.moc"
