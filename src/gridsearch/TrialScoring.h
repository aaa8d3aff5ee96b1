#pragma once
// Scoring one trial model of the grid search: the key bed is restored increment by increment with
// the trial's kinematics run backwards, and every increment from kmin on is scored by the
// chi-square of a straight line fitted to the restored bed. The best increment of the trial is
// kept; the search merges the trials in order (SearchJob).
//
// A TrialScorer owns a private copy of the model's fields and its own Kinematics, so scorers on
// several threads never share state. The key bed, ranges and options of a search are taken once
// (TrialSetup); each trial then only sets its ramp, tip, P/S and trishear angle.

#include "gridsearch/GridSearchState.h"
#include "model/Kinematics.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace ostrel {

// The parameters of one trial model.
struct TrialParams {
    double ramp = 0.0; // ramp(1), radians, internal sign
    double tipX = 0.0; // xyf(1): the trial (present-day) tip
    double tipY = 0.0;
    double PS = 0.0;    // PS_ratio
    double gamma = 0.0; // trishear half angle
};

// What one trial hands to the merge: its best increment and the values the search keeps with it.
struct TrialResult {
    double k = 0.0; // increments applied when the trial stopped
    double bestChi2 = 0.0, bestK = 0.0;
    double bestX0 = 0.0, bestY0 = 0.0;
    double bestXold = 0.0, bestYold = 0.0;
    double bestProp = 0.0, bestDispl = 0.0;
    double bestPS = 0.0, bestGamma = 0.0, bestRamp = 0.0;
    double bestCCconc = 0.0, bestAsymm = 0.0;
    // The tip's advance per increment, which the model's ramplength(1) gains with each increment.
    double propIncrement = 0.0;
    // Chi-square of increments firstFit, firstFit + 1, ..., k (only when the scorer keeps them).
    Integer firstFit = 0;
    std::vector<double> chi;
};

// Constants of one increment's point mover for the usual grid-search model (one fault segment, a
// symmetric zone with the linear velocity field), taken once per trial and per increment so that
// the hot loop reads plain values. Move gives exactly what Kinematics::MovePt gives.
struct FastMover {
    // Per trial.
    double neg = 0.0;
    double hwbSlope = 0.0, fwbSlope = 0.0;
    double fwbSide = 0.0; // fwbSlope, negated when the zone's footwall boundary runs back
    double rampSlope1 = 0.0, d1 = 0.0, lowerY = 0.0;
    double byXSide = 0.0; // the footwall's side along x at the point's height (Kinematics::FootwallSideByX)
    double a11 = 0.0, a12 = 0.0, a21 = 0.0, a22 = 0.0;
    double tg = 0.0, halfTg = 0.0, halfV = 0.0;
    double stepCos = 0.0, stepSin = 0.0;
    // Per increment: the tip and the boundary intercepts.
    double Tx = 0.0, Ty = 0.0, b = 0.0, c = 0.0;

    // Per trial: which tests of MovePt apply.
    bool inZoneTest = false; // hwbSlope != 0: the trishear zone has a hanging-wall boundary
    bool fwbFlat = false;    // fwbSlope == 0
    bool rampFlat = false;   // rampSlope1 == 0
    bool rampByX = false;    // the footwall test compares x with the segment line's x at y

    // Whether the fast mover applies to the model (otherwise Kinematics::MovePt is used).
    static bool Applies(const ModelState& m);
    void SetTrial(const ModelState& m, const Kinematics& kin);
    void SetIncrement(const ModelState& m);
    inline void Move(double& x, double& y) const;

    // Move on one point or on several points at once (see lanes below).
    template <class V, class M> inline void MoveLanes(V& x, V& y) const;
    // Moves the points (xIn(i), yIn(i)), i = 0..n-1, to (xOut(i), yOut(i)) as Move moves each. The
    // arrays do not overlap unless xIn is xOut and yIn is yOut.
    void MoveAll(const double* xIn, const double* yIn, double* xOut, double* yOut, Integer n) const;
};

// What every trial of one search starts from: the model's fields (no point sets), the digitized
// key bed and the search's ranges. Built once per search and only read while trials are scored.
struct TrialSetup {
    TrialSetup(const ModelState& model, const GridSearchState& search, bool keepChi);

    ModelState model;                 // the fields, without point sets
    std::vector<double> keyX0, keyY0; // the digitized key bed
    Integer kmin = 0;
    double theRange = 0.0;
    double DisplMax = 0.0;
    bool toMaxDispl = false;
    bool keepChi = false;
    size_t chiReserve = 0;
    // Raised when the trials under way are no longer wanted (the search has stopped): a trial looks
    // at it once per increment and gives up with TrialAbandoned. None: every trial runs to its end.
    const std::atomic<bool>* stop = nullptr;

    // Gives a result room for every chi-square a trial can keep, so that scoring allocates nothing.
    void Prepare(TrialResult& result) const;
};

// Thrown by PlanarFit when its setup's stop was raised during the trial: the trial has no result.
struct TrialAbandoned {};

class TrialScorer {
public:
    // model: the search's model (its beds hold the key bed kb); search: ranges and options.
    // keepChi: keep every increment's chi-square for the column-statistics file.
    TrialScorer(const ModelState& model, const GridSearchState& search, bool keepChi);
    // A scorer for the trials of setup, which must outlive it (or its next Reset).
    explicit TrialScorer(const TrialSetup& setup);
    // A scorer for no search yet, its memory taken and written once (room for a key bed of
    // kBedVertexBound points), so that a search's first trials do not wait for fresh pages. Reset
    // gives it its search.
    TrialScorer();
    // Takes up the trials of another search, keeping the memory already held.
    void Reset(const TrialSetup& setup);

    // Scores one trial (the search's PlanarFit): restores the key bed from the digitized bed and
    // fills result. useFastMover false forces Kinematics::MovePt for every point.
    void PlanarFit(const TrialParams& trial, TrialResult& result, bool useFastMover = true);

    // Point moves made so far (points times increments), for throughput figures.
    Integer PointIncrements() const { return pointIncrements_; }

private:
    void SetTrial(const TrialParams& trial);
    // Gives the scratch arrays room for a key bed of points vertices (memory already held is kept).
    void SizeScratch(Integer points);
    void KinematicsFit(TrialResult& r);
    void FastFit(TrialResult& r);
    // Keeps increment k with its chi-square; true when the trial ends there. Throws TrialAbandoned
    // once the setup's stop is raised.
    bool Score(double k, double chi2, double tipX, double tipY, double prop, double displ,
               TrialResult& r) const;

    std::unique_ptr<TrialSetup> ownSetup_;
    const TrialSetup* setup_ = nullptr;
    ModelState model_{ModelFields{}, ModelState::WithoutPointSets{}};
    Kinematics kin_{model_};
    Integer nVert_ = 0;
    double lastIncrement_ = 0.0;
    bool haveRamp_ = false;
    Integer pointIncrements_ = 0;
    // Scratch of the fast scoring: three restored copies of the key bed (increments j, j + 1 and
    // j + 2 are in flight at once) and the terms of the line fits.
    std::vector<double> x_[3], y_[3];
    std::vector<double> dxx_, ydx_, rr_;
};

// Chi-square of the least-squares line through (x(i), y(i)), i = 0..n-1, computed exactly as
// ModelState::FIT computes it; sums of x and y may be handed in when the caller has them.
double LineFitChi2(const double* x, const double* y, Integer n);
double LineFitChi2(const double* x, const double* y, Integer n, double Sx, double Sy);

// The arithmetic of the fast mover on one point (V double, M bool) or on several at once (V a
// vector of doubles, M the vector of lane masks its comparisons give). The lane helpers: Splat
// fills every lane with one value, Select picks a lane by its mask, Abs clears the sign, Not flips
// a mask, Mask turns a flag of the trial into a mask.
namespace lanes {

[[gnu::always_inline]] inline double Splat(double v, double) {
    return v;
}
[[gnu::always_inline]] inline double Select(bool m, double a, double b) {
    return m ? a : b;
}
[[gnu::always_inline]] inline double Abs(double v) {
    return std::fabs(v);
}
[[gnu::always_inline]] inline bool Not(bool m) {
    return !m;
}
[[gnu::always_inline]] inline bool Mask(bool flag, bool) {
    return flag;
}

// These helpers are always inlined, so the way a vector would be passed to a function that is not
// (which differs with and without AVX, between the variants of the mover) never matters; and the mover's tests combine with & and |
// on purpose, so that every test is taken.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#pragma clang diagnostic ignored "-Wbitwise-instead-of-logical"
#pragma clang diagnostic ignored "-Wpsabi"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
// Four points at once: the vector types of GCC and Clang, which give every lane the IEEE result of
// the scalar operation, so a lane's bits are those of Move.
using V4 = double __attribute__((vector_size(32)));
using M4 = decltype(V4{} < V4{});

[[gnu::always_inline]] inline V4 Splat(double v, V4) {
    return V4{v, v, v, v};
}
[[gnu::always_inline]] inline V4 Select(M4 m, V4 a, V4 b) {
    return reinterpret_cast<V4>((m & reinterpret_cast<M4>(a)) | (~m & reinterpret_cast<M4>(b)));
}
[[gnu::always_inline]] inline V4 Abs(V4 v) {
    const M4 magnitude = ~reinterpret_cast<M4>(Splat(-0.0, v));
    return reinterpret_cast<V4>(reinterpret_cast<M4>(v) & magnitude);
}
[[gnu::always_inline]] inline M4 Not(M4 m) {
    return ~m;
}
[[gnu::always_inline]] inline M4 Mask(bool flag, M4) {
    const M4 none{};
    return flag ? ~none : none;
}

} // namespace lanes

template <class V, class M> [[gnu::always_inline]] inline void FastMover::MoveLanes(V& x, V& y) const {
    // The tests of Kinematics::MovePt, each taken whether or not an earlier one already decided: a
    // comparison or a division under a condition would keep the compiler from moving several points
    // at once. Every value is computed with the same arithmetic as there, so the results are the
    // same bits.
    using lanes::Abs, lanes::Mask, lanes::Not, lanes::Select, lanes::Splat;
    const V zero = Splat(0.0, x);
    const V one = Splat(1.0, x);

    // Trishear zone: a point on either boundary line counts as inside. Both quotients are taken for
    // every point; the far x stands in for a flat footwall boundary.
    const V xH = (y - Splat(b, x)) / Splat(hwbSlope, x);
    const V xF = Select(Mask(fwbFlat, M{}), Splat(kFarX, x), (y - Splat(c, x)) / Splat(fwbSlope, x));
    const M outside = ((x - xH) * Splat(neg, x) < zero) | ((x - xF) * Splat(fwbSide, x) < zero) |
                      (Mask(fwbFlat, M{}) & (y >= Splat(Ty, x)));
    const M inZone = Mask(inZoneTest, M{}) & Not(outside);
    const V px = x - Splat(Tx, x);
    const V py = y - Splat(Ty, x);
    const V X = Splat(a11, x) * px + Splat(a12, x) * py;
    const V Y = Splat(a21, x) * px + Splat(a22, x) * py;
    // At the tip itself, behind it, or in a zone of no width the point waits.
    const M flows = (X > zero) & Mask(tg != 0.0, M{});
    const V I = Abs(Y) / (Splat(tg, x) * X);
    const V signY = Select(Y > zero, one, zero) - Select(Y < zero, one, zero);
    const V Xz = X + Splat(halfV, x) * (signY * I + one);
    const V Yz = Y + Splat(halfV, x) * (Splat(halfTg, x) * (I * I - one));
    const V xZone = Splat(a11, x) * Xz + Splat(a21, x) * Yz + Splat(Tx, x);
    const V yZone = Splat(a12, x) * Xz + Splat(a22, x) * Yz + Splat(Ty, x);

    // Footwall: nothing below a flat first segment moves; otherwise the side of the segment's line.
    const V xr = (y - Splat(d1, x)) / Splat(rampSlope1, x);
    const M beyondByX = (x - xr) * Splat(byXSide, x) > zero;
    const M aboveLine = y > Splat(rampSlope1, x) * x + Splat(d1, x);
    const M footwall = (Mask(rampFlat, M{}) & (y > Splat(lowerY, x))) | (Mask(rampByX, M{}) & beyondByX) |
                       (Not(Mask(rampByX, M{})) & aboveLine);
    const V xWall = Select(footwall, x, x + Splat(stepCos, x));
    const V yWall = Select(footwall, y, y + Splat(stepSin, x));

    const V xNew = Select(inZone, Select(flows, xZone, x), xWall);
    const V yNew = Select(inZone, Select(flows, yZone, y), yWall);
    x = xNew;
    y = yNew;
}

inline void FastMover::Move(double& x, double& y) const {
    MoveLanes<double, bool>(x, y);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

} // namespace ostrel
