/*
 * Tests the drawing of the scale axes. TickInterval turns a scale of units per pixel into a label
 * step; DrawScale appends CanvasOps for a given canvas size, scroll offset and reach beyond the
 * canvas. The ops are two axis lines first, then tick lines and Number labels. The fixture fixes
 * the origin at (30, 515) with scale 1, and its helpers pick out the Number ops. The tests check
 * label placement on either side of an axis, scrolling, tick spacing, and the bound on how many
 * ops any scale or origin produces.
 */
#include "session/ScaleAxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace ostrel {
namespace {

// Intervals follow a 1-2-4-5 series times a power of ten. For example, scale 0.5 gives 40 units,
// which is 80 pixels.
TEST(ScaleAxes, TickIntervalPutsTicksMoreThan50AndAtMost100PixelsApart) {
    struct Case {
        double scale;
        Integer interval;
    } cases[] = {
        {0.01, 1},
        {0.0499, 1},
        {0.05, 5},
        {0.09, 5},
        {0.1, 10},
        {0.2, 20},
        {0.5, 40},
        {0.8, 50},
        {1.0, 100},
        {1.99, 100},
        {2.5, 200},
        {4.0, 400},
        {8.0, 500},
        {10.0, 1000},
        {20.0, 2000},
        {40.0, 4000},
        {80.0, 5000},
        {150.0, 10000},
        {199.9, 10000},
        // Past the listed values the 1-2-4-5 series goes on.
        {200.0, 20000},
        {400.0, 40000},
        {800.0, 50000},
        {1000.0, 100000},
        {3.0e6, 200000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TickInterval(c.scale), c.interval) << "scale " << c.scale;
        // The interval never drops below 1, so at scale 0.0499 ticks are 1 / 0.0499 ≈ 20 pixels
        // apart and the spacing check is skipped.
        if (c.scale >= 0.05) {
            // t is the pixel gap between ticks. For example, scale 8 with interval 500 gives 62.5.
            const double t = static_cast<double>(c.interval) / c.scale;
            EXPECT_GT(t, 50.0) << "scale " << c.scale;
            EXPECT_LE(t, 100.0) << "scale " << c.scale;
        }
    }
}

TEST(ScaleAxes, ScaleThatIsNotAFiniteNumberAboveZeroHasNoTicks) {
    // A finite but huge scale such as 1e30 also gets no ticks.
    for (const double scale : {0.0, -1.0, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), 1.0e30})
        EXPECT_EQ(TickInterval(scale), 0) << scale;
}

struct AxesFixture : ::testing::Test {
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
    ModelState& m = *model;
    std::vector<CanvasOp> ops;

    AxesFixture() {
        m.OriginX = 30;
        m.OriginY = 515;
        m.scale = 1.0;
    }

    std::vector<CanvasOp> Labels() const {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : ops)
            if (op.kind == CanvasOp::Kind::Number)
                out.push_back(op);
        return out;
    }
    // Returns the first label with that value, or null. The pointer is only good until ops next
    // changes.
    const CanvasOp* Label(long long value) const {
        for (const CanvasOp& op : ops)
            if (op.kind == CanvasOp::Kind::Number && op.number == value)
                return &op;
        return nullptr;
    }
};

TEST_F(AxesFixture, DefaultOriginPutsLabelsLeftOfTheVerticalAxisAndBelowTheHorizontalOne) {
    // The arguments are canvas width 800 and height 565, scroll (0, 0), and ticks reaching 3000
    // pixels past the canvas.
    DrawScale(m, 800, 565, 0, 0, 3000, ops);
    ASSERT_GE(ops.size(), 2u);
    // The two axis lines span the visible canvas.
    EXPECT_EQ(ops[0].x1, 30);
    EXPECT_EQ(ops[0].y1, 0);
    EXPECT_EQ(ops[0].y2, 565);
    for (const CanvasOp& op : ops)
        EXPECT_EQ(op.pen, (PlotPen{0xB3B3B3, 1.0}));

    const CanvasOp* up = Label(100); // above the origin on the vertical axis
    ASSERT_NE(up, nullptr);
    // The label would start at 30 - 45 = -15, so it is held at the canvas's left edge, 0.
    EXPECT_EQ(up->x1, 0); // 45 left of the axis would start outside the canvas
    // Labels sit 4 pixels below their tick's y.
    EXPECT_EQ(up->y1, 515 - 100 + 4);
    const CanvasOp* down = Label(-100);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->x1, 0);
    EXPECT_EQ(down->y1, 515 + 100 + 4);
    // The horizontal axis: 100 at x = 130 below the axis.
    bool found = false;
    for (const CanvasOp& op : Labels())
        if (op.number == 100 && op.x1 == 130 - 15) {
            EXPECT_EQ(op.y1, 515 + 18);
            found = true;
        }
    EXPECT_TRUE(found);
    // Ticks reach DrawingAreaDim beyond the canvas: the last label above is at most 3000 up.
    long long top = 0;
    for (const CanvasOp& op : Labels())
        if (op.x1 == 0)
            top = std::max(top, op.number);
    // The canvas top is 515 pixels above the origin, and 3000 more gives 3515 units at scale 1.
    // The last label of step 100 is therefore 3500.
    EXPECT_EQ(top, 3500);
}

TEST_F(AxesFixture, OriginInTheRightOrUpperHalfMovesTicksToTheOtherSide) {
    // An origin exactly at mid-width already counts as the right half.
    m.OriginX = 400; // exactly the middle of an 800 wide canvas
    m.OriginY = 200; // upper half of 565
    DrawScale(m, 800, 565, 0, 0, 3000, ops);
    const CanvasOp* up = Label(100);
    ASSERT_NE(up, nullptr);
    bool vertical = false, horizontal = false;
    for (const CanvasOp& op : ops) {
        // The tick for 100 on the vertical axis is at y = 200 - 100 and runs right from x 400 to
        // 405.
        if (op.kind == CanvasOp::Kind::Line && op.y1 == 100 && op.x1 == 400)
            vertical = op.x2 == 405; // tick to the right
        if (op.kind == CanvasOp::Kind::Line && op.x1 == 500 && op.y1 == 200)
            horizontal = op.y2 == 195; // tick upwards
        // The horizontal axis's 100 label is at 500 - 15 and sits above the axis, at 190.
        if (op.kind == CanvasOp::Kind::Number && op.number == 100 && op.x1 == 485) {
            EXPECT_EQ(op.y1, 190);
        }
    }
    EXPECT_TRUE(vertical);
    EXPECT_TRUE(horizontal);
}

TEST_F(AxesFixture, ScrollingMovesTheAxesButNotTheValues) {
    // The scroll is added to screen positions: the vertical axis moves to 30 - 120 = -90, while
    // label values stay put.
    DrawScale(m, 800, 565, -120, 35, 3000, ops);
    EXPECT_EQ(ops[0].x1, 30 - 120);
    const CanvasOp* up = Label(200);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->y1, 515 + 35 - 200 + 4);
}

TEST_F(AxesFixture, TickSpacingFollowsTheScale) {
    struct Case {
        double scale;
        long long firstLabel;
        double spacing;
    } cases[] = {
        {0.5, 40, 80.0}, {0.8, 50, 62.5}, {2.5, 200, 80.0}, {0.01, 1, 100.0}, {150.0, 10000, 200.0 / 3.0}};
    for (const Case& c : cases) {
        m.scale = c.scale;
        ops.clear();
        DrawScale(m, 800, 565, 0, 0, 3000, ops);
        bool found = false;
        for (const CanvasOp& op : Labels())
            if (op.number == c.firstLabel && op.y1 > 500) { // horizontal axis, right of the origin
                // Adding 15 recovers the tick's x, and subtracting the origin's 30 gives the gap
                // to the first tick.
                EXPECT_NEAR(op.x1 + 15 - 30, c.spacing, 1e-9) << c.scale;
                found = true;
            }
        EXPECT_TRUE(found) << c.scale;
    }
}

TEST_F(AxesFixture, EveryScaleKeepsTheTickCountSmall) {
    for (const double scale : {1e-9, 0.05, 1.0, 199.0, 200.0, 5.0e4, 1.0e12, 1.0e30, 0.0}) {
        m.scale = scale;
        ops.clear();
        DrawScale(m, 1158, 565, 0, 0, 3000, ops);
        // At most two axis lines plus 4 × 150 tick and label ops, at every scale tried.
        EXPECT_LE(ops.size(), 2u + 4u * 150u) << scale;
    }
    m.scale = 0.0;
    ops.clear();
    DrawScale(m, 1158, 565, 0, 0, 3000, ops);
    EXPECT_EQ(ops.size(), 2u); // the axes without ticks
}

TEST_F(AxesFixture, FarOriginOnlyMakesTicksThatScrollingCanShow) {
    // With the origin far off to the left, ticks are still made only from 3000 left of the canvas
    // to past its far edge plus 2900.
    m.OriginX = -100000000;
    DrawScale(m, 1158, 565, 0, 0, 3000, ops);
    EXPECT_LE(ops.size(), 2u + 4u * 150u);
    bool reachesFarEdge = false;
    for (const CanvasOp& op : ops)
        if (op.kind == CanvasOp::Kind::Line && op.y1 == 515 && op.y2 == 520 && op.x1 > 1158 + 2900)
            reachesFarEdge = true;
    EXPECT_TRUE(reachesFarEdge);
    for (const CanvasOp& op : ops) {
        if (op.kind == CanvasOp::Kind::Line && op.y2 == 520) {
            EXPECT_GE(op.x1, -3000.0);
        }
    }
}

} // namespace
} // namespace ostrel
