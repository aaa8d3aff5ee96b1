#include "model/BedBound.h"

#include <algorithm>
#include <limits>

namespace ostrel {

namespace {

// The row length of bed arrays made for nVert points: no shorter than New Model's beds.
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

bool RoomForNewBeds(Integer nBeds, Integer nVert) {
    return BedPoints(nBeds, nVert) <= kLargestModelBedPoints;
}

void MakeRoomForNewBeds(ModelState& m, Integer nBeds, Integer nVert) {
    // A model of no beds leaves the arrays as they are: what reads bed 1 of a model without beds
    // finds the points it found before.
    if (nBeds >= 1)
        m.beds.Redim(nBeds, FreshRowLength(nVert));
    m.GrowBedArrays(nBeds, nVert);
}

void GrowBedArraysWithinBound(ModelState& m, Integer nBeds, Integer nVert) {
    if (BedArraysWithinBound(m, nBeds, nVert))
        m.GrowBedArrays(nBeds, nVert);
    else
        MakeRoomForNewBeds(m, nBeds, nVert);
}

} // namespace ostrel
