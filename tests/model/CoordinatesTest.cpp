#include "model/ModelState.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

constexpr double kTol = 1e-9; // model units

ModelState WithMapping(Integer originX, Integer originY, double scale) {
    ModelState m;
    m.OriginX = originX;
    m.OriginY = originY;
    m.scale = scale;
    return m;
}

} // namespace

TEST(Coordinates, InternalPointsReadInModelUnitsWithElevationUpwards) {
    struct Case {
        Integer originX, originY;
        double scale;
        Integer x, y;
        double xm, ym;
    } cases[] = {
        {30, 515, 1.0, 30, 515, 0, 0},     {30, 515, 1.0, 130, 475, 100, 40},
        {30, 515, 2.0, 130, 475, 200, 80}, {30, 515, 1.0, 10, 600, -20, -85}, // left of and below the origin
        {-200, -40, 0.5, 0, 0, 100, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") at scale " << c.scale);
        const ModelState m = WithMapping(c.originX, c.originY, c.scale);
        double xm = 0, ym = 0;
        m.ScreenToModel(c.x, c.y, xm, ym);
        EXPECT_EQ(xm, c.xm);
        EXPECT_EQ(ym, c.ym);
        m.ScreenToModelReal(static_cast<double>(c.x), static_cast<double>(c.y), xm, ym);
        EXPECT_EQ(xm, c.xm);
        EXPECT_EQ(ym, c.ym);
        EXPECT_EQ(m.XmodXscr(static_cast<double>(c.x)), c.xm);
        EXPECT_EQ(m.YmodYscr(static_cast<double>(c.y)), c.ym);
    }
}

TEST(Coordinates, ModelPositionsEnteredByTheUserComeBackUnchanged) {
    // A dialog stores a model position as internal x = OriginX + xm / scale, y = OriginY - ym / scale.
    const double positions[][2] = {{0, 0}, {123.25, -47.5}, {-3000.1, 812.7}, {1e-3, 5e4}};
    for (double scale : {1.0, 2.0, 0.37}) {
        for (Integer originX : {Integer{0}, Integer{30}, Integer{-250}, Integer{4000}}) {
            for (Integer originY : {Integer{0}, Integer{550}, Integer{-75}}) {
                const ModelState m = WithMapping(originX, originY, scale);
                for (const auto& p : positions) {
                    const double x = originX + p[0] / scale;
                    const double y = originY - p[1] / scale;
                    double xm = 0, ym = 0;
                    m.ScreenToModelReal(x, y, xm, ym);
                    ASSERT_NEAR(xm, p[0], kTol)
                        << "scale " << scale << " origin " << originX << ", " << originY;
                    ASSERT_NEAR(ym, p[1], kTol)
                        << "scale " << scale << " origin " << originX << ", " << originY;
                    ASSERT_EQ(m.XmodXscr(x), xm);
                    ASSERT_EQ(m.YmodYscr(y), ym);
                }
            }
        }
    }
}
