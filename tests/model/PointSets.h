#pragma once
// Every set of points that moves with the section, a model with something in each, and a check of
// every point against where a rule says it must go: shared by the tests of the commands that move,
// turn and rescale the section.

#include "model/ModelState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel::testing {

inline constexpr double kTol = 1e-9; // internal units, radians or slopes as compared

struct PointSet {
    std::string name;
    std::vector<Vertex> points;
};

// Every set of points that moves with the section, each named for the failure messages.
inline std::vector<PointSet> PointSets(const ModelState& m) {
    std::vector<PointSet> sets;
    PointSet fault{"fault", {}};
    for (Integer i = 1; i <= m.nr + 1; ++i)
        fault.points.push_back(m.xyf(i));
    sets.push_back(fault);
    for (Integer i = 1; i <= m.nbeds; ++i) {
        PointSet bed{"bed " + std::to_string(i), {}};
        for (Integer k = 1; k <= m.bed(i).nVert; ++k)
            bed.points.push_back(m.beds(i, k));
        sets.push_back(bed);
    }
    PointSet adHoc{"ad hoc bed 1", {}};
    for (Integer k = 1; k <= m.dBed(1).nVert; ++k)
        adHoc.points.push_back(m.defBeds(1, k));
    sets.push_back(adHoc);
    PointSet markers{"strain markers", {}};
    for (Integer n = 1; n <= m.n_ellipse; ++n)
        for (Integer k = 1; k <= m.ptperEllps; ++k)
            markers.points.push_back(m.ellipse(n, k));
    sets.push_back(markers);
    PointSet paths{"particle paths", {}};
    for (Integer p = 1; p <= m.nPP; ++p)
        for (Integer s = 1; s <= m.nPPsteps(p); ++s)
            paths.points.push_back(m.PP(p, s));
    sets.push_back(paths);
    PointSet old{"old faults", {}};
    for (Integer f = 1; f <= m.nfaults; ++f)
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            old.points.push_back(m.oldFaults(f, k));
    sets.push_back(old);
    PointSet surface{"growth surface", {}};
    for (Integer k = 1; k <= m.nSurfVert; ++k)
        surface.points.push_back(m.surface(k));
    sets.push_back(surface);
    return sets;
}

// The default model with something in every point set: an old fault, an ad hoc bed, two particle
// paths and a growth surface.
inline ModelState FullModel() {
    ModelState m;
    DefaultsState defaults;
    m.SetDefaultValues(defaults, 600);
    m.nfaults = 1;
    EXPECT_TRUE(m.Loadfaults());
    m.dbeds = true;
    m.nDbeds = 1;
    m.dBed(1).nVert = 3;
    m.defBeds(1, 1) = {100, 300};
    m.defBeds(1, 2) = {200, 310};
    m.defBeds(1, 3) = {300, 290};
    m.nPP = 2;
    m.nPPsteps(1) = 2;
    m.PP(1, 1) = {150, 500};
    m.PP(1, 2) = {152, 498};
    m.nPPsteps(2) = 1;
    m.PP(2, 1) = {400, 480};
    m.nSurfVert = 2;
    m.surface(1) = {80, 430};
    m.surface(2) = {1080, 430};
    return m;
}

// Checks every point of every set against where `moved` says it must go.
// Sets named in keep must keep every point where it was.
template <class F>
void ExpectEveryPointMoved(const ModelState& before, const ModelState& after, F moved,
                           const std::string& keep = std::string()) {
    const std::vector<PointSet> from = PointSets(before);
    const std::vector<PointSet> to = PointSets(after);
    ASSERT_EQ(from.size(), to.size());
    for (size_t s = 0; s < from.size(); ++s) {
        SCOPED_TRACE(from[s].name);
        ASSERT_FALSE(from[s].points.empty());
        ASSERT_EQ(from[s].points.size(), to[s].points.size());
        for (size_t k = 0; k < from[s].points.size(); ++k) {
            const Vertex want = from[s].name == keep ? from[s].points[k] : moved(from[s].points[k]);
            ASSERT_NEAR(to[s].points[k].x, want.x, kTol) << "point " << k + 1;
            ASSERT_NEAR(to[s].points[k].y, want.y, kTol) << "point " << k + 1;
        }
    }
}

} // namespace ostrel::testing
