#include "session/CanvasReadouts.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

constexpr Integer kOriginX = 30;
constexpr Integer kOriginY = 515;

ModelState Mapped(double scale) {
    ModelState m;
    m.OriginX = kOriginX;
    m.OriginY = kOriginY;
    m.scale = scale;
    return m;
}

} // namespace

TEST(CanvasReadouts, PositionInModelUnitsOrWithShiftInPixelsOfTheStoredGeometry) {
    const struct {
        double scale;
        int X, Y, dx, dy;
        bool pixels;
        const char* text;
    } cases[] = {
        {1.0, kOriginX + 10, kOriginY - 20, 0, 0, false, "X = 10;  Y = 20"},
        {2.0, kOriginX + 110, kOriginY, 100, 0, false, "X = 20;  Y = 0"},
        {2.0, kOriginX + 110, kOriginY + 7, 100, -40, false, "X = 20;  Y = -94"},
        {0.5, kOriginX + 3, kOriginY, 0, 0, false, "X = 1.5;  Y = 0"},
        // Pixels: the internal point, whatever the scroll offsets.
        {2.0, 500, 300, 100, -40, true, "X = 400;  Y = 340"},
        {1.0, 500, 300, 0, 0, true, "X = 500;  Y = 300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PositionReadout(Mapped(c.scale), {c.X, c.Y, c.dx, c.dy, c.pixels}), QString(c.text));
    }
}

TEST(CanvasReadouts, DragLengthAndAngleRisingToTheRight) {
    const struct {
        double scale;
        int X, Y; // pointer; the press is at (400, 300)
        bool pixels;
        const char* text;
    } cases[] = {
        {1.0, 400, 250, false, "Length = 50.0;     Angle = 90.0"},
        {1.0, 400, 350, false, "Length = 50.0;     Angle = 90.0"}, // straight down reads 90 as well
        {1.0, 445, 255, false, "Length = 63.6;     Angle = 45.0"},
        {1.0, 445, 345, false, "Length = 63.6;     Angle = -45.0"},
        {1.0, 355, 255, false, "Length = 63.6;     Angle = -45.0"},
        {2.0, 445, 255, false, "Length = 127.3;     Angle = 45.0"},
        {2.0, 445, 255, true, "Length = 63.6;     Angle = 45.0"}, // pixels with Shift
        {1.0, 400, 300, false, "Length = .0;     Angle = 90.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The scroll offsets cancel.
        EXPECT_EQ(DragReadout(Mapped(c.scale), 400, 300, {c.X, c.Y, 37, -12, c.pixels}, false),
                  QString(c.text));
    }
}

TEST(CanvasReadouts, DragAngleWhileAFaultIsDrawnRunsFromItsLastFixedVertex) {
    ModelState m = Mapped(1.0);
    m.nr = 2;
    m.xyf(2) = {200.0, 300.0};
    // Pointer 30 right of and 30 above the vertex on screen, the plot scrolled by (10, -5); the
    // press lies elsewhere and does not count.
    const QString text = DragReadout(m, 0, 0, {240, 265, 10, -5, false}, true);
    EXPECT_TRUE(text.endsWith("Angle = 45.0")) << text.toStdString();
}
