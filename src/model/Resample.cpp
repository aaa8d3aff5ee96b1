#include "model/Resample.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

namespace ostrel {

namespace {

// Drops `drop` of the candidates (indices into points) spread evenly over them.
void DropEvenly(std::vector<Vertex>& points, std::vector<bool>& fixed,
                const std::vector<std::size_t>& candidates, std::size_t drop) {
    const std::size_t count = candidates.size();
    std::vector<bool> gone(points.size(), false);
    for (std::size_t q = 0; q < count; ++q)
        if ((q + 1) * drop / count > q * drop / count)
            gone[candidates[q]] = true;
    std::size_t w = 0;
    for (std::size_t r = 0; r < points.size(); ++r) {
        if (gone[r])
            continue;
        points[w] = points[r];
        fixed[w] = fixed[r];
        ++w;
    }
    points.resize(w);
    fixed.resize(w);
}

void DropInner(std::vector<Vertex>& points, std::vector<bool>& fixed, std::size_t target, bool ofFixed) {
    if (points.size() <= target || points.size() < 3)
        return;
    std::vector<std::size_t> candidates;
    for (std::size_t r = 1; r + 1 < points.size(); ++r)
        if (fixed[r] == ofFixed)
            candidates.push_back(r);
    const std::size_t drop = std::min(points.size() - target, candidates.size());
    if (drop > 0)
        DropEvenly(points, fixed, candidates, drop);
}

} // namespace

Integer WholeSteps(double L, double s) {
    if (!(s > 0.0))
        return 0;
    const double q = L / s;
    if (!(q >= 1.0)) // also a quotient that is not a number
        return 0;
    // The bound only keeps a quotient from a degenerate length within Integer range.
    return static_cast<Integer>(std::min(std::floor(q * (1.0 + 1e-12)), 1e6));
}

void ThinEvenly(std::vector<Vertex>& points, std::vector<bool>& fixed, std::size_t target) {
    target = std::max<std::size_t>(target, 2);
    DropInner(points, fixed, target, false);
    DropInner(points, fixed, target, true);
}

void ModelState::ReSampleDefBeds(const Array1<Vertex>& points, const Array1<Integer>& gaps, Integer nPoints,
                                 Integer nGaps) {
    // The table holds a fixed number of ad hoc beds; refuse before anything is written.
    if (nDbeds < 1 || nDbeds > dBed.ub())
        throw std::out_of_range("ad hoc bed " + std::to_string(nDbeds) + " has no room: at most " +
                                std::to_string(dBed.ub()) + " ad hoc beds");
    BedProperties& newBed = dBed(nDbeds);

    // A gap lies before the point it names; only gaps between two digitized points count (a gap
    // recorded on the dropped finishing click names no point of the bed).
    std::set<Integer> gapStarts;
    for (Integer k = 1; k <= nGaps; ++k)
        if (gaps(k) >= 2 && gaps(k) <= nPoints)
            gapStarts.insert(gaps(k));

    double T = 0.0;
    for (Integer l = 1; l < nPoints; ++l) {
        if (gapStarts.count(l + 1))
            continue;
        const double dx = points(l + 1).x - points(l).x;
        const double dy = points(l + 1).y - points(l).y;
        T += std::sqrt(dx * dx + dy * dy);
    }
    const double M = T / 499.0;

    std::vector<Vertex> out;
    std::vector<bool> digitized;
    if (nPoints >= 1) {
        out.push_back(points(1));
        digitized.push_back(true);
    }
    for (Integer l = 1; l < nPoints; ++l) {
        const Vertex& from = points(l);
        const Vertex& to = points(l + 1);
        if (!gapStarts.count(l + 1) && M > 0.0) {
            const double dx = to.x - from.x;
            const double dy = to.y - from.y;
            const double len = std::sqrt(dx * dx + dy * dy);
            const Integer inner = WholeSteps(len, M) - 1;
            if (inner > 0) {
                // Rounding may put |dy| a hair above len.
                const double sine = std::clamp(dy / len, -1.0, 1.0);
                const double stepY = M * dy / len;
                const double stepX = std::copysign(M * std::cos(std::asin(sine)), dx < 0.0 ? -1.0 : 1.0);
                for (Integer k = 1; k <= inner; ++k) {
                    const Vertex& last = out.back();
                    out.push_back({last.x + stepX, last.y + stepY});
                    digitized.push_back(false);
                }
            }
        }
        // Every digitized point stands unchanged, on both sides of a gap too.
        out.push_back(to);
        digitized.push_back(true);
    }

    ThinEvenly(out, digitized, static_cast<std::size_t>(defBeds.ub2()));
    const Integer count = static_cast<Integer>(out.size());
    for (Integer k = 1; k <= count; ++k)
        defBeds(nDbeds, k) = out[static_cast<std::size_t>(k - 1)];
    newBed.nVert = count;
}

} // namespace ostrel
