#include "model/BedBound.h"

#include <algorithm>
#include <limits>

namespace ostrel {

namespace {

// The row length of bed arrays that start afresh for nVert points: no shorter than New Model's beds.
Integer FreshRowLength(Integer nVert) {
    return std::max(nVert, kBedVertexBound);
}

} // namespace

Integer BedPoints(Integer nBeds, Integer nVert) {
    const Integer beds = std::max<Integer>(nBeds, 0);
    const Integer points = FreshRowLength(nVert);
    // A count read from a file may be as large as an Integer holds.
    if (beds > 0 && points > std::numeric_limits<Integer>::max() / beds)
        return std::numeric_limits<Integer>::max();
    return beds * points;
}

bool BedArraysWithinBound(const ModelState& m, Integer nBeds, Integer nVert) {
    return BedPoints(std::max(m.beds.ub1(), nBeds), std::max(m.beds.ub2(), nVert)) <= kLargestModelBedPoints;
}

bool RoomForNewBeds(const ModelState& m, Integer nBeds, Integer nVert) {
    return BedArraysWithinBound(m, nBeds, nVert) ||
           BedPoints(std::max(m.beds.ub1(), nBeds), nVert) <= kLargestModelBedPoints;
}

void MakeRoomForNewBeds(ModelState& m, Integer nBeds, Integer nVert) {
    if (!BedArraysWithinBound(m, nBeds, nVert))
        m.beds = Array2<Vertex>(m.beds.ub1(), FreshRowLength(nVert));
    m.GrowBedArrays(nBeds, nVert);
}

} // namespace ostrel
