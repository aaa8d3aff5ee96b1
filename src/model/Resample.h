#pragma once
// Point lines resampled from other geometry: whole steps along a segment, and thinning to the
// room their arrays hold.

#include "model/ModelState.h"

#include <cstddef>
#include <vector>

namespace ostrel {

// Whole steps of length s that fit into length L (0 when s or L is no positive number). A
// quotient a hair short of a whole number, as L / (L / 499) may come out in floating point, counts
// as that whole number, so that a line of one segment is always cut into exactly 499 steps.
Integer WholeSteps(double L, double s);

// Drops points until at most `target` remain: first, evenly along the line, points not marked in
// `fixed` (points made between vertices); then, only if that is not enough, evenly among the inner
// marked points. The first and the last point always stay. The order of the points is kept.
void ThinEvenly(std::vector<Vertex>& points, std::vector<bool>& fixed, std::size_t target);

} // namespace ostrel
