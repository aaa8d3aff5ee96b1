// The bound of a model's beds: their points, each bed counted at the room it takes in the rectangular
// bed arrays (the points of the longest bed, at least kBedVertexBound), not their number.

#include "model/BedBound.h"
#include "model/AdHocBeds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace ostrel;

TEST(BedBound, AModelIsBoundedByItsBedPointsNotByItsBeds) {
    constexpr Integer kMost = std::numeric_limits<Integer>::max();
    struct Case {
        const char* what;
        Integer rows, rowLength; // the bed arrays before
        Integer beds, points;    // asked for
        bool within;             // grown as they are
        bool roomForNew;         // beds that replace every bed, whatever the arrays held
    };
    const Case cases[] = {
        {"the default model", kBedBound, kBedVertexBound, 5, 30, true, true},
        {"2501 beds of 50 points", kBedBound, kBedVertexBound, 2501, 50, true, true},
        {"3000 beds of 50 points", kBedBound, kBedVertexBound, 3000, 50, true, true},
        {"the most beds of 1000 points", kBedBound, kBedVertexBound, kLargestModelBeds, 1000, true, true},
        {"a bed more", kBedBound, kBedVertexBound, kLargestModelBeds + 1, 1, false, false},
        {"half the beds, twice as long", kBedBound, kBedVertexBound, kLargestModelBeds / 2, 2000, true, true},
        {"and one point longer", kBedBound, kBedVertexBound, kLargestModelBeds / 2, 2001, false, false},
        {"one bed of all the points", 0, kBedVertexBound, 1, kLargestModelBedPoints, true, true},
        {"and one point more", 0, kBedVertexBound, 1, kLargestModelBedPoints + 1, false, false},
        {"arrays with more rows than beds", kLargestModelBeds, kBedVertexBound, 1, 1001, false, true},
        {"a bed of 160001 points in the arrays a program starts with", kBedBound, kBedVertexBound, 1, 160001,
         false, true},
        {"4 beds of 800000 points", kBedBound, kBedVertexBound, 4, 800000, false, true},
        {"and one point longer", kBedBound, kBedVertexBound, 4, 800001, false, false},
        {"the most beds after long beds", kBedBound, 5000, kLargestModelBeds, 1, false, true},
        {"counts no model holds", kBedBound, kBedVertexBound, kMost, kMost, false, false},
        {"points no model holds", kBedBound, kBedVertexBound, 2, kMost, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelState m;
        m.beds = Array2<Vertex>(c.rows, c.rowLength);
        EXPECT_EQ(BedArraysWithinBound(m, c.beds, c.points), c.within);
        EXPECT_EQ(RoomForNewBeds(c.beds, c.points), c.roomForNew);
        if (!c.roomForNew)
            continue;
        // Beds in place of every bed: the arrays start at the rows and the row length they need.
        MakeRoomForNewBeds(m, c.beds, c.points);
        EXPECT_EQ(m.beds.ub1(), c.beds);
        EXPECT_EQ(m.beds.ub2(), std::max(c.points, kBedVertexBound));
        EXPECT_GE(m.bed.ub(), c.beds);
    }
}

TEST(BedBound, AdHocBedsInPlaceOfTheModelsAreJudgedByThemselvesAndAddedOnesByTheGrownArrays) {
    // A model of one bed of 200000 points, as a file holds it, and 20 ad hoc beds of 1000 points: in
    // place of the model's bed they take 20 rows of 1000 points; on top of it 21 rows of 200000.
    constexpr Integer kLong = 200000;
    ModelState m;
    DefaultsState defaults;
    m.beds = Array2<Vertex>(1, kLong);
    m.nbeds = 1;
    m.bed(1).nVert = kLong;
    m.dbeds = true;
    m.nDbeds = m.dBed.ub();
    for (Integer s = 1; s <= m.nDbeds; ++s) {
        m.dBed(s).nVert = m.defBeds.ub2();
        m.defBeds(s, m.defBeds.ub2()) = {static_cast<double>(s), 7.0};
    }
    EXPECT_FALSE(AdHocToForwardWithinBound(m, true));
    ASSERT_TRUE(AdHocToForwardWithinBound(m, false));
    AdHocToForward(m, defaults, false);
    EXPECT_EQ(m.nbeds, m.nDbeds);
    EXPECT_EQ(m.beds.ub1(), m.nDbeds);
    EXPECT_EQ(m.beds.ub2(), kBedVertexBound);
    EXPECT_EQ(m.beds(m.nbeds, kBedVertexBound), (Vertex{static_cast<double>(m.nDbeds), 7.0}));
    // and now there is room to add them on top
    EXPECT_TRUE(AdHocToForwardWithinBound(m, true));
}

TEST(BedBound, TheRefusalNamesTheBound) {
    EXPECT_EQ(kModelBedsRefusal,
              "A model can hold no more than 3200000 bed points (its beds times the points of its longest "
              "bed, at least 1000 a bed): 3200 beds of 1000 points, for one. Nothing was changed.");
}
