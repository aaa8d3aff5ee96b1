// Clipping a growth stratum against the growth surface. The newest bed keeps only the parts that
// lie above the surface, and the surface becomes the upper envelope of the old surface and the bed.

#include "model/ModelState.h"
#include "model/Platform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrel {

namespace {

// Limits of one clip, whatever the current bounds of the bed arrays.
constexpr Integer kClipSurfaceLimit = 2000;
constexpr Integer kClipBedLimit = 1000;

// A point where the bed line crosses surface segment seg (from point seg to seg + 1).
struct Crossing {
    Integer seg = 0;
    Vertex at;
};

void ReportClamp(Integer nSurfVert, Integer j) {
    Platform().MsgBox("nSurfVert = " + QString::number(nSurfVert) + "  i = " + QString::number(j));
}

} // namespace

void ModelState::DefineSurface() {
    if (nbeds == nbedsStart)
        return;

    BedProperties& clipped = bed(nbeds);
    const Vertex p1 = beds(nbeds, 1);
    const Vertex p2 = beds(nbeds, clipped.nVert);
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;

    double ymax = p1.y;
    for (Integer k = 2; k <= clipped.nVert; ++k)
        if (beds(nbeds, k).y > ymax)
            ymax = beds(nbeds, k).y;

    // The bed counts as the whole straight line through its end points; a surface segment counts
    // with both its ends.
    const Integer oldCount = nSurfVert;
    Array1<Vertex> old(std::max<Integer>(oldCount, 1));
    std::vector<Crossing> cross(1); // entry 0 unused
    for (Integer i = 1; i <= oldCount - 1; ++i) {
        old(i) = surface(i);
        const Vertex s1 = surface(i), s2 = surface(i + 1);
        const double den = (s2.y - s1.y) * (x2 - x1) - (s2.x - s1.x) * (y2 - y1);
        if (den == 0.0)
            continue;
        const double u = ((x2 - x1) * (y1 - s1.y) - (y2 - y1) * (x1 - s1.x)) / den;
        if (u < 0.0 || u > 1.0)
            continue;
        const double t = ((s2.x - s1.x) * (y1 - s1.y) - (s2.y - s1.y) * (x1 - s1.x)) / den;
        const Vertex at{x1 + t * (x2 - x1), y1 + t * (y2 - y1)};
        // A bed line through a surface vertex is found on both neighbouring segments: keep one.
        if (cross.size() > 1 && at.x == cross.back().at.x)
            continue;
        cross.push_back({i, at});
    }
    const Integer n = static_cast<Integer>(cross.size()) - 1;
    cross.push_back({oldCount, p2});
    if (oldCount >= 1)
        old(oldCount) = surface(oldCount);

    // An empty surface compares as a first point at (0, 0).
    const bool startsAbove = old(1).y > ymax;

    if (n == 0) {
        if (!startsAbove) {
            Platform().MsgBox("Bed specified is completely below the surface so nothing was was clipped!");
            return;
        }
        const Integer count = std::min(clipped.nVert, kClipSurfaceLimit);
        for (Integer k = 1; k <= count; ++k)
            surface(k) = beds(nbeds, k);
        nSurfVert = count;
        if (count < clipped.nVert)
            ReportClamp(nSurfVert, clipped.nVert);
        return;
    }

    const double dx = BedPtSpacing * std::cos(clipped.dip);
    const double dy = BedPtSpacing * std::sin(clipped.dip);
    auto next = [&](Integer j) { return Vertex{beds(nbeds, j - 1).x + dx, beds(nbeds, j - 1).y + dy}; };
    // Appends a point to the new surface; false, with nothing stored, once it is full.
    auto append = [&](const Vertex& v) {
        ++nSurfVert;
        if (nSurfVert > kClipSurfaceLimit)
            return false;
        surface(nSurfVert) = v;
        return true;
    };
    auto appendOld = [&](Integer from, Integer to) {
        for (Integer p = from; p <= to; ++p)
            if (!append(old(p)))
                return;
    };

    nSurfVert = 0;
    Integer j = 2;
    Integer k = 1;
    if (!startsAbove) {
        beds(nbeds, 1) = cross[1].at;
        appendOld(1, cross[1].seg);
        append(cross[1].at);
        k = 2;
    }

    auto full = [&] { return nSurfVert > kClipSurfaceLimit || j > kClipBedLimit; };
    while (!full()) {
        const Vertex candidate = next(j);
        if (candidate.x < cross[k].at.x) {
            beds(nbeds, j) = candidate;
            if (!append(candidate))
                break;
            ++j;
            continue;
        }
        // The bed goes below the surface here, or has reached its end.
        beds(nbeds, j) = cross[k].at;
        if (!append(cross[k].at) || k > n)
            break;
        appendOld(cross[k].seg + 1, cross[k + 1].seg);
        ++k;
        if (k > n)
            break;
        // It comes back above the surface at the next crossing: the two crossings are neighbours.
        ++j;
        if (j > kClipBedLimit)
            break;
        beds(nbeds, j) = cross[k].at;
        if (!append(cross[k].at))
            break;
        ++k;
        ++j;
        if (k > n)
            break;
    }

    const bool endsAbove = startsAbove == (n % 2 == 0);
    if (!full() && endsAbove) {
        for (Vertex candidate = next(j); candidate.x <= x2 && !full(); candidate = next(j)) {
            beds(nbeds, j) = candidate;
            if (!append(candidate))
                break;
            ++j;
        }
    }

    if (full()) {
        nSurfVert = std::min(nSurfVert, kClipSurfaceLimit);
        j = std::min(j, kClipBedLimit);
        clipped.nVert = j;
        ReportClamp(nSurfVert, j);
        return;
    }
    clipped.nVert = j - 1;
}

} // namespace ostrel
