/*
 * Checks the plot renderer's free functions on small images. ClipSegment is given segments against
 * a 100 by 100 box; it must write the clipped ends back into its arguments and say whether any
 * part is left. PaintPlotScene draws onto an image filled black beforehand, so every white pixel
 * found was painted by it. The scene tests read single pixels chosen to lie inside a shape, just
 * past one, or between shapes.
 */
#include "ui/main/PlotRenderer.h"

#include "io/Picture.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <limits>

using namespace ostrel;

class PlotRendererTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is clipped against the box (0, 0)–(100, 100); the expected segment is read only
    // when inside is true.
    void clipSegment_data() {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<QLineF>("clipped");
        const QLineF none;
        QTest::newRow("inside") << QLineF(10, 10, 90, 50) << true << QLineF(10, 10, 90, 50);
        // An end at x = 1e12 on y = 50 is cut back to the right edge, x = 100.
        QTest::newRow("far end") << QLineF(50, 50, 1e12, 50) << true << QLineF(50, 50, 100, 50);
        QTest::newRow("both ends out") << QLineF(-1e9, 20, 1e9, 20) << true << QLineF(0, 20, 100, 20);
        QTest::newRow("diagonal") << QLineF(-50, -50, 150, 150) << true << QLineF(0, 0, 100, 100);
        QTest::newRow("outside") << QLineF(-10, 200, 300, 200) << false << none;
        // At x = 150 the segment runs beside the box on its right and never meets it.
        QTest::newRow("vertical outside") << QLineF(150, 0, 150, 100) << false << none;
    }

    void clipSegment() {
        QFETCH(QLineF, line);
        QFETCH(bool, inside);
        QFETCH(QLineF, clipped);
        // Copied into locals, since ClipSegment writes the clipped ends back into its arguments.
        double x1 = line.x1(), y1 = line.y1(), x2 = line.x2(), y2 = line.y2();
        QCOMPARE(ClipSegment(x1, y1, x2, y2, 0, 0, 100, 100), inside);
        if (inside) {
            // Compared within 1e-6, as ends found through an intersection need not land exactly.
            QVERIFY(qAbs(x1 - clipped.x1()) < 1e-6 && qAbs(y1 - clipped.y1()) < 1e-6);
            QVERIFY(qAbs(x2 - clipped.x2()) < 1e-6 && qAbs(y2 - clipped.y2()) < 1e-6);
        }
    }

    // Infinite or NaN ends must be refused, not clipped to some point.
    void nonFiniteSegmentIsNeverInside() {
        const double inf = std::numeric_limits<double>::infinity();
        double x1 = 0, y1 = 0, x2 = inf, y2 = 10;
        QVERIFY(!ClipSegment(x1, y1, x2, y2, 0, 0, 100, 100));
        x2 = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!ClipSegment(x1, y1, x2, y2, 0, 0, 100, 100));
    }

    void sceneIsPaintedInLayers() {
        PlotScene scene;
        scene.group.push_back(PlotShape::Line(10, 20, 1e12, 20, 0xFF0000, 1.0)); // runs off the canvas
        scene.group.push_back(PlotShape::Line(10, 40, 190, 40, 0x00FF00, 0.0));  // width 0: not drawn
        scene.group.push_back(PlotShape::Oval(100, 70, 40, 20, 0.0, 0x0000FF, 2.0, true, 0x00FFFF));
        CanvasOp number;
        number.kind = CanvasOp::Kind::Number;
        number.pen = {0x000000, 1.0};
        number.x1 = 150;
        number.y1 = 95;
        number.number = 7;
        scene.direct.push_back(number);
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter g(&image);
        PaintPlotScene(g, scene, nullptr, 0, 0, 200, 100);
        g.end();
        // The black fill turned white: the scene paints its own white background.
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        // The red line, running to x = 1e12, still reaches the right side of the 200 pixel canvas.
        QCOMPARE(image.pixelColor(195, 20), QColor(Qt::red));
        QCOMPARE(image.pixelColor(100, 40), QColor(Qt::white));
        // The oval's centre shows its fill colour, 0x00FFFF.
        QCOMPARE(image.pixelColor(100, 70), QColor(Qt::cyan));
        bool text = false;
        // The number is placed at (150, 95); any pixel darker than mid grey in the box above and
        // to the right of it shows that text was drawn.
        for (int x = 148; x < 165; ++x)
            for (int y = 80; y < 96; ++y)
                text = text || qGray(image.pixel(x, y)) < 128;
        QVERIFY(text);
    }

    void scanReadSmallerIsDrawnAsLargeAsTheWholeScanEachSideAtItsOwnScale() {
        // A scan of 40 x 20 pixels read at a quarter across and a tenth down: each side at its own scale.
        QImage read(10, 2, QImage::Format_RGB32);
        read.fill(Qt::blue);
        PictureShape pix = NewPictureShape(read, QSize(40, 20));
        pix.opacity = 100.0;
        PlotScene scene;
        scene.picture = true;
        QImage image(100, 50, QImage::Format_RGB32);
        QPainter g(&image);
        PaintPlotScene(g, scene, &pix, 0, 0, 100, 50);
        g.end();
        // The picture covers 40 by 20 pixels from the origin: (1, 1) and (38, 18) lie inside and
        // are blue, while (42, 10) to its right and (20, 22) below it stay white.
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(38, 18), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(42, 10), QColor(Qt::white));
        QCOMPARE(image.pixelColor(20, 22), QColor(Qt::white));
    }
};

QTEST_MAIN(PlotRendererTest)
#include "PlotRendererTest.moc"
