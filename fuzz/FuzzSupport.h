#pragma once
// Shared pieces of the reader fuzz targets: the model a file is read into, and a fingerprint of
// everything a refused file must leave as it was.

#include "io/ModelFingerprint.h"
#include "model/ModelState.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ostrel::fuzz {

// The model a file is read into: the defaults of a program just started (five beds, one fault
// segment, the markers), cut down (shorter beds, fewer markers, smaller arrays) so that each run
// copies and prints little; the readers check every count against the bounds the arrays have.
inline const ModelState& StartModel() {
    static const ModelState model = [] {
        ModelState m;
        DefaultsState defaults;
        m.SetDefaultValues(defaults, 600);
        constexpr Integer kPoints = 40;
        for (Integer i = 1; i <= m.bed.ub(); ++i)
            m.bed(i).nVert = std::min(m.bed(i).nVert, kPoints);
        m.beds.Redim(m.beds.ub1(), kPoints);
        m.defBeds.Redim(m.defBeds.ub1(), 4 * kPoints);
        m.nSurfVert = std::min<Integer>(m.nSurfVert, 200);
        m.surface.Redim(200);
        m.n_ellipse = std::min<Integer>(m.n_ellipse, 8);
        m.ellipse.Redim(8, m.ellipse.ub2());
        m.ellipSelected.Redim(8);
        m.nPP = std::min<Integer>(m.nPP, 8);
        m.PP.Redim(8, m.PP.ub2());
        m.nPPsteps.Redim(8);
        m.nfaults = std::min<Integer>(m.nfaults, 3);
        m.oldFaults.Redim(3, m.oldFaults.ub2());
        return m;
    }();
    return model;
}

using iotest::Fingerprint;

// Ends the run with a message the fuzzer shows beside the input that caused it.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void Check(bool condition, const char* what) {
    if (!condition)
        Fail(what);
}

} // namespace ostrel::fuzz
