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
        // The digits follow the scale, here 100 pixels = 2e-07 units and 3 pixels = 1e6 units.
        {2e-9, kOriginX + 10, kOriginY - 20, 0, 0, false, "X = 0.00000002;  Y = 0.00000004"},
        {2e-9, kOriginX + 510, kOriginY + 7, 100, -40, false, "X = 0.00000082;  Y = -0.000000094"},
        {1e6 / 3.0, kOriginX + 10, kOriginY - 20, 0, 0, false, "X = 3333333.3;  Y = 6666666.7"},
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
        // Below scale 1 the length keeps a tenth of a pixel: 100 pixels = 2e-07 units, and 0.5.
        {2e-9, 445, 255, false, "Length = .0000001273;     Angle = 45.0"},
        {2e-9, 445, 255, true, "Length = 63.6;     Angle = 45.0"},
        {0.5, 445, 255, false, "Length = 31.82;     Angle = 45.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The scroll offsets cancel.
        EXPECT_EQ(DragReadout(Mapped(c.scale), 400, 300, {c.X, c.Y, 37, -12, c.pixels}, false),
                  QString(c.text));
    }
}

TEST(CanvasReadouts, DragAngleWhileAFaultIsDrawnIsThatOfTheSegmentBeingDragged) {
    const struct {
        const char* name;
        bool rampUp;
        Integer nr;
        int xDown, yDown, X, Y, dx, dy;
        const char* angle;
    } cases[] = {
        // A later segment runs from the last fixed vertex (200, 300): the pointer 30 right of and 30
        // above it on screen, the plot scrolled by (10, -5); the press lies elsewhere.
        {"later segment", false, 2, 0, 0, 240, 265, 10, -5, "Angle = 45.0"},
        {"later segment after a decollement", true, 3, 0, 0, 240, 265, 10, -5, "Angle = 45.0"},
        // The first drawn segment runs from the press, from model (100, 20) to (250, 60); the fault's
        // lower vertex still lies where the last fault left it.
        {"first segment", false, 1, 130, 495, 280, 455, 0, 0, "Angle = 14.9"},
        {"first segment from a decollement", true, 2, 130, 495, 280, 455, 0, 0, "Angle = 14.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelState m = Mapped(1.0);
        m.RampUp = c.rampUp;
        m.nr = c.nr;
        m.xyf(c.nr) = {200.0, 300.0};
        const QString text = DragReadout(m, c.xDown, c.yDown, {c.X, c.Y, c.dx, c.dy, false}, true);
        EXPECT_TRUE(text.endsWith(c.angle)) << text.toStdString();
    }
}
