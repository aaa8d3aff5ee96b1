#include "model/ModelState.h"

#include <gtest/gtest.h>

#include <array>

using namespace ostrel;

namespace {

// Bed i as a straight line of n vertices from a to b.
void StraightBed(ModelState& m, Integer i, Vertex a, Vertex b, Integer n) {
    m.bed(i).nVert = n;
    for (Integer k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k - 1) / static_cast<double>(n - 1);
        m.beds(i, k) = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }
}

using Box = std::array<double, 4>; // xMin, yMin, xMax, yMax

} // namespace

TEST(Extents, AreaBetweenTwoBeds) {
    struct Case {
        const char* what;
        Vertex jFirst, jLast;
        double scale;
        double area;
    };
    const Case cases[] = {
        {"beds in the same direction", {0, 130}, {100, 130}, 1.0, 3000.0},
        {"upper bed stored the other way", {100, 130}, {0, 130}, 1.0, 3000.0},
        {"half a model unit per pixel", {0, 130}, {100, 130}, 0.5, 750.0},
        // Crossing at x = 75: lobes of 1125 and 125 count against each other.
        {"beds that cross", {0, 130}, {100, 90}, 1.0, 1000.0},
        {"a bed with itself", {0, 100}, {100, 100}, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelState m;
        m.scale = c.scale;
        m.nbeds = 2;
        StraightBed(m, 1, {0, 100}, {100, 100}, 11);
        StraightBed(m, 2, c.jFirst, c.jLast, 21);
        double area = -1.0;
        m.CalcBedArea(2, 1, area);
        EXPECT_NEAR(area, c.area, 1e-9);
        m.CalcBedArea(1, 2, area);
        EXPECT_NEAR(area, c.area, 1e-9);
    }
}

TEST(Extents, AreaBetweenBedsLongerThanTheUsualVertexBound) {
    ModelState m;
    m.scale = 1.0;
    m.GrowBedArrays(2, 1500);
    m.nbeds = 2;
    StraightBed(m, 1, {0, 100}, {1499, 100}, 1500);
    StraightBed(m, 2, {0, 70}, {1499, 70}, 1500);
    double area = 0.0;
    m.CalcBedArea(2, 1, area);
    EXPECT_NEAR(area, 1499.0 * 30.0, 1e-6);
}

TEST(Extents, BedExtentsCountEveryBedShownOrNot) {
    ModelState m;
    m.nbeds = 3;
    StraightBed(m, 1, {50, 400}, {150, 390}, 5);
    StraightBed(m, 2, {-20, 380}, {120, 380}, 5);
    StraightBed(m, 3, {60, 350}, {260, 420}, 5);
    m.bed(3).shown = false;
    Box box{1, 2, 3, 4};
    m.bedMaxMin(box[0], box[1], box[2], box[3]);
    EXPECT_EQ(box, (Box{-20, 350, 260, 420}));
}

TEST(Extents, ShownLayersWidenTheBox) {
    ModelState m;
    m.nbeds = 1;
    StraightBed(m, 1, {0, 300}, {100, 300}, 3);
    m.nfaults = 1;
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        m.oldFaults(1, k) = {static_cast<double>(k) * 0.1 - 60.0, 310.0}; // x from -59.9 to -10
    m.nr = 2;
    m.xyf(1) = {30, 500};
    m.xyf(2) = {90, 280};
    m.xyf(3) = {400, 100}; // the tip never counts
    m.nDbeds = 1;
    m.dBed(1).nVert = 2;
    m.defBeds(1, 1) = {10, 250};
    m.defBeds(1, 2) = {130, 260};

    using L = ModelState::ShownLayers;
    struct Case {
        const char* what;
        L shown;
        Box expected;
    };
    const Case cases[] = {
        {"nothing shown", {}, {5, 6, 7, 8}},
        {"beds", {true, false, false, false}, {0, 300, 100, 300}},
        {"fault over the entry box", {false, false, true, false}, {5, 6, 90, 500}},
        {"beds and old faults", {true, true, false, false}, {-59.9, 300, 100, 310}},
        {"beds and fault", {true, false, true, false}, {0, 280, 100, 500}},
        {"beds and ad hoc beds", {true, false, false, true}, {0, 250, 130, 300}},
        {"every layer", {true, true, true, true}, {-59.9, 250, 130, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Box box{5, 6, 7, 8};
        m.getMaxMin(box[0], box[1], box[2], box[3], c.shown);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(box[i], c.expected[i], 1e-12) << "coordinate " << i;
    }
}
