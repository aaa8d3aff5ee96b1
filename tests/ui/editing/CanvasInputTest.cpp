// The canvas under the mouse and the wheel: read-outs, scrolling, the picture opened under the plot
// and dragged into place, the grid-search area and the strain-marker pick. Events are sent to the
// canvas as the window system sends them, in canvas pixels.

#include "ui/shell/ShellFixture.h"

#include "gridsearch/GridSearchState.h"
#include "gridsearch/SearchArea.h"
#include "io/Picture.h"
#include "session/CanvasReadouts.h"
#include "session/StrainPick.h"
#include "ui/editing/CanvasModes.h"
#include "ui/gridsearch/GridSearchLaunch.h"
#include "ui/main/ListBox.h"
#include "ui/main/MenuItems.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/shell/ShellCommands.h"

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Each helper and test below reaches the window through this call rather than keeping its own
// reference.
Window1& W() {
    return Window1::Instance();
}

// The event's local position is in canvas pixels and its global position is mapped from it.
// QApplication::sendEvent delivers it straight to the canvas and returns only after the handler
// has run, so a test can check the read-outs on the next line. It also reaches the canvas whatever
// widget lies above that point.
void SendMouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
    QWidget* canvas = W().Canvas1;
    const QPointF local(x, y);
    QMouseEvent event(type, local, canvas->mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(canvas, &event);
}

// A hover: no button changes and none is held.
void Move(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendMouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton, modifiers);
}
// Qt reports a press with the pressed button already in the held set, so it is passed as both the
// button and the buttons.
void Press(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(QEvent::MouseButtonPress, x, y, button, button, modifiers);
}
// A move with the left button in the held set; this is how the canvas can tell a drag from a
// hover.
void DragTo(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendMouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton, modifiers);
}
// After a release no button is held any more, so the held set is empty.
void Release(int x, int y) {
    SendMouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

// One wheel event with the angle delta in eighths of a degree (120 a notch; positive away from
// the user).
void Wheel(int deltaY, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Fixed at canvas point (300, 200), where the tests first move the pointer. The pixel delta is
    // left empty, so only the angle delta counts and the canvas scrolls in notches.
    QWidget* canvas = W().Canvas1;
    const QPointF local(300, 200);
    QWheelEvent event(local, canvas->mapToGlobal(local), QPoint(), QPoint(0, deltaY), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &event);
}

// A one-page PDF of width x height points with a filled rectangle on it.
void WritePdf(const QString& path, int width, int height) {
    // With the margins at zero the painter covers the whole page. pdf.width() and pdf.height() are
    // in the writer's device units, so the rectangle always fills the top-left quarter. The
    // painter g is declared after the writer, so it is destroyed first, which ends painting and
    // finishes the file.
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter g(&pdf);
    g.fillRect(QRect(0, 0, pdf.width() / 2, pdf.height() / 2), Qt::darkRed);
}

// A picture of that size with some lines on it, saved in the given format.
void WriteImage(const QString& path, int width, int height, const char* format) {
    // The lines start at y = 50 and repeat every 90 pixels, each falling 40 pixels across the
    // width. The painter is ended before saving so that all drawing is done. A failed save fails
    // the test, but QVERIFY returns only from this helper.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setPen(QPen(Qt::darkGray, 3));
    for (int y = 50; y < height; y += 90)
        g.drawLine(0, y, width, y + 40);
    g.end();
    QVERIFY(image.save(path, format));
}

// The open dialog's types, recorded; it answers with the path given.
class RecordingSeam : public ScriptedPlatform {
public:
    // The types of the last open dialog only; each call replaces them.
    QList<FileType> offered;
    // Records the offered types, then leaves the answer to the base class.
    QString GetOpenFile(const QList<FileType>& types) override {
        offered = types;
        return ScriptedPlatform::GetOpenFile(types);
    }
};

// A gesture of another tool that writes down each step it is given.
class RecordingMode : public CanvasMode {
public:
    // Keeps a reference to the log, so the log must outlive the mode and the CanvasModes slot that
    // points to it.
    RecordingMode(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
    void Press(int, int, Qt::KeyboardModifiers) override { Note("press"); }
    void Drag(int, int) override { Note("drag"); }
    void Release(int, int) override { Note("release"); }
    void DoubleClick(int, int) override { Note("double click"); }

private:
    // TabPanel1 switches to index 1 when a marker pick runs (see
    // modifiedClickOnACirclePicksItsMarker), so the suffix shows whether this step came before or
    // after the pick.
    void Note(const char* step) {
        // Which tab shows tells whether the marker pick has run yet.
        log_ << name_ + " " + step + (W().TabPanel1->currentIndex() == 1 ? " after pick" : "");
    }
    QString name_;
    QStringList& log_;
};

// Where a one-line field draws the start of its text, as it paints: left of 0 when it has scrolled
// the text to show its cursor further on.
int TextStart(QLineEdit* field) {
    // grab() paints the field, which brings its horizontal scroll up to date. The cursor
    // rectangle's centre minus the width of the text before the cursor gives where the text
    // starts. Example: a cursor at x = 30 after 50 pixels of text gives −20, meaning the first 20
    // pixels are scrolled out of view.
    field->grab();
    const QString beforeCursor = field->text().left(field->cursorPosition());
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return cursor.center().x() - field->fontMetrics().horizontalAdvance(beforeCursor);
}

// The mean of the ptperEllps outline points of marker n, indexed from 1. Each point is divided
// before it is added, so the sum is already the mean.
Vertex MarkerCentre(Integer n) {
    Vertex c{0.0, 0.0};
    for (Integer k = 1; k <= GlobalModule.ptperEllps; ++k) {
        c.x += GlobalModule.ellipse(n, k).x / GlobalModule.ptperEllps;
        c.y += GlobalModule.ellipse(n, k).y / GlobalModule.ptperEllps;
    }
    return c;
}

} // namespace

// Drives the canvas with synthetic events and checks the window's fields and the global model
// afterwards. Every test starts from the state that init() sets.
class CanvasInputTest : public QObject {
    Q_OBJECT

private slots:
    // Starts the program once for the whole class; init() resets it between tests.
    void initTestCase() { StartProgram(); }

    // Both bars at 50 give zero offsets (the first readout row expects dx 0 there).
    // UpdateScrollOffsets is called so that View().dx and View().dy match the bars before any
    // event is sent. Tab 0, the released picture, the fresh search state and a search hook with no
    // launcher undo whatever the previous test left behind.
    void init() {
        ResetModel();
        Window1& w = W();
        w.ScrollBarX->setValue(50);
        w.ScrollBarY->setValue(50);
        w.UpdateScrollOffsets();
        w.TabPanel1->setCurrentIndex(0);
        w.ReleasePicture();
        Grid_Search = GridSearchState();
        w.SetGridSearchHooks(GridSearchAlive, nullptr);
    }

    // modelX and modelY are pixel offsets from the origin, with y down on screen. So −20 reads as
    // Y = 20 at scale 1, and 20 pixels at scale 2 read as X = 40. The text of the Shift row is
    // filled in by the test.
    void readoutsFollowThePointerWhereverThePlotIsScrolled_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("scrollX");
        QTest::addColumn<int>("modelX"); // pointer offset from the origin, in pixels
        QTest::addColumn<int>("modelY");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("text");
        QTest::newRow("scale 1") << 1.0 << 50 << 10 << -20 << false << "X = 10;  Y = 20";
        QTest::newRow("scale 2, scrolled") << 2.0 << 49 << 20 << 0 << false << "X = 40;  Y = 0";
        QTest::newRow("scale 2, scrolled, pixels") << 2.0 << 49 << 20 << 0 << true << "";
    }
    // Places the pointer at a known offset from the origin through the scroll offset. It checks
    // the position read-out, then a drag's length and angle.
    void readoutsFollowThePointerWhereverThePlotIsScrolled() {
        QFETCH(double, scale);
        QFETCH(int, scrollX);
        QFETCH(int, modelX);
        QFETCH(int, modelY);
        QFETCH(bool, shift);
        QFETCH(QString, text);
        Window1& w = W();
        GlobalModule.scale = scale;
        w.ScrollBarX->setValue(scrollX);
        w.UpdateScrollOffsets();
        // Value 49 of the horizontal bar shifts the plot by trunc(48.58) pixels.
        QCOMPARE(w.View().dx, scrollX == 49 ? 48 : 0);
        // Canvas pixel = origin + offset + scroll offset, so the same model point is hit whatever
        // the bar value is.
        const int x = GlobalModule.OriginX + modelX + w.View().dx;
        const int y = GlobalModule.OriginY + modelY + w.View().dy;
        Move(x, y, shift ? Qt::ShiftModifier : Qt::NoModifier);
        // With Shift held the read-out gives plot pixels: the origin plus the offset, without the
        // scroll offset.
        if (shift)
            text = QString("X = %1;  Y = %2")
                       .arg(GlobalModule.OriginX + modelX)
                       .arg(GlobalModule.OriginY + modelY);
        QCOMPARE(w.TextField2->text(), text);

        // A drag writes the position and the length and angle from the press.
        Press(x, y);
        DragTo(x + 45, y - 45);
        QVERIFY(w.View().draggingMouse);
        // The drag is 45 right and 45 up: sqrt(45² + 45²) = 63.64, shown as 63.6, or 127.3 at two
        // units per pixel, at 45 degrees.
        QCOMPARE(w.TextField1->text(), scale == 1.0 ? QString("Length = 63.6;     Angle = 45.0")
                                                    : QString("Length = 127.3;     Angle = 45.0"));
        Release(x + 45, y - 45);
        QVERIFY(!w.View().draggingMouse);
        QVERIFY(w.TextField1->text().startsWith("Length = ")); // kept after the release
    }

    // Scales from tiny to huge, so that the coordinates are written with as many characters as the
    // read-out can need.
    void readoutsAreSeenWholeAtEveryScale_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("100 pixels = 2e-07 units") << 2e-9;
        QTest::newRow("least scale, every place a digit") << 1.23456789e-9;
        QTest::newRow("1 pixel = 1e9 units") << 1e9;
    }
    // At each scale, and with the pointer at the extreme corners, the pointer and drag read-outs
    // must fit their fields. The three fields must keep their order in the row. At scale 1 they
    // must sit exactly at their designed rectangles.
    void readoutsAreSeenWholeAtEveryScale() {
        QFETCH(double, scale);
        Window1& w = W();
        // The rectangles of the pointer, drag and status fields at scale 1, in that order. The
        // status field's right edge is expected at every scale.
        const QRect designed[] = {{20, 610, 165, 21}, {188, 610, 253, 21}, {444, 610, 736, 21}};
        QLineEdit* const row[] = {w.TextField2, w.TextField1, w.TextField3};
        // Both ends of the text lie within the field as it paints.
        const auto seenWhole = [](QLineEdit* field) {
            const int start = TextStart(field);
            return start >= 0 &&
                   start + field->fontMetrics().horizontalAdvance(field->text()) <= field->width();
        };
        GlobalModule.scale = scale;
        // The pointer at the far corners of the drawing area: the largest coordinates of either sign.
        const struct {
            int scroll;
            QPoint pointer;
        } corners[] = {{0, {0, 0}}, {100, {w.Canvas1->width() - 1, w.Canvas1->height() - 1}}};
        for (const auto& corner : corners) {
            w.ScrollBarX->setValue(corner.scroll);
            w.ScrollBarY->setValue(corner.scroll);
            w.UpdateScrollOffsets();
            Move(corner.pointer.x(), corner.pointer.y());
            const QString text = w.TextField2->text();
            // The read-out must equal what PositionReadout builds from the same pointer and
            // offsets.
            QCOMPARE(text, PositionReadout(GlobalModule, CanvasPointer{corner.pointer.x(), corner.pointer.y(),
                                                                       w.View().dx, w.View().dy}));
            QVERIFY2(seenWhole(w.TextField2), qPrintable(text));
            // The three fields follow one another in their row, the status line to its right end.
            QVERIFY(w.TextField2->geometry().right() < w.TextField1->x());
            QVERIFY(w.TextField1->geometry().right() < w.TextField3->x());
            QCOMPARE(w.TextField3->geometry().right(), designed[2].right());
            // Only at scale 1 is the exact layout required; at other scales the first two fields
            // may change size.
            if (scale == 1.0)
                for (int i = 0; i < 3; ++i)
                    QCOMPARE(row[i]->geometry(), designed[i]);
        }
        // A drag across the drawing area, the longest length of the scale: the drag read-out is
        // seen whole beside the pointer's.
        const QPoint far{w.Canvas1->width() - 1, w.Canvas1->height() - 1};
        Press(0, 0);
        DragTo(far.x(), far.y());
        const QString dragText = w.TextField1->text();
        QVERIFY2(dragText.startsWith("Length = "), qPrintable(dragText));
        QVERIFY2(seenWhole(w.TextField1), qPrintable(dragText));
        QVERIFY2(seenWhole(w.TextField2), qPrintable(w.TextField2->text()));
        QVERIFY(w.TextField2->geometry().right() < w.TextField1->x());
        QVERIFY(w.TextField1->geometry().right() < w.TextField3->x());
        QCOMPARE(w.TextField3->geometry().right(), designed[2].right());
        Release(far.x(), far.y());
        // Back at scale 1 the fields are laid out as designed again.
        GlobalModule.scale = 1.0;
        Move(300, 200);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(row[i]->geometry(), designed[i]);
    }

    // Narrows the window by 800 pixels. At scale 1e9 the position read-out is then wider than its
    // field, and the field must still show the start of the text.
    void positionReadoutTooLongForANarrowWindowShowsItsStart() {
        Window1& w = W();
        // Its destructor widens the window back even when a failed check leaves the test early, so
        // later tests see the usual width.
        struct WidthBack {
            Window1& w;
            ~WidthBack() { w.resize(w.width() + 800, w.height()); }
        } back{w};
        w.resize(w.width() - 800, w.height());
        // A resize is applied through the event loop, so the test waits until the central widget
        // has become 400 wide.
        QTRY_COMPARE_WITH_TIMEOUT(w.centralWidget()->width(), 400, kHangMs);
        GlobalModule.scale = 1e9;
        Move(w.Canvas1->width() - 1, w.Canvas1->height() - 1);
        const QString text = w.TextField2->text();
        // Confirms that the text really overflows the field; otherwise the next check would prove
        // nothing.
        QVERIFY(w.TextField2->fontMetrics().horizontalAdvance(text) > w.TextField2->width());
        QVERIFY2(TextStart(w.TextField2) >= 0, "the start of the read-out is cut off");
    }

    // One notch towards the user (−120) moves the vertical bar one step down. Shift turns the
    // wheel sideways. Part-notches add up until they reach a whole notch.
    void wheelScrollsDownAndWithShiftSideways() {
        Window1& w = W();
        Move(300, 200); // where Wheel turns
        const QString before = w.TextField2->text();
        Wheel(-120);
        QCOMPARE(w.ScrollBarY->value(), 51);
        QCOMPARE(w.ScrollBarX->value(), 50);
        // The plot moved under the still pointer: the read-out shows the point now under it.
        QVERIFY(w.TextField2->text() != before);
        QCOMPARE(w.TextField2->text(),
                 PositionReadout(GlobalModule, CanvasPointer{300, 200, w.View().dx, w.View().dy}));
        // Two notches away from the user: 51 − 2 = 49.
        Wheel(240);
        QCOMPARE(w.ScrollBarY->value(), 49);
        Wheel(-60); // half a notch waits for the other half
        QCOMPARE(w.ScrollBarY->value(), 49);
        Wheel(-60);
        QCOMPARE(w.ScrollBarY->value(), 50);

        w.ScrollBarX->setValue(41);
        Wheel(120, Qt::ShiftModifier);
        QCOMPARE(w.ScrollBarX->value(), 40);
        QCOMPARE(w.ScrollBarY->value(), 50);
        // Both expected values fit an offset of 48.58 pixels per bar step from 50, truncated: 1
        // step gives 48, and 10 steps give 485.8, truncated to 485.
        QCOMPARE(w.View().dx, 485);
        // With Shift held the read-out is in pixels, as a move with Shift shows it.
        QCOMPARE(w.TextField2->text(),
                 PositionReadout(GlobalModule, CanvasPointer{300, 200, w.View().dx, w.View().dy, true}));
        // At 100 the bar is at the end of its range, so a further notch leaves it there.
        w.ScrollBarX->setValue(100);
        Wheel(-120, Qt::ShiftModifier); // held at the end of the range
        QCOMPARE(w.ScrollBarX->value(), 100);
    }

    // PDF sizes are in points. The first page is expected at 72 dpi, so 400 × 300 points give a
    // 400 × 300 image.
    void openedPictureLiesAtTheOriginAtHalfOpacity_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("PNG") << "section.png" << QSize(800, 600);
        QTest::newRow("TIFF") << "section.tif" << QSize(800, 600);
        QTest::newRow("PDF, first page at 72 dpi") << "section.pdf" << QSize(400, 300);
    }
    // Opens each kind of file through the menu. The picture must become the model's cross-section
    // at its own pixel size, at scale 1 and opacity 50, and the layer and its menu items must be
    // switched on.
    void openedPictureLiesAtTheOriginAtHalfOpacity() {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        if (file.endsWith(".pdf"))
            WritePdf(path, size.width(), size.height());
        else
            WriteImage(path, size.width(), size.height(), file.endsWith(".tif") ? "TIFF" : "PNG");
        Window1& w = W();
        // Clears the picture, its menu item and its plot switch. Only then do the enabled and
        // checked states asserted after the open show that the open set them.
        GlobalModule.xSec = QImage();
        w.SetPicture(PictureShape());
        Item("PlotPicture")->setChecked(false);
        SetPlotSwitch(&PlotSwitches::PlotPicture, false);
        // Recomputes which menu items are enabled. With no picture, neither picture item may be.
        w.Event_EnableMenuItems();
        QVERIFY(!Item("PlotPicture")->isEnabled());
        QVERIFY(!Item("DigitizePictureScalePosition")->isEnabled());

        // The scripted open dialog answers with this path.
        Seam().openFiles.push_back(path);
        QVERIFY(MenuBar1::Instance().Choose("OpenPicture"));
        QCOMPARE(Seam().messages, QStringList());
        QCOMPARE(GlobalModule.xSec.size(), size);
        QCOMPARE(w.View().pix.image.size(), size);
        QCOMPARE(w.View().pix.scale, 1.0);
        QCOMPARE(w.View().pix.opacity, 50.0);
        // X and Y are the picture's centre, so half its width and height place its top-left corner
        // at the origin.
        QCOMPARE(w.View().pix.X, size.width() * 0.5);
        QCOMPARE(w.View().pix.Y, size.height() * 0.5);
        QVERIFY(Item("PlotPicture")->isChecked());
        QVERIFY(w.View().switches.PlotPicture);
        QVERIFY(Item("PlotPicture")->isEnabled());
        QVERIFY(Item("DigitizePictureScalePosition")->isEnabled());
    }

    // Opens a good picture and moves it, then tries a file with non-picture contents, a missing
    // file and a cancel. None of these may change the picture, its placement or its unchecked
    // layer.
    void pictureThatCannotBeOpenedKeepsTheEarlierOne() {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.png");
        WriteImage(good, 300, 200, "PNG");
        const QString notPicture = dir.filePath("notes.png");
        QFile text(notPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Text bytes behind a .png name, so the name alone does not make it a picture.
        text.write("ZorAredo.dat_4.0\n");
        text.close();

        Window1& w = W();
        Seam().openFiles.push_back(good);
        QVERIFY(OpenPicture_Action());
        // Moves and rescales the shown picture, so that a failed open which reset it would be
        // seen.
        PictureShape placed = w.View().pix;
        placed.X += 30;
        placed.scale = 2.0;
        w.SetPicture(placed);
        QVERIFY(MenuBar1::Instance().Choose("PlotPicture")); // the layer switched off
        QVERIFY(!w.View().switches.PlotPicture);
        const QImage earlier = GlobalModule.xSec;

        const struct {
            QString path;
            QString message; // empty: none
        } refused[] = {
            {notPicture,
             "The picture \"" + notPicture + "\" could not be opened: it is damaged or is not a picture."},
            {dir.filePath("gone.jpg"), "The picture \"" + dir.filePath("gone.jpg") +
                                           "\" could not be opened: there is no such file or folder."},
            {QString(), QString()}, // cancelled
        };
        for (const auto& [path, message] : refused) {
            // A fresh scripted platform for each attempt, so the messages hold only this attempt's
            // answer.
            Seam() = ScriptedPlatform();
            Seam().openFiles.push_back(path);
            QVERIFY(OpenPicture_Action());
            QCOMPARE(Seam().messages, message.isEmpty() ? QStringList() : QStringList{message});
            QCOMPARE(GlobalModule.xSec, earlier);
            QCOMPARE(w.View().pix.image, earlier);
            // The 300-pixel-wide picture was centred at 150, plus the 30 added above: 180.
            QCOMPARE(w.View().pix.X, 180.0);
            QCOMPARE(w.View().pix.scale, 2.0);
            QVERIFY(!Item("PlotPicture")->isChecked());
            QVERIFY(Item("PlotPicture")->isEnabled());
        }
    }

    // No path is queued; only the list of offered types is looked at.
    void openDialogOffersThePictureTypesOnly() {
        RecordingSeam seam;
        ScopedPlatform scoped(seam);
        QVERIFY(OpenPicture_Action());
        QStringList extensions;
        // The types are flattened into one sorted list of extensions, so neither their grouping
        // nor their order matters.
        for (const FileType& type : seam.offered)
            extensions << type.extensions;
        extensions.sort();
        QCOMPARE(extensions, QStringList({"jfif", "jfx", "jpe", "jpeg", "jpg", "pdf", "png", "tif", "tiff"}));
    }

    void pictureDragMovesItByThePointersDisplacement_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 1") << 1.0;
        QTest::newRow("scale 3") << 3.0;
    }
    // The same pointer path must move the picture by the same pixels at every scale. That is why
    // both rows expect equal results.
    void pictureDragMovesItByThePointersDisplacement() {
        QFETCH(double, scale);
        Window1& w = W();
        GlobalModule.scale = scale;
        GlobalModule.xSec = QImage(800, 600, QImage::Format_RGB32);
        // An 800 × 600 picture starts centred at (400, 300).
        w.SetPicture(NewPictureShape(GlobalModule.xSec));
        w.ArmPictureDrag();

        Move(500, 400);
        QCOMPARE(w.Canvas1->cursor().shape(), Qt::OpenHandCursor);
        Press(500, 400);
        QCOMPARE(w.Canvas1->cursor().shape(), Qt::ClosedHandCursor);
        // The pointer moves in two steps, from (500, 400) to (530, 380): +30 and −20 in all, so
        // the centre goes from (400, 300) to (430, 280).
        DragTo(515, 390);
        DragTo(530, 380);
        QCOMPARE(w.View().pix.X, 430.0);
        QCOMPARE(w.View().pix.Y, 280.0);
        Release(530, 380);
        QCOMPARE(w.View().pix.X, 430.0);
        QCOMPARE(w.View().pix.Y, 280.0);
        // The release disarms the drag and leaves the scan offsets at zero, with the usual cursor
        // back.
        QVERIFY(!w.View().draggingScan);
        QCOMPARE(w.View().scanXoffset, 0.0);
        QCOMPARE(w.View().scanYoffset, 0.0);
        QCOMPARE(w.Canvas1->cursor().shape(), xcurs().shape());

        // Disarmed: the next drag leaves the picture where it is.
        Press(100, 100);
        DragTo(150, 150);
        Release(150, 150);
        QCOMPARE(w.View().pix.X, 430.0);
        Move(200, 200);
        QCOMPARE(w.Canvas1->cursor().shape(), xcurs().shape());
    }

    // The modifier is stored as an int for the data table and turned back into modifier flags
    // where it is used.
    void modifiedClickOnACirclePicksItsMarker_data() {
        QTest::addColumn<int>("modifier");
        QTest::newRow("Alt") << int(Qt::AltModifier);
        QTest::newRow("Ctrl") << int(Qt::ControlModifier);
    }
    // Selects list row 0 first, so the check can show that the pick replaces the selection. It
    // then clicks the centre of marker 3 with the modifier held. Marker 3 is list row 2 (rows
    // count from 0). Its details are appended to the text area as a heading and two axis lines.
    void modifiedClickOnACirclePicksItsMarker() {
        QFETCH(int, modifier);
        Window1& w = W();
        w.FillStrainListBox();
        w.ListboxStrain->SetSelected(0, true);
        const Vertex c = MarkerCentre(3);
        // Only the text appended after this length is examined; earlier log text is ignored.
        const int before = w.TextArea1->toPlainText().size();

        Press(int(c.x) + w.View().dx, int(c.y) + w.View().dy, Qt::KeyboardModifiers(modifier));
        Release(int(c.x) + w.View().dx, int(c.y) + w.View().dy);
        QCOMPARE(w.TabPanel1->currentIndex(), 1);
        QVERIFY(!w.ListboxStrain->Selected(0));
        QVERIFY(w.ListboxStrain->Selected(2));
        QVERIFY(GlobalModule.ellipSelected(3));
        QVERIFY(!GlobalModule.ellipSelected(1));
        const QStringList lines = w.TextArea1->toPlainText().mid(before).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QString("Ellipse Strain Details"));
        // Both axes of the marker are 14.0 long with stretch 1.0, as the test expects of this
        // marker.
        QVERIFY2(lines[1].startsWith("     Axis 1:\tLength = 14.0\tStretch = 1.0\torientation = "),
                 qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith("     Axis 2:\tLength = 14.0\tStretch = 1.0\torientation = "),
                 qPrintable(lines[2]));
    }

    // Stretches marker 3 sideways by 1.5 about its centre, then picks it. The expected result is
    // the fault message alone: no selection, no tab switch and no log text.
    void pickOfATooDistortedMarkerSaysSoAndSelectsNothing() {
        Window1& w = W();
        w.FillStrainListBox();
        const Vertex c = MarkerCentre(3);
        for (Integer k = 1; k <= GlobalModule.ptperEllps; ++k)
            GlobalModule.ellipse(3, k).x = c.x + 1.5 * (GlobalModule.ellipse(3, k).x - c.x);
        // The whole log is kept, so the last check can show that nothing at all was written.
        const QString log = w.TextArea1->toPlainText();
        Press(int(c.x) + w.View().dx, int(c.y) + w.View().dy, Qt::AltModifier);
        Release(int(c.x) + w.View().dx, int(c.y) + w.View().dy);
        QCOMPARE(Seam().messages, QStringList{kEllipseFaulted});
        QCOMPARE(w.TabPanel1->currentIndex(), 0);
        QVERIFY(!GlobalModule.ellipSelected(3));
        QCOMPARE(w.TextArea1->toPlainText(), log);
    }

    // An armed search drag records its area from canvas pixels less the scroll offset, and calls
    // the launch hook if there is one. A click, a running model, a live search or an open form
    // leaves the drag armed, with no area recorded.
    void draggedSearchAreaIsRecordedAndLaunched() {
        Window1& w = W();
        int launches = 0;
        w.SetGridSearchHooks(GridSearchAlive, [&launches] { ++launches; });
        Grid_Search.draggingMouseForGridSearch = true;
        Grid_Search.Automate.rectRegion = false;
        Grid_Search.XYstep = 10;
        // One of each count, with a step of 10 pixels, so the point counts below follow from the
        // drag lengths alone.
        Grid_Search.nPS = Grid_Search.nTSA = Grid_Search.nRamp = 1;

        // A click is no line: nothing launches and the drag stays armed.
        Press(400, 300);
        Release(401, 300);
        QCOMPARE(launches, 0);
        QVERIFY(Grid_Search.draggingMouseForGridSearch);
        QCOMPARE(Seam().messages, QStringList{kSearchLineTooShort});

        Press(400, 300);
        DragTo(415, 280);
        DragTo(430, 260);
        Release(430, 260);
        QCOMPARE(launches, 1);
        QVERIFY(!Grid_Search.draggingMouseForGridSearch);
        // From (400, 300) to (430, 260) the line is sqrt(30² + 40²) = 50 pixels long. At step 10
        // that is 5 steps, so 6 points including both ends.
        QCOMPARE(Grid_Search.nXY, 6);
        // Area coordinates are stored in plot pixels, so the scroll offset is taken off the canvas
        // pixel.
        QCOMPARE(Grid_Search.XminGS, 400.0 - w.View().dx);
        QCOMPARE(GlobalModule.xyf(2).x, 430.0 - w.View().dx);
        QCOMPARE(GlobalModule.xyf(2).y, 260.0 - w.View().dy);

        // Without a launch hook the area is still recorded.
        w.SetGridSearchHooks(GridSearchAlive, nullptr);
        Grid_Search.draggingMouseForGridSearch = true;
        Grid_Search.Automate.rectRegion = true;
        Press(100, 100);
        Release(195, 100);
        QVERIFY(!Grid_Search.draggingMouseForGridSearch);
        // With rectRegion on, 95 pixels wide and 0 high give 10 columns and 1 row at step 10.
        QCOMPARE(Grid_Search.nX, 10);
        QCOMPARE(Grid_Search.nY, 1);

        // During a forward run a search waits, as its Restore items do: the release records no area
        // and launches nothing, and the drag stays armed for after the run.
        w.SetGridSearchHooks(GridSearchAlive, [&launches] { ++launches; });
        Grid_Search.draggingMouseForGridSearch = true;
        // Starts a forward run, which is still going when the drag ends.
        QVERIFY(Choose("ModelRun"));
        QVERIFY(w.RunGoing());
        Press(100, 100);
        DragTo(150, 120);
        Release(195, 140);
        QVERIFY(w.RunGoing());
        QCOMPARE(launches, 1);
        QVERIFY(Grid_Search.draggingMouseForGridSearch);
        QCOMPARE(Grid_Search.nY, 1);
        WaitForRunEnd();
        Press(100, 100);
        Release(195, 140);
        QCOMPARE(launches, 2);
        // After the run, 40 pixels of height at step 10 give 5 rows.
        QCOMPARE(Grid_Search.nY, 5);

        // So it waits while a search is alive, which its area and counts would be written over, and
        // while the parameter form stands open, whose OK would set its search up over this one.
        const struct {
            const char* what;
            bool searchAlive, formOpen;
        } locks[] = {{"a search alive", true, false}, {"the form open", false, true}};
        for (const auto& lock : locks) {
            bool held = true;
            // The hooks are the live-search test, the launcher and the open-form test. held lets
            // the same hooks lift the lock partway through the test.
            w.SetGridSearchHooks([&] { return held && lock.searchAlive; }, [&launches] { ++launches; },
                                 [&] { return held && lock.formOpen; });
            Grid_Search.draggingMouseForGridSearch = true;
            // Set to 0 so that an area recorded in spite of the lock would show.
            Grid_Search.nY = 0;
            const int launched = launches;
            Press(100, 100);
            Release(195, 160);
            QVERIFY2(launches == launched, lock.what);
            QVERIFY2(Grid_Search.draggingMouseForGridSearch, lock.what);
            QVERIFY2(Grid_Search.nY == 0, lock.what);
            held = false;
            Press(100, 100);
            Release(195, 160);
            QVERIFY2(launches == launched + 1, lock.what);
            // Once the lock is lifted, 60 pixels of height give 7 rows.
            QVERIFY2(Grid_Search.nY == 7, lock.what);
        }
        // Leaves the hooks as init() sets them, with no launcher capturing this test's local
        // counter.
        w.SetGridSearchHooks(GridSearchAlive, nullptr);
    }

    // Puts two recording tools in the fault and bed slots and arms both. It then presses with Alt
    // on a marker, drags, releases, double-clicks, and right-clicks once only fault drawing is
    // left. The log gives the order in which the tools' steps and the marker pick ran.
    void stepsOfEveryArmedGestureRunInTheirOrder() {
        Window1& w = W();
        QStringList log;
        RecordingMode fault("fault", log), bed("bed", log);
        CanvasModes& modes = CanvasModes::Instance();
        // The CanvasModes slots are pointed at locals of this test, so they are cleared before the
        // test ends.
        modes.faultDrawing = &fault;
        modes.bedDigitizing = &bed;
        w.SetDrawingFault(true);
        w.StartBedDrawing();
        const Vertex c = MarkerCentre(3);
        const int x = int(c.x) + w.View().dx, y = int(c.y) + w.View().dy;

        // The tools' press steps come before the marker pick of an Alt press.
        Press(x, y, Qt::AltModifier);
        DragTo(x + 5, y + 5);
        Release(x + 5, y + 5);
        SendMouse(QEvent::MouseButtonDblClick, x + 5, y + 5, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        Release(x + 5, y + 5);
        // Ends bed drawing, so the right click reaches only the fault tool.
        w.EndBedDrawing();
        Press(x, y, Qt::NoModifier, Qt::RightButton);
        QVERIFY(MenuOf("PlotMenu")->isVisible());
        // Hides the context menu so that no later test finds it open.
        MenuOf("PlotMenu")->hide();

        // Clears the slots before fault and bed are destroyed, so that no later event reaches a
        // destroyed tool.
        modes.faultDrawing = nullptr;
        modes.bedDigitizing = nullptr;
        w.SetDrawingFault(false);
        // The press steps run fault, then bed; the drag steps run bed, then fault; the release
        // steps run fault, then bed.
        QCOMPARE(log,
                 QStringList({"fault press", "bed press", "bed drag after pick", "fault drag after pick",
                              "fault release after pick", "bed release after pick",
                              // the second press of a double click is a press as well
                              "fault press after pick", "bed press after pick", "bed double click after pick",
                              "fault release after pick", "bed release after pick",
                              // a secondary click while a fault is drawn: its press step, then the menu
                              "fault press after pick"}));
    }
};

// Creates the application object and runs every slot of CanvasInputTest.
QTEST_MAIN(CanvasInputTest)
#include "CanvasInputTest.moc"
