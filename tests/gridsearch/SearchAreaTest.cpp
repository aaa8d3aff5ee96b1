/*
 * Tests SetSearchArea, which turns a press and a release on the plot into a grid-search region. In
 * rectangle mode it sets the search bounds and the tip-position counts. In line mode it sets the
 * drawn fault segment, its dip and sense, and the count of positions along the line. Each test
 * builds a fresh Area, calls SetSearchArea once with the press point, the release point and the
 * plot's scroll offsets, then checks the resulting fields.
 */
#include "gridsearch/SearchArea.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrel {
namespace {

constexpr double kTol = 1e-9;

// Fixed step and counts let the expected model totals be worked out by hand; rect picks rectangle
// or line mode.
struct Area {
    GridSearchState search;
    ModelState model;
    Area(bool rect) {
        DefaultsState styles;
        model.SetDefaultValues(styles, 565);
        model.nr = 1;
        search.Automate.rectRegion = rect;
        search.XYstep = 10.0;
        search.nRamp = 4;
        search.nPS = 2;
        search.nTSA = 3;
        search.draggingMouseForGridSearch = true;
    }
};

TEST(SearchArea, RectangleIsTheSameWhicheverWayItIsDragged) {
    const struct {
        int xDown, yDown, x, y;
    } drags[] = {{300, 200, 205, 100}, {205, 100, 300, 200}, {205, 200, 300, 100}};
    for (const auto& d : drags) {
        SCOPED_TRACE(testing::Message() << "from (" << d.xDown << ", " << d.yDown << ")");
        Area a(true);
        // The offsets are subtracted: x 205..300 less 5 gives 200..295, and y 100..200 less -10
        // gives 110..210.
        ASSERT_EQ(SetSearchArea(a.search, a.model, d.xDown, d.yDown, d.x, d.y, 5, -10), SearchArea::Set);
        EXPECT_EQ(a.search.XminGS, 200);
        EXPECT_EQ(a.search.XmaxGS, 295);
        EXPECT_EQ(a.search.YminGS, 110);
        EXPECT_EQ(a.search.YmaxGS, 210);
        EXPECT_EQ(a.search.nX, 10); // 95 units in steps of 10
        // 100 units in steps of 10 gives 10 + 1 rows.
        EXPECT_EQ(a.search.nY, 11);
        // The rectangle total is nY * nX * nPS * nTSA * nRamp = 2640.
        EXPECT_EQ(a.search.totalModels, 11 * 10 * 2 * 3 * 4);
    }
}

TEST(SearchArea, LineBecomesTheFaultSegmentAndCountsWithoutRamps) {
    Area a(false);
    // 30 right and 40 up from the press, the plot scrolled by (5, -10).
    ASSERT_EQ(SetSearchArea(a.search, a.model, 100, 100, 130, 60, 5, -10), SearchArea::Set);
    // The drag is 30 by 40, so 50 long, giving 50 / 10 + 1 = 6 positions.
    EXPECT_EQ(a.search.nXY, 6);
    // Line mode multiplies nPS, nXY and nTSA but leaves out nRamp, giving 36.
    EXPECT_EQ(a.search.totalModels, 2 * 6 * 3);
    // The upper end is the release point less the offsets: (130 - 5, 60 + 10).
    EXPECT_EQ(a.model.xyf(2).x, 125);
    EXPECT_EQ(a.model.xyf(2).y, 70);
    // The dip is the angle of dy / dx = -40 / 30.
    EXPECT_NEAR(a.model.ramp(1), std::atan(-4.0 / 3.0), kTol);
    EXPECT_EQ(a.model.neg, 1);
    EXPECT_EQ(a.model.ramplength(1), kDrawnOpenSegmentLength);
    // The lower end lies on the line, below the beds.
    const Vertex& lower = a.model.xyf(1);
    EXPECT_NEAR((lower.y - 70) / (lower.x - 125), std::tan(a.model.ramp(1)), 1e-6);
    double xMin, yMin, xMax, yMax;
    a.model.bedMaxMin(xMin, yMin, xMax, yMax);
    // The lower end's y exceeds the largest y of any bed point.
    EXPECT_GT(lower.y, yMax);
}

TEST(SearchArea, LineDippingTheOtherWayIsANormalSense) {
    Area a(false);
    // A drag of -30 by -40 gives a slope of +4/3, so the dip is positive and the sense is -1.
    ASSERT_EQ(SetSearchArea(a.search, a.model, 100, 100, 70, 60, 0, 0), SearchArea::Set);
    EXPECT_GT(a.model.ramp(1), 0.0);
    EXPECT_EQ(a.model.neg, -1);
}

TEST(SearchArea, ResumedSearchKeepsItsModelCount) {
    for (bool rect : {true, false}) {
        Area a(rect);
        a.search.resumeInversion = true;
        a.search.totalModels = 1234;
        ASSERT_EQ(SetSearchArea(a.search, a.model, 100, 100, 130, 60, 0, 0), SearchArea::Set);
        EXPECT_EQ(a.search.totalModels, 1234);
    }
}

TEST(SearchArea, RefusedReleaseChangesNothing) {
    const struct {
        bool rect;
        int x, y;
        double XYstep;
        SearchArea result;
    } cases[] = {
        {false, 101, 101, 10.0, SearchArea::TooShort}, // 1.4 units: no dip to speak of
        {false, 100, 100, 10.0, SearchArea::TooShort},
        {true, 150, 150, 0.0, SearchArea::NoCount},
        {false, 150, 150, 0.0, SearchArea::NoCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "release at (" << c.x << ", " << c.y << ")");
        Area a(c.rect);
        a.search.XYstep = c.XYstep;
        // These copies are taken before the call so any change made by a refused release would
        // show.
        const GridSearchState search = a.search;
        const ModelState model = a.model;
        EXPECT_EQ(SetSearchArea(a.search, a.model, 100, 100, c.x, c.y, 0, 0), c.result);
        EXPECT_EQ(a.search.XminGS, search.XminGS);
        EXPECT_EQ(a.search.totalModels, search.totalModels);
        EXPECT_EQ(a.model.ramp(1), model.ramp(1));
        EXPECT_EQ(a.model.xyf(2).x, model.xyf(2).x);
    }
    // A rectangle of no size is one tip position.
    Area a(true);
    // Zero extent gives 0 / 10 + 1 position each way.
    ASSERT_EQ(SetSearchArea(a.search, a.model, 100, 100, 100, 100, 0, 0), SearchArea::Set);
    EXPECT_EQ(a.search.nX, 1);
    EXPECT_EQ(a.search.nY, 1);
}

} // namespace
} // namespace ostrel
