/*
 * Checks the geometry helpers the plot builds on: where the trishear boundary lines and the kink
 * axes end on the canvas, and how a scroll-bar value becomes a pixel offset. The fixture loads the
 * start-up model and changes single fields for each check, so each expected end follows from a
 * line y = slope·x + intercept.
 */
#include "session/PlotGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace ostrel {
namespace {

constexpr double kTol = 1e-9;

struct GeometryFixture : ::testing::Test {
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
    ModelState& m = *model;
    DefaultsState defaults;

    GeometryFixture() { m.SetDefaultValues(defaults, 565); }
};

TEST_F(GeometryFixture, TrishearZoneEndsFollowTheBoundaryLines) {
    const Vertex tip = m.xyf(2);
    double minX, minY, maxX, maxY;
    m.bedMaxMin(minX, minY, maxX, maxY);

    TrishearZoneLines z = TrishearZoneEnds(m);
    ASSERT_TRUE(z.hangingWallDrawn && z.footwallDrawn);
    EXPECT_NEAR(z.hangingWall.x1, tip.x, kTol);
    // The hanging-wall line y = hwbSlope·x + b meets the top edge y = 0 at x = −b / hwbSlope.
    EXPECT_NEAR(z.hangingWall.x2, -m.b / m.hwbSlope, kTol);
    EXPECT_NEAR(z.hangingWall.y2, 0.0, kTol);
    // The footwall line ends 300 pixels past the right edge of the beds, at its own height there.
    EXPECT_NEAR(z.footwall.x2, maxX + 300.0, kTol);
    EXPECT_NEAR(z.footwall.y2, m.fwbSlope * (maxX + 300.0) + m.c, kTol);

    // A zero hanging-wall slope never meets the top edge, so that line runs level from the tip to
    // the beds' right edge; neg = −1 moves the footwall end to 300 past the left edge.
    m.hwbSlope = 0.0;
    m.neg = -1;
    z = TrishearZoneEnds(m);
    EXPECT_NEAR(z.hangingWall.x2, maxX, kTol);
    EXPECT_NEAR(z.hangingWall.y2, tip.y, kTol);
    EXPECT_NEAR(z.footwall.x2, minX - 300.0, kTol);

    // An infinite footwall intercept leaves no finite end, so only the hanging-wall line is drawn.
    m.c = std::numeric_limits<double>::infinity();
    z = TrishearZoneEnds(m);
    EXPECT_TRUE(z.hangingWallDrawn);
    EXPECT_FALSE(z.footwallDrawn);
}

TEST_F(GeometryFixture, KinkAxisEndsWhereItMeetsTheTopEdge) {
    m.nr = 3;
    m.xyf(3) = {400, 300};
    m.xyf(4) = {500, 250};
    m.slopeKink(1) = -2.0;
    m.e(1) = 400.0;
    m.slopeKink(2) = 0.0; // horizontal: never meets y = 0
    m.e(2) = 300.0;

    PlotSegment axis;
    ASSERT_TRUE(KinkAxisLine(m, 1, axis));
    EXPECT_NEAR(axis.x1, m.xyf(2).x, kTol);
    EXPECT_NEAR(axis.y1, m.xyf(2).y, kTol);
    // Axis 1, y = −2x + 400, meets y = 0 at x = 400 / 2 = 200.
    EXPECT_NEAR(axis.x2, 200.0, kTol);
    EXPECT_NEAR(axis.y2, 0.0, kTol);
    EXPECT_FALSE(KinkAxisLine(m, 2, axis));
    // Negative zero is refused like zero.
    m.slopeKink(2) = -0.0;
    EXPECT_FALSE(KinkAxisLine(m, 2, axis));
    m.e(1) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(KinkAxisLine(m, 1, axis));
    // 1e300 / 1e-300 overflows to infinity, so this axis has no finite end.
    m.e(1) = 1e300;
    m.slopeKink(1) = 1e-300;
    EXPECT_FALSE(KinkAxisLine(m, 1, axis));
}

TEST(ScrollOffset, CentredBarsLeaveThePlotInPlace) {
    struct Case {
        int extent, other, value, previous, expected;
    } cases[] = {
        {900, 16, 50, 7, 0},  {900, 16, 0, 0, 2558}, {900, 16, 100, 0, -2558},
        {900, 16, 49, 0, 51}, {6016, 16, 0, 33, 33}, {7000, 16, 10, -4, -4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollOffset(3000, c.extent, c.other, c.value, c.previous), c.expected)
            << c.extent << " " << c.value;
}

} // namespace
} // namespace ostrel
