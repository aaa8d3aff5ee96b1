#include "model/ModelState.h"
#include "model/Platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ostrel;

namespace {

// One pre-growth bed and a flat growth bed 2 at height y from x = 0 to xEnd, its vertices spacing
// apart, clipped against the given surface. Coordinates are chosen so the crossings are exact.
struct ClipCase {
    ModelState m;
    ScriptedPlatform ui;
    ScopedPlatform scope{ui};

    ClipCase(const std::vector<Vertex>& surf, double y, double xEnd, double spacing = 1.0) {
        m.nbedsStart = 1;
        m.nbeds = 2;
        m.BedPtSpacing = spacing;
        BedProperties& b = m.bed(2);
        b.dip = 0.0;
        b.nVert = static_cast<Integer>(std::lround(xEnd / spacing)) + 1;
        for (Integer k = 1; k <= b.nVert; ++k)
            m.beds(2, k) = {static_cast<double>(k - 1) * spacing, y};
        m.nSurfVert = static_cast<Integer>(surf.size());
        for (Integer k = 1; k <= m.nSurfVert; ++k)
            m.surface(k) = surf[static_cast<size_t>(k - 1)];
    }

    Vertex Bed(Integer k) const { return m.beds(2, k); }
    Integer BedCount() const { return m.bed(2).nVert; }
    std::vector<Vertex> Surface() const {
        std::vector<Vertex> v;
        for (Integer k = 1; k <= m.nSurfVert; ++k)
            v.push_back(m.surface(k));
        return v;
    }
    std::vector<Vertex> BedPoints() const {
        std::vector<Vertex> v;
        for (Integer k = 1; k <= BedCount(); ++k)
            v.push_back(Bed(k));
        return v;
    }
};

// Points (x0, y0), (x0 + dx, y0 + dy), ... count of them.
std::vector<Vertex> Line(double x0, double y0, double dx, double dy, int count) {
    std::vector<Vertex> v;
    for (int i = 0; i < count; ++i)
        v.push_back({x0 + dx * i, y0 + dy * i});
    return v;
}

constexpr double kTol = 1e-9; // crossings are exact in these fixtures up to rounding

void ExpectPoint(const Vertex& v, double x, double y) {
    EXPECT_NEAR(v.x, x, kTol);
    EXPECT_NEAR(v.y, y, kTol);
}

const char* const kBelowMessage = "Bed specified is completely below the surface so nothing was was clipped!";

} // namespace

TEST(GrowthClip, WithoutGrowthStrataNothingChanges) {
    ClipCase c(Line(0, 144, 10, -10, 11), 112, 64);
    c.m.nbeds = 1;
    const auto surfaceBefore = c.Surface();
    c.m.DefineSurface();
    EXPECT_EQ(c.Surface(), surfaceBefore);
    EXPECT_EQ(c.BedCount(), 65);
    EXPECT_TRUE(c.ui.messages.isEmpty());
}

TEST(GrowthClip, BedWhollyAboveTheSurfaceBecomesTheSurface) {
    ClipCase c(Line(0, 200, 100, 10, 2), 112, 64);
    const auto bed = c.BedPoints();
    c.m.DefineSurface();
    EXPECT_EQ(c.Surface(), bed);
    EXPECT_EQ(c.BedPoints(), bed);
    EXPECT_TRUE(c.ui.messages.isEmpty());
}

TEST(GrowthClip, BedWhollyBelowTheSurfaceIsReportedAndNothingChanges) {
    ClipCase c(Line(0, 50, 100, 10, 2), 112, 64);
    const auto bed = c.BedPoints();
    const auto surface = c.Surface();
    c.m.DefineSurface();
    EXPECT_EQ(c.Surface(), surface);
    EXPECT_EQ(c.BedPoints(), bed);
    EXPECT_EQ(c.ui.messages, QStringList{kBelowMessage});
}

TEST(GrowthClip, EmptySurfaceComparesAsAPointAtTheOrigin) {
    // Below y = 0 the bed is below that point; above it the bed becomes the surface.
    struct Row {
        double y;
        bool copied;
    };
    for (const Row& row : {Row{112, false}, Row{-10, true}}) {
        SCOPED_TRACE(row.y);
        ClipCase c({}, row.y, 64);
        c.m.DefineSurface();
        EXPECT_EQ(c.m.nSurfVert, row.copied ? 65 : 0);
        EXPECT_EQ(c.ui.messages.size(), row.copied ? 0 : 1);
    }
}

TEST(GrowthClip, BedStartingBelowAndRisingAboveStartsAtTheCrossing) {
    // Surface descending 45 degrees; the flat bed at 112 crosses it at x = 32, between points 4 and 5.
    ClipCase c(Line(0, 80, 10, 10, 11), 112, 64);
    c.m.DefineSurface();

    // From the crossing in whole steps to the end point x = 64.
    ASSERT_EQ(c.BedCount(), 33);
    for (Integer k = 1; k <= 33; ++k)
        ExpectPoint(c.Bed(k), 31.0 + static_cast<double>(k), 112);

    // Old surface up to the crossing, the crossing, the bed, and the bed's end point (reached by the
    // build and placed again by the final extension).
    const auto s = c.Surface();
    ASSERT_EQ(s.size(), 38u);
    for (int i = 0; i < 4; ++i)
        ExpectPoint(s[static_cast<size_t>(i)], 10.0 * i, 80 + 10.0 * i);
    for (int i = 4; i < 36; ++i)
        ExpectPoint(s[static_cast<size_t>(i)], 28.0 + i, 112);
    ExpectPoint(s[36], 64, 112);
    ExpectPoint(s[37], 64, 112);
    EXPECT_TRUE(c.ui.messages.isEmpty());
}

TEST(GrowthClip, BedStartingAboveAndGoingBelowEndsBeforeTheCrossing) {
    // Surface rising 45 degrees from below the bed; crossing at x = 32.
    ClipCase c(Line(0, 144, 10, -10, 11), 112, 64);
    c.m.DefineSurface();

    ASSERT_EQ(c.BedCount(), 32);
    for (Integer k = 1; k <= 32; ++k)
        ExpectPoint(c.Bed(k), static_cast<double>(k - 1), 112);

    // The bed from its vertex 2, the crossing, then the rest of the old surface.
    const auto s = c.Surface();
    ASSERT_EQ(s.size(), 39u);
    for (int i = 0; i < 31; ++i)
        ExpectPoint(s[static_cast<size_t>(i)], 1.0 + i, 112);
    ExpectPoint(s[31], 32, 112);
    for (int i = 32; i < 39; ++i)
        ExpectPoint(s[static_cast<size_t>(i)], 40 + 10.0 * (i - 32), 144 - 40 - 10.0 * (i - 32));
}

TEST(GrowthClip, BedDippingUnderTheSurfaceKeepsOnlyTheTwoCrossingsThere) {
    // The surface rises above the bed between x = 32 and x = 64.
    ClipCase c({{0, 144}, {40, 104}, {56, 104}, {96, 144}}, 112, 96);
    c.m.DefineSurface();

    const auto bed = c.BedPoints();
    ASSERT_EQ(bed.size(), 66u);
    ExpectPoint(bed[31], 31, 112);
    ExpectPoint(bed[32], 32, 112); // goes below
    ExpectPoint(bed[33], 64, 112); // comes back up: joined by one straight segment
    ExpectPoint(bed[34], 65, 112);
    ExpectPoint(bed[65], 96, 112);

    // The surface follows the old surface between the crossings.
    const auto s = c.Surface();
    ASSERT_EQ(s.size(), 67u);
    ExpectPoint(s[0], 1, 112);
    ExpectPoint(s[31], 32, 112);
    ExpectPoint(s[32], 40, 104);
    ExpectPoint(s[33], 56, 104);
    ExpectPoint(s[34], 64, 112);
    ExpectPoint(s[66], 96, 112);
}

TEST(GrowthClip, BedLineThroughASurfaceVertexCrossesOnce) {
    // The bed at 110 meets the surface exactly at its vertex (30, 110).
    ClipCase c(Line(0, 80, 10, 10, 11), 110, 64);
    c.m.DefineSurface();
    // One crossing: the bed starts there and runs to its end; two would end it below the surface.
    ASSERT_EQ(c.BedCount(), 35);
    ExpectPoint(c.Bed(1), 30, 110);
    ExpectPoint(c.Bed(35), 64, 110);
    EXPECT_TRUE(c.ui.messages.isEmpty());
}

TEST(GrowthClip, ManyCrossingsAreAllKept) {
    // A saw-tooth surface crossing the bed 150 times: the envelope stays ordered along x.
    std::vector<Vertex> saw;
    for (int i = 0; i <= 150; ++i)
        saw.push_back({2.0 * i, i % 2 == 0 ? 100.0 : 120.0});
    ClipCase c(saw, 110, 300);
    ASSERT_NO_THROW(c.m.DefineSurface());
    const auto s = c.Surface();
    ASSERT_GT(s.size(), 150u);
    for (size_t i = 1; i < s.size(); ++i)
        EXPECT_LE(s[i - 1].x, s[i].x) << i;
    // The upper envelope: nowhere lower than the bed.
    for (const Vertex& v : s)
        EXPECT_LE(v.y, 110 + kTol);
    EXPECT_TRUE(c.ui.messages.isEmpty());
}

TEST(GrowthClip, BuildsPastTheirLimitsAreClampedAndReported) {
    // The bed is laid out 2 apart and rebuilt 0.5 apart, so the rebuild outgrows its limits.
    std::vector<Vertex> longSurface = Line(0, 100, 1, 0, 1990);
    longSurface.push_back({1990, 130});
    struct Row {
        const char* name;
        std::vector<Vertex> surface;
        double y;
        double xEnd;
        const char* message;
        Integer nVert;
        Integer nSurfVert;
    };
    const Row rows[] = {
        // Rising above at x = 5: the bed reaches 1000 vertices in the main build.
        {"bed limit", {{0, 100}, {10, 120}}, 110, 1024, "nSurfVert = 1001  i = 1000", 1000, 1001},
        // 1991 old surface points before the crossing: the surface fills up first.
        {"surface limit", longSurface, 110, 1998, "nSurfVert = 2000  i = 11", 11, 2000},
        // Back above at x = 64: the final extension reaches 1000 vertices.
        {"extension",
         {{0, 144}, {40, 104}, {56, 104}, {96, 144}},
         112,
         1024,
         "nSurfVert = 1001  i = 1000",
         1000,
         1001},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClipCase c(row.surface, row.y, row.xEnd, 2.0);
        c.m.BedPtSpacing = 0.5;
        ASSERT_NO_THROW(c.m.DefineSurface());
        EXPECT_EQ(c.ui.messages, QStringList{row.message});
        EXPECT_EQ(c.BedCount(), row.nVert);
        EXPECT_EQ(c.m.nSurfVert, row.nSurfVert);
    }
}
