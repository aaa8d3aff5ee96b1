/*
 * Checks the editing moves on a model: moving it, moving only the ad hoc beds, setting scale and
 * origin, and placing a scanned picture. Most tests copy FullModel into a before state and apply
 * one move to a copy. They then hand both states to ExpectEveryPointMoved with the screen position
 * each point should reach. Points are pixels with y growing downward, while typed distances are
 * model units, so u units is u / scale pixels and a positive Y goes up the screen. A refused move
 * must return false and leave every point where it was.
 */
#include "session/EditingMoves.h"
#include "model/PointSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Stands for an infinite scale or typed unit count, which the moves must refuse.
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(MoveModel, AtScaleTwoMovesEverySetButTheSurfaceByHalfTheTypedUnits) {
    ModelState before = FullModel();
    before.scale = 2.0;
    ModelState m = before;
    // At scale 2, 10 units right and -6 units up are 5 pixels right and 3 pixels down, since
    // screen y grows downward. Bed tops are held in model units and drop by the full 6.
    ASSERT_TRUE(MoveModel(m, 10.0, -6.0));
    // The growth surface is the one set left where it was.
    ExpectEveryPointMoved(
        before, m,
        [](const Vertex& p) {
            return Vertex{p.x + 5.0, p.y + 3.0};
        },
        "growth surface");
    for (Integer i = 1; i <= m.nbeds; ++i)
        EXPECT_DOUBLE_EQ(m.bed(i).top, before.bed(i).top - 6.0) << "bed " << i;
    // What stays: the tip copies, the origin, the slopes; the intercepts follow the fault.
    EXPECT_EQ(m.x_old, before.x_old);
    EXPECT_EQ(m.y_old, before.y_old);
    EXPECT_EQ(m.OriginX, before.OriginX);
    EXPECT_EQ(m.OriginY, before.OriginY);
    EXPECT_EQ(m.rampSlope(1), before.rampSlope(1));
    // The fault's intercept is recomputed from its moved first vertex and the unchanged slope, so
    // y = slope·x + d still passes through that vertex.
    EXPECT_NEAR(m.d(1), m.xyf(1).y - m.rampSlope(1) * m.xyf(1).x, 1e-9);
    // Likewise b puts the line of slope hwbSlope through the moved vertex nr + 1.
    EXPECT_NEAR(m.b, m.xyf(m.nr + 1).y - m.hwbSlope * m.xyf(m.nr + 1).x, 1e-9);
}

TEST(MoveModel, AdHocBedsMoveOnlyWhilePresent) {
    ModelState before = FullModel();
    before.dbeds = false;
    ModelState m = before;
    ASSERT_TRUE(MoveModel(m, 10.0, 0.0));
    // With dbeds false the ad hoc beds count as absent, so their points keep their place while the
    // ordinary beds move by the typed 10.
    EXPECT_EQ(m.defBeds(1, 1).x, before.defBeds(1, 1).x);
    EXPECT_EQ(m.beds(1, 1).x, before.beds(1, 1).x + 10.0);
}

TEST(MoveAdHocBeds, MovesTheAdHocBedsAndNothingElse) {
    ModelState before = FullModel();
    before.scale = 2.0;
    ModelState m = before;
    // At scale 2, 10 units each way are 5 pixels right and 5 pixels up, hence y − 5.
    ASSERT_TRUE(MoveAdHocBeds(m, 10.0, 10.0));
    for (Integer k = 1; k <= m.dBed(1).nVert; ++k) {
        EXPECT_DOUBLE_EQ(m.defBeds(1, k).x, before.defBeds(1, k).x + 5.0);
        EXPECT_DOUBLE_EQ(m.defBeds(1, k).y, before.defBeds(1, k).y - 5.0);
    }
    // Fault, beds and tops stay put.
    EXPECT_EQ(m.xyf(1).x, before.xyf(1).x);
    EXPECT_EQ(m.beds(1, 1).y, before.beds(1, 1).y);
    EXPECT_EQ(m.bed(1).top, before.bed(1).top);
}

TEST(EditingMoves, AScaleThatIsNotAFiniteNumberAboveZeroMovesNothing) {
    // Zero, negative, infinite and NaN scales make both moves return false, and the identity
    // mapping checks that no point moved.
    for (double scale : {0.0, -1.0, kInf, std::nan("")}) {
        ModelState before = FullModel();
        before.scale = scale;
        ModelState m = before;
        EXPECT_FALSE(MoveModel(m, 10.0, 10.0)) << scale;
        EXPECT_FALSE(MoveAdHocBeds(m, 10.0, 10.0)) << scale;
        ExpectEveryPointMoved(before, m, [](const Vertex& p) { return p; });
        EXPECT_EQ(m.bed(1).top, before.bed(1).top);
    }
}

TEST(SetScaleAndOrigin, ScaleFromPixelsAndUnits) {
    struct Case {
        double pixels, units;
        std::optional<double> scale;
    };
    // The scale is units over pixels taken without sign: 50 px for -100 units gives 2, and -40 px
    // for 10 units gives 0.25. Zero on either side, a quotient that overflows (1e300 / 1e-320) or
    // an infinite entry gives no scale.
    const Case cases[] = {
        {50, -100, 2.0},           {100, 100, 1.0},        {-40, 10, 0.25},
        {0, 100, std::nullopt},    {100, 0, std::nullopt}, {1e-320, 1e300, std::nullopt},
        {100, kInf, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> s = ScaleFromEntries(c.pixels, c.units);
        ASSERT_EQ(s.has_value(), c.scale.has_value()) << c.pixels << " px = " << c.units;
        if (s) {
            EXPECT_DOUBLE_EQ(*s, *c.scale);
        }
    }
    ModelState m;
    m.scale = 1.0;
    // At scale 1 the sheet shows 100 pixels for 100 units.
    EXPECT_EQ(ScaleEntriesOf(m).pixels, "100");
    EXPECT_EQ(ScaleEntriesOf(m).units, "100");
}

TEST(SetScaleAndOrigin, TheSheetReopensWithTextsItsOkayTakesAgain) {
    // 1000 pixels for 0.000002 units, scales that the shown digits round, scales typed at a bound
    // (whose quotients fall a unit in the last place outside it) and scales above 1e7 a pixel.
    for (const auto& [pixels, units] :
         {std::pair{"1000", "0.000002"}, std::pair{"3", "1"}, std::pair{"100", "250"},
          std::pair{"7", "0.0001"}, std::pair{"100", "1e-07"}, std::pair{"1000", "1e-06"},
          std::pair{"9", "9e-09"}, std::pair{"1", "1e-09"}, std::pair{"1", "1000000000"},
          std::pair{"1", "123456789.5"}, std::pair{"-3", "100000000"}}) {
        ScriptedPlatform seam;
        ScopedPlatform scoped(seam);
        const std::optional<double> typed = ScaleFromTexts(pixels, units);
        ASSERT_TRUE(typed) << pixels << " px = " << units;
        ModelState m;
        m.scale = *typed;
        const ScaleEntries shown = ScaleEntriesOf(m);
        const std::optional<double> again = ScaleFromTexts(shown.pixels, shown.units);
        ASSERT_TRUE(again) << shown.units.toStdString() << " " << seam.messages.join(" ").toStdString();
        // The distance for 100 pixels reads back to six decimals, or to six digits when smaller.
        const double units100 = 100.0 * *typed;
        // The distance for 100 pixels must match within 0.5e-6, or within 5 parts in a million
        // when larger. For 3 px = 1 unit, units100 is 33.33 and the tolerance is about 1.7e-4.
        EXPECT_NEAR(100.0 * *again, units100, std::max(0.5e-6, 5e-6 * units100)) << shown.units.toStdString();
    }
    ModelState tiny;
    tiny.scale = 0.000002 / 1000.0;
    // 2e-9 units a pixel shows as 2e-07 units for 100 pixels, in exponent form.
    EXPECT_EQ(ScaleEntriesOf(tiny).units, "2e-07");
}

TEST(SetScaleAndOrigin, ScalesJustOutsideTheBoundsAreRefused) {
    for (const auto& [pixels, units] : {std::pair{"100", "9.9999999e-08"}, std::pair{"1", "9.99999e-10"},
                                        std::pair{"0.5", "1000000000"}, std::pair{"1", "-1e-10"}}) {
        ScriptedPlatform seam;
        ScopedPlatform scoped(seam);
        // Each pair lies just outside 1e-9 to 1e9 units a pixel. 9.9999999e-08 over 100 is
        // 9.9999999e-10, 1e9 over 0.5 is 2e9, and -1e-10 counts as 1e-10. Each gives no scale and
        // exactly one message.
        EXPECT_FALSE(ScaleFromTexts(pixels, units)) << pixels << " px = " << units;
        EXPECT_EQ(seam.messages,
                  QStringList{"\"units\" divided by \"pixels\" must give a scale from 0.000000001 to "
                              "1000000000 units a pixel. Nothing was changed."});
    }
}

// Okay without edits: the fields hold what the sheet showed, which stands for the scale bit for bit,
// and the same scale leaves every point and top as it was, rescaled or not.
TEST(SetScaleAndOrigin, OkayWithoutEditsKeepsTheScaleTopsAndPointsBitForBit) {
    const struct {
        double scale;
        const char* pixels;
        const char* units;
    } cases[] = {
        {1.0, "100", "100"},
        {1.0 / 3.0, "100", "33.333333"}, // 3 pixels = 1 unit
        {0.7, "100", "70"},
        {1e-9, "100", "1e-07"},
        {2e-9, "100", "2e-07"},
        {1e-07 / 100.0, "100", "1e-07"}, // typed at the bound, a unit in the last place below it
        {1e7, "100", "1000000000"},
        {1e7 + 0.5, "1", "10000000.5"},
        {1e8 / 3.0, "1", "33333333.333333"},
        {1e9, "1", "1000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        ScriptedPlatform seam;
        ScopedPlatform scoped(seam);
        ModelState before = FullModel();
        before.scale = c.scale;
        for (Integer i = 1; i <= before.nbeds; ++i)
            before.bed(i).top = 10.0 * static_cast<double>(i);
        const ScaleEntries shown = ScaleEntriesOf(before);
        EXPECT_EQ(shown.pixels, c.pixels);
        EXPECT_EQ(shown.units, c.units);
        // Passing the shown entries lets the unedited texts stand for the exact scale, which is
        // why the check below uses EXPECT_EQ and no tolerance.
        const std::optional<double> kept = ScaleFromTexts(shown.pixels, shown.units, shown);
        ASSERT_TRUE(kept) << seam.messages.join(" ").toStdString();
        EXPECT_EQ(*kept, c.scale);
        // With and without rescaling, the same scale must leave tops and points identical.
        for (bool rescale : {false, true}) {
            ModelState m = before;
            ASSERT_TRUE(SetScaleAndOrigin(m, *kept, std::nullopt, rescale));
            for (Integer i = 1; i <= m.nbeds; ++i)
                EXPECT_EQ(m.bed(i).top, before.bed(i).top) << "bed " << i << " rescale " << rescale;
            const std::vector<PointSet> from = PointSets(before);
            const std::vector<PointSet> to = PointSets(m);
            for (size_t k = 0; k < from.size(); ++k)
                for (size_t j = 0; j < from[k].points.size(); ++j)
                    EXPECT_TRUE(to[k].points[j].x == from[k].points[j].x &&
                                to[k].points[j].y == from[k].points[j].y)
                        << from[k].name << " point " << j + 1 << " rescale " << rescale;
        }
    }
}

TEST(SetScaleAndOrigin, RescalingKeepsEveryPointsModelCoordinates) {
    ModelState before = FullModel();
    before.scale = 1.5;
    ModelState m = before;
    ASSERT_TRUE(SetScaleAndOrigin(m, 0.5, QPoint(300, 200), true));
    EXPECT_EQ(m.scale, 0.5);
    EXPECT_EQ(m.OriginX, 300);
    EXPECT_EQ(m.OriginY, 200);
    const auto model = [](const ModelState& s, const Vertex& p) {
        // Pixel to model is x = (px − OriginX)·scale and y = (OriginY − py)·scale. For example, a
        // point 10 pixels right of the old origin at scale 1.5 is x = 15, which at scale 0.5 lies
        // 30 pixels right of 300, at 330.
        return Vertex{(p.x - s.OriginX) * s.scale, (s.OriginY - p.y) * s.scale};
    };
    ExpectEveryPointMoved(before, m, [&](const Vertex& p) {
        const Vertex want = model(before, p); // the same model point under the new scale and origin
        return Vertex{want.x / m.scale + m.OriginX, m.OriginY - want.y / m.scale};
    });
}

TEST(SetScaleAndOrigin, WithoutRescalingPointsStayAndTopsFollowTheFirstVertexHeight) {
    ModelState before = FullModel();
    before.scale = 2.0;
    ModelState m = before;
    ASSERT_TRUE(SetScaleAndOrigin(m, 4.0, QPoint(100, 400), false));
    ExpectEveryPointMoved(before, m, [](const Vertex& p) { return p; });
    for (Integer i = 1; i <= m.nbeds; ++i) {
        // Points keep their pixels, and each top becomes the model height of the bed's first
        // vertex under the new origin and scale. For example, a top of 20 at scale 2 with OriginY
        // 500 puts that vertex at pixel y 490, so the new top is (400 − 490)·4 = −360.
        const double firstY = before.OriginY - before.bed(i).top / before.scale;
        EXPECT_NEAR(m.bed(i).top, (400 - firstY) * 4.0, 1e-9) << "bed " << i;
    }
}

TEST(SetScaleAndOrigin, AnUnusableScaleChangesNothing) {
    const ModelState before = FullModel();
    ModelState m = before;
    // A zero scale with a new origin, and an infinite one without: both are refused, leaving
    // scale, origin and every point unchanged.
    EXPECT_FALSE(SetScaleAndOrigin(m, 0.0, QPoint(1, 1), true));
    EXPECT_FALSE(SetScaleAndOrigin(m, kInf, std::nullopt, false));
    EXPECT_EQ(m.scale, before.scale);
    EXPECT_EQ(m.OriginX, before.OriginX);
    ExpectEveryPointMoved(before, m, [](const Vertex& p) { return p; });
}

TEST(PicturePlacement, OpeningTextsScaleOffsetsAndRotation) {
    PictureShape pix;
    pix.image = QImage(800, 600, QImage::Format_RGB32);
    pix.X = 400;
    pix.Y = 300;
    // A picture not yet scaled shows 100.0 percent.
    EXPECT_EQ(PictureEntriesOf(pix).scalePercent, "100.0");

    // Half size, the offset typed in model units at ten units a pixel, a quarter turn.
    ASSERT_TRUE(PlacePicture(pix, 50.0, false, 100.0, 0.0, 90.0, 10.0));
    // The arguments are 50 percent, a typed offset of 100 and 0 units, 90 degrees and 10 units a
    // pixel. 100 units is 10 pixels, so X goes from 400 to 410.
    EXPECT_EQ(pix.scale, 0.5);
    EXPECT_EQ(pix.X, 410.0);
    EXPECT_EQ(pix.Y, 300.0);
    // The stored rotation is in radians with its sign turned, while the sheet shows 90.0 degrees
    // again.
    EXPECT_DOUBLE_EQ(pix.rotation, -90.0 / 57.2957795131);
    EXPECT_EQ(PictureEntriesOf(pix).scalePercent, "50.0");
    EXPECT_EQ(PictureEntriesOf(pix).rotationDegrees, "90.0");

    // A positive Y moves the picture up; offsets are relative.
    ASSERT_TRUE(PlacePicture(pix, 50.0, false, 0.0, 100.0, 90.0, 10.0));
    // A Y of 100 units is 10 pixels up, giving 300 − 10. X keeps 410 because the X offset is 0.
    EXPECT_EQ(pix.Y, 290.0);

    // A dragged offset leaves the position to the mouse.
    ASSERT_TRUE(PlacePicture(pix, 75.0, true, 999.0, 999.0, 0.0, 10.0));
    // With the offset dragged, the 999s are ignored and only the scale changes.
    EXPECT_EQ(pix.X, 410.0);
    EXPECT_EQ(pix.scale, 0.75);

    // A typed offset needs a usable model scale.
    const PictureShape kept = pix;
    // Model scale 0 cannot turn a typed offset into pixels, so nothing is placed and the scale
    // stays 0.75.
    EXPECT_FALSE(PlacePicture(pix, 20.0, false, 1.0, 1.0, 0.0, 0.0));
    EXPECT_EQ(pix.scale, kept.scale);
}

TEST(PicturePlacement, FitWindowWidthPutsTheCornerAtTheTopLeft) {
    // A scan of 2000 x 1000 pixels, read whole or at a quarter, is fitted alike.
    for (const PictureShape& read :
         {NewPictureShape(QImage(2000, 1000, QImage::Format_RGB32)),
          NewPictureShape(QImage(500, 250, QImage::Format_RGB32), QSize(2000, 1000))}) {
        PictureShape pix = read;
        EXPECT_EQ(PictureEntriesOf(pix).scalePercent, "100.0");
        ASSERT_TRUE(FitPictureToWidth(pix, 1000, 0.0));
        // Fitting 2000 pixels into 1000 gives scale 0.5, and the centre at (500, 250) puts the
        // top-left corner at (0, 0). The quarter-size read is given the full 2000 x 1000 size and
        // is fitted the same way.
        EXPECT_EQ(pix.scale, 0.5);
        EXPECT_EQ(pix.X, 500.0);
        EXPECT_EQ(pix.Y, 250.0);
    }
    PictureShape none;
    // A shape with no image cannot be fitted.
    EXPECT_FALSE(FitPictureToWidth(none, 1000, 0.0));
}
