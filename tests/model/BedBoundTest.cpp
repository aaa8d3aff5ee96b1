// The bound of a model's beds: their points, each bed counted at the room it takes in the rectangular
// bed arrays (the points of the longest bed, at least kBedVertexBound), not their number.

#include "model/BedBound.h"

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
        bool roomForNew;         // or started afresh, for beds that replace every bed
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
        {"arrays with more rows than beds", kLargestModelBeds, kBedVertexBound, 1, 1001, false, false},
        {"the most beds after long beds", kBedBound, 5000, kLargestModelBeds, 1, false, true},
        {"counts no model holds", kBedBound, kBedVertexBound, kMost, kMost, false, false},
        {"points no model holds", kBedBound, kBedVertexBound, 2, kMost, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelState m;
        m.beds = Array2<Vertex>(c.rows, c.rowLength);
        EXPECT_EQ(BedArraysWithinBound(m, c.beds, c.points), c.within);
        EXPECT_EQ(RoomForNewBeds(m, c.beds, c.points), c.roomForNew);
        if (c.roomForNew) {
            MakeRoomForNewBeds(m, c.beds, c.points);
            EXPECT_GE(m.beds.ub1(), c.beds);
            EXPECT_GE(m.beds.ub2(), std::max(c.points, kBedVertexBound));
            EXPECT_LE(BedPoints(m.beds.ub1(), m.beds.ub2()), kLargestModelBedPoints);
        }
    }
}

TEST(BedBound, TheRefusalNamesTheBound) {
    EXPECT_EQ(kModelBedsRefusal,
              "A model can hold no more than 3200000 bed points (its beds times the points of its longest "
              "bed, at least 1000 a bed): 3200 beds of 1000 points, for one. Nothing was changed.");
}
