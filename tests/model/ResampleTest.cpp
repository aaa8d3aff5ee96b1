/*
 * Tests how clicks digitized with the mouse are resampled into an ad hoc bed. Each case builds a
 * list of clicks and gaps, copies it into the model's one-based arrays, runs ReSampleDefBeds on
 * bed 1 and reads the bed's vertices back. The cases check the count and spacing along straight
 * clicks, that a gap splits the clicks into pieces and is left out of the length, that every click
 * survives, that the output is capped at the bed table's room, and that a bed number outside the
 * table throws before anything is written.
 */
#include "model/ModelState.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ostrel;

namespace {

constexpr double kTol = 1e-9; // internal units

// Clicks as the mouse gives them. Each entry in gaps is the one-based index of the click that
// starts a new piece, so {3} breaks the line between clicks 2 and 3.
struct Digitized {
    std::vector<Vertex> points;
    std::vector<Integer> gaps; // first point after each gap
};

// Resamples the clicks into ad hoc bed 1 of a fresh model and returns the bed's points.
std::vector<Vertex> Resample(const Digitized& in, ModelState& m) {
    // The one-based arrays hold at least 100 points and 6 gaps even for smaller inputs. Only the
    // counts passed to ReSampleDefBeds say how much of them is read.
    Array1<Vertex> points(std::max<Integer>(100, static_cast<Integer>(in.points.size())));
    for (size_t k = 0; k < in.points.size(); ++k)
        points(static_cast<Integer>(k) + 1) = in.points[k];
    Array1<Integer> gaps(std::max<Integer>(6, static_cast<Integer>(in.gaps.size())));
    for (size_t k = 0; k < in.gaps.size(); ++k)
        gaps(static_cast<Integer>(k) + 1) = in.gaps[k];
    // nDbeds picks the bed that is written. The last test shows that 0 and kBedBound + 1 are
    // refused.
    m.nDbeds = 1;
    m.ReSampleDefBeds(points, gaps, static_cast<Integer>(in.points.size()),
                      static_cast<Integer>(in.gaps.size()));
    std::vector<Vertex> out;
    for (Integer k = 1; k <= m.dBed(1).nVert; ++k)
        out.push_back(m.defBeds(1, k));
    return out;
}

// Runs the resampling on a fresh default model when the caller needs only the points.
std::vector<Vertex> Resample(const Digitized& in) {
    ModelState m;
    return Resample(in, m);
}

// Uses exact equality, so a click counts as kept only if it comes out unchanged.
bool Contains(const std::vector<Vertex>& out, const Vertex& v) {
    for (const Vertex& p : out)
        if (p == v)
            return true;
    return false;
}

} // namespace

// Each line gives 500 points, spaced by its length over 499 steps. For example, 499 units to the
// right gives a step of 1, and the diagonal of 998 by 998 gives a step of (-2, 2).
TEST(Resample, StraightClicksGiveFiveHundredPointsAtTheSpacing) {
    struct Case {
        const char* name;
        Vertex from, to;
        double stepX, stepY;
    } cases[] = {
        {"to the right", {0, 0}, {499, 0}, 1, 0},
        {"to the left", {499, 0}, {0, 0}, -1, 0},
        {"straight up", {10, 0}, {10, -499}, 0, -1},
        {"diagonal down and left", {0, 0}, {-998, 998}, -2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelState m;
        const std::vector<Vertex> out = Resample({{c.from, c.to}, {}}, m);
        ASSERT_EQ(out.size(), 500u);
        EXPECT_EQ(m.dBed(1).nVert, 500);
        EXPECT_EQ(out.front(), c.from);
        EXPECT_EQ(out.back(), c.to);
        for (size_t k = 0; k < out.size(); ++k) {
            ASSERT_NEAR(out[k].x, c.from.x + c.stepX * k, kTol) << "point " << k + 1;
            ASSERT_NEAR(out[k].y, c.from.y + c.stepY * k, kTol) << "point " << k + 1;
        }
    }
}

TEST(Resample, GapKeepsItsTwoSidesApartAndDoesNotCountInTheLength) {
    // Clicks 1 and 2 span 499 units and fill 500 points at spacing 1. Click 3 lies after the gap
    // and is kept on its own, which makes 501 points.
    const std::vector<Vertex> out = Resample({{{0, 0}, {499, 0}, {600, 50}}, {3}});
    ASSERT_EQ(out.size(), 501u);
    for (size_t k = 0; k < 500; ++k)
        ASSERT_NEAR(out[k].x, static_cast<double>(k), kTol) << "point " << k + 1;
    EXPECT_EQ(out[499], (Vertex{499, 0}));
    EXPECT_EQ(out[500], (Vertex{600, 50}));
}

TEST(Resample, PointsAfterAGapContinueAtTheSameSpacing) {
    // Two pieces of 249.5 units each: spacing 1, and nothing between x = 249.5 and x = 1000. The
    // step onto a click is the remainder of whole steps: at least 1 and under 2.
    const std::vector<Vertex> out = Resample({{{0, 0}, {249.5, 0}, {1000, 0}, {1249.5, 0}}, {3}});
    ASSERT_EQ(out.size(), 500u);
    EXPECT_EQ(out[248], (Vertex{248, 0}));
    // The click at 249.5 is reached by a final step of 1.5, and the next point is the first click
    // after the gap.
    EXPECT_EQ(out[249], (Vertex{249.5, 0}));
    EXPECT_EQ(out[250], (Vertex{1000, 0}));
    EXPECT_EQ(out[251], (Vertex{1001, 0}));
    for (const Vertex& p : out)
        EXPECT_FALSE(p.x > 249.5 && p.x < 1000) << "point at x = " << p.x;
    for (size_t k = 1; k < out.size(); ++k) {
        // Skips the jump across the gap, which is no step along the bed.
        if (out[k - 1].x != 249.5) {
            ASSERT_LT(out[k].x - out[k - 1].x, 2.0);
        }
    }
}

TEST(Resample, EveryClickStaysAndClicksCloserThanTheSpacingGetNothingBetween) {
    struct Case {
        const char* name;
        Digitized in;
        size_t count;
    } cases[] = {
        {"single click", {{{7, 8}}, {}}, 1},
        {"all clicks on one place", {{{5, 5}, {5, 5}, {5, 5}}, {}}, 3},
        {"repeated click in a line", {{{0, 0}, {499, 0}, {499, 0}}, {}}, 501},
        {"many close clicks after a long one",
         {{{0, 0}, {998, 0}, {999, 0}, {999.5, 0}, {1000, 0}}, {}},
         502},
        {"gap on the dropped finishing click", {{{0, 0}, {499, 0}}, {3}}, 500},
        {"no clicks", {{}, {}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vertex> out = Resample(c.in);
        EXPECT_EQ(out.size(), c.count);
        for (const Vertex& v : c.in.points)
            EXPECT_TRUE(Contains(out, v)) << "click (" << v.x << ", " << v.y << ")";
        for (const Vertex& p : out) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // A default Vertex that was never clicked would mean an unwritten array slot leaked
            // into the bed.
            EXPECT_FALSE(p == (Vertex{}) && !Contains(c.in.points, Vertex{}));
        }
    }
    // Spacing 1000 / 499: 497 points inside the long segment, then only the close clicks themselves.
    const std::vector<Vertex> close = Resample({{{0, 0}, {998, 0}, {999, 0}, {999.5, 0}, {1000, 0}}, {}});
    ASSERT_EQ(close.size(), 502u);
    EXPECT_NEAR(close[497].x, 497 * 1000.0 / 499.0, kTol);
    EXPECT_EQ(close[498], (Vertex{998, 0}));
    EXPECT_EQ(close[499], (Vertex{999, 0}));
}

TEST(Resample, BedNeverPassesTheRoomOfAnAdHocBed) {
    // 599 short segments each keep their end point, and a long one is filled at the spacing: 1069
    // points, more than a bed holds.
    Digitized shortThenLong;
    for (int k = 0; k < 600; ++k)
        shortThenLong.points.push_back({static_cast<double>(k), 0});
    shortThenLong.points.push_back({10000, 0});
    // More clicks than a bed can hold.
    Digitized tooManyClicks;
    for (int k = 0; k < 1500; ++k)
        tooManyClicks.points.push_back({static_cast<double>(k), static_cast<double>(k % 2)});

    ModelState m;
    const std::vector<Vertex> filled = Resample(shortThenLong, m);
    // ub2 is the room of one ad hoc bed, so the bed is cut at that many points.
    EXPECT_EQ(filled.size(), static_cast<size_t>(m.defBeds.ub2()));
    for (const Vertex& v : shortThenLong.points)
        EXPECT_TRUE(Contains(filled, v)) << "click at x = " << v.x;
    // Strictly rising x shows that cutting kept the points in order and dropped no click before
    // the end.
    for (size_t k = 1; k < filled.size(); ++k)
        ASSERT_GT(filled[k].x, filled[k - 1].x);

    // Reuses the same model, so this run overwrites bed 1 from the last one.
    const std::vector<Vertex> clicks = Resample(tooManyClicks, m);
    EXPECT_EQ(clicks.size(), static_cast<size_t>(m.defBeds.ub2()));
    EXPECT_EQ(clicks.front(), tooManyClicks.points.front());
    EXPECT_EQ(clicks.back(), tooManyClicks.points.back());
}

TEST(Resample, BedNumberOutsideTheTableIsRefusedBeforeAnythingIsWritten) {
    Array1<Vertex> points(100);
    points(1) = {1, 2};
    points(2) = {500, 2};
    Array1<Integer> gaps(6);
    for (Integer n : {Integer{0}, kBedBound + 1}) {
        ModelState m;
        m.nDbeds = n;
        // A copy taken before the call, to show the throw left the table untouched.
        const Array2<Vertex> before = m.defBeds;
        EXPECT_THROW(m.ReSampleDefBeds(points, gaps, 2, 0), std::out_of_range) << "bed " << n;
        EXPECT_TRUE(m.defBeds == before);
    }
}
