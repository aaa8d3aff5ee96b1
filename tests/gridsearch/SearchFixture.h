#pragma once
// Models and searches shared by the grid-search tests: the default model run forward, with one of
// its beds taken as the digitized (ad hoc) key bed, and the parameter form's entries for a search.

#include "gridsearch/GridSearchSetup.h"
#include "gridsearch/GridSearchState.h"
#include "model/ForwardRun.h"
#include "model/Kinematics.h"
#include "model/ModelState.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace ostrel::testing {

inline constexpr Integer kCanvasHeight = 600;

// The default model after a forward run to its total slip of 100 with the given slip increment.
inline ModelState DeformedDefaultModel(double slipIncr = 0.5) {
    ModelState m;
    DefaultsState defaults;
    m.SetDefaultValues(defaults, kCanvasHeight);
    RunForwardToEnd(m, slipIncr);
    return m;
}

using ostrel::TakeBedAsAdHoc;

// The deformed default model with the bed laid out at elevation 90 as the key bed.
inline ModelState RecoveryModel() {
    ModelState m = DeformedDefaultModel();
    TakeBedAsAdHoc(m, 4);
    return m;
}

// Entries of a search whose tip is fixed at the deformed fault's tip of model m.
inline GridSearchEntries FixedTipEntries(const ModelState& m) {
    GridSearchEntries e;
    e.rampMin = 20, e.rampMax = 40, e.rampStep = 5;
    e.PSmin = 1.0, e.PSmax = 2.0, e.PSstep = 0.25;
    e.TSAmin = 40, e.TSAmax = 80, e.TSAstep = 10;
    e.DisplMin = 0, e.DisplMax = 150, e.DisplStep = 0.5;
    const Vertex tip = m.xyf(m.nr + 1);
    e.Xmin = e.Xmax = (tip.x - m.OriginX) * m.scale;
    e.Ymin = e.Ymax = (m.OriginY - tip.y) * m.scale;
    e.XYstep = 1.0; // one unit: the region is its corner
    e.reverse = true;
    e.keyBedRow = 0;
    return e;
}

inline std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Every value of the search state that a search result consists of, compared bit for bit.
inline void ExpectSameSearchResult(const GridSearchState& a, const GridSearchState& b) {
    const double GridSearchState::*values[] = {
        &GridSearchState::globalBestchi2, &GridSearchState::globalbestk,
        &GridSearchState::globalBestX0,   &GridSearchState::globalBestY0,
        &GridSearchState::globalbestXold, &GridSearchState::globalbestYold,
        &GridSearchState::globalBestProp, &GridSearchState::globalBestDispl,
        &GridSearchState::globalBestPS,   &GridSearchState::globalBestGamma,
        &GridSearchState::globalbestramp, &GridSearchState::globalBestCCconc,
        &GridSearchState::globalBestAsymm};
    for (auto v : values)
        EXPECT_EQ(Bits(a.*v), Bits(b.*v)) << a.*v << " vs " << b.*v;
    const Integer GridSearchState::*counters[] = {&GridSearchState::nModel,  &GridSearchState::iramp,
                                                  &GridSearchState::iXloop,  &GridSearchState::iYloop,
                                                  &GridSearchState::iXYloop, &GridSearchState::iPS,
                                                  &GridSearchState::iTSA};
    for (auto c : counters)
        EXPECT_EQ(a.*c, b.*c);
}

// Every bed vertex, the fault and the trishear and slip values of two models, bit for bit. (The
// length the tip has travelled over all trials, ramplength(1), is compared where both models saw
// the same trials.)
inline void ExpectSameModel(const ModelState& a, const ModelState& b) {
    ASSERT_EQ(a.nbeds, b.nbeds);
    for (Integer i = 1; i <= a.nbeds; ++i) {
        ASSERT_EQ(a.bed(i).nVert, b.bed(i).nVert);
        EXPECT_EQ(Bits(a.bed(i).dip), Bits(b.bed(i).dip));
        EXPECT_EQ(Bits(a.bed(i).top), Bits(b.bed(i).top));
        for (Integer k = 1; k <= a.bed(i).nVert; ++k) {
            ASSERT_EQ(Bits(a.beds(i, k).x), Bits(b.beds(i, k).x)) << "bed " << i << " vertex " << k;
            ASSERT_EQ(Bits(a.beds(i, k).y), Bits(b.beds(i, k).y)) << "bed " << i << " vertex " << k;
        }
    }
    for (Integer i = 1; i <= 2; ++i) {
        EXPECT_EQ(Bits(a.xyf(i).x), Bits(b.xyf(i).x));
        EXPECT_EQ(Bits(a.xyf(i).y), Bits(b.xyf(i).y));
    }
    for (auto v : {&ModelState::PS_ratio, &ModelState::gamma, &ModelState::displ, &ModelState::prop,
                   &ModelState::Slip, &ModelState::b, &ModelState::c, &ModelState::x0, &ModelState::y0})
        EXPECT_EQ(Bits(a.*v), Bits(b.*v));
    EXPECT_EQ(Bits(a.ramp(1)), Bits(b.ramp(1)));
}

} // namespace ostrel::testing
