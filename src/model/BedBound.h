#pragma once
// How large a model's beds may grow. What beds cost is their points: the bed arrays are rectangular,
// each bed with room for as many points as the longest, and never for fewer than kBedVertexBound
// (the room New Model's beds, ad hoc beds and clipped growth strata are written into). New Model,
// Add Beds and Ad Hoc->Forward make no model past the bound, and the reader of a model text file
// takes none, so that every model the program makes or reads is read back from its own model text
// file, and the largest such file is read in bounded memory.

#include "model/ModelState.h"

#include <QString>

namespace ostrel {

// The most bed points a model holds: its beds times the points each bed has room for, at least
// kBedVertexBound. 3200 beds of 1000 points, or 1600 of 2000: 51 MB of points, and a model text
// file whose text, the largest piece its reader holds, takes less than 512 MB.
inline constexpr Integer kLargestModelBedPoints = 3'200'000;
// The most beds a model holds: each costs at least kBedVertexBound points.
inline constexpr Integer kLargestModelBeds = kLargestModelBedPoints / kBedVertexBound;

// The bed points of nBeds beds with room for nVert points each: the points a bed has room for count
// kBedVertexBound at least. Saturates rather than overflows for any counts a file may give.
Integer BedPoints(Integer nBeds, Integer nVert);

// Whether a model's bed arrays, grown to hold nBeds beds of nVert points as GrowBedArrays grows
// them, are within the bound: the rule for beds added to the model's.
bool BedArraysWithinBound(const ModelState& m, Integer nBeds, Integer nVert);
// Whether nBeds beds of nVert points at the longest, which replace every bed of a model, are within
// the bound: they are judged by themselves, whatever the model held before.
bool RoomForNewBeds(Integer nBeds, Integer nVert);
// Makes the bed arrays the room those beds take, nBeds rows of nVert points (at least
// kBedVertexBound), whatever they held before. The beds' points are then all to be written anew;
// until then a point within both the old and the new arrays keeps its value, which is what a file's
// point line that lacks a coordinate leaves. With no beds the arrays stay as they are.
void MakeRoomForNewBeds(ModelState& m, Integer nBeds, Integer nVert);
// Room for nBeds beds of nVert points written anew over the model's for a while and then put back
// (a grid search's beds, and the model's after it): the arrays grow as GrowBedArrays grows them
// while they stay within the bound, and otherwise are made the room MakeRoomForNewBeds makes.
void GrowBedArraysWithinBound(ModelState& m, Integer nBeds, Integer nVert);

// The refusal of New Model, Add Beds and Ad Hoc->Forward for a model past the bound, in which the
// bound is explained.
inline const QString kModelBedsRefusal =
    QStringLiteral(
        "A model can hold no more than %1 bed points (its beds times the points of its longest bed, "
        "at least %2 a bed): %3 beds of %2 points, for one. Nothing was changed.")
        .arg(kLargestModelBedPoints)
        .arg(kBedVertexBound)
        .arg(kLargestModelBeds);

} // namespace ostrel
