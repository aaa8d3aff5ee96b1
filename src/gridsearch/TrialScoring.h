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

#include <cmath>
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
    double rampSlope1 = 0.0, d1 = 0.0, lowerY = 0.0;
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
};

class TrialScorer {
public:
    // model: the search's model (its beds hold the key bed kb); search: ranges and options.
    // keepChi: keep every increment's chi-square for the column-statistics file.
    TrialScorer(const ModelState& model, const GridSearchState& search, bool keepChi);
    // A scorer for the trials of setup, which must outlive it (or its next Reset).
    explicit TrialScorer(const TrialSetup& setup);
    // Takes up the trials of another search, keeping the memory already held.
    void Reset(const TrialSetup& setup);

    // Scores one trial (the search's PlanarFit): restores the key bed from the digitized bed and
    // fills result. useFastMover false forces Kinematics::MovePt for every point.
    void PlanarFit(const TrialParams& trial, TrialResult& result, bool useFastMover = true);

    // Gives a result room for every chi-square a trial can keep, so that scoring allocates nothing.
    void Prepare(TrialResult& result) const;

    // Point moves made so far (points times increments), for throughput figures.
    Integer PointIncrements() const { return pointIncrements_; }

private:
    void SetTrial(const TrialParams& trial);
    void KinematicsFit(TrialResult& r);
    void FastFit(TrialResult& r);
    // Keeps increment k with its chi-square; true when the trial ends there.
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

inline void FastMover::Move(double& x, double& y) const {
    // The tests of Kinematics::MovePt, each taken whether or not an earlier one already decided, so
    // that the loop over the points has no branch and the compiler can move several at once. Every
    // value is computed with the same arithmetic as there, so the results are the same bits.

    // Trishear zone: a point on either boundary line counts as inside.
    const double xH = (y - b) / hwbSlope;
    const double xF = fwbFlat ? kFarX : (y - c) / fwbSlope;
    const bool outside = ((x - xH) * neg < 0.0) | ((x - xF) * fwbSlope < 0.0) | (fwbFlat & (y >= Ty));
    const bool inZone = inZoneTest & !outside;
    const double px = x - Tx;
    const double py = y - Ty;
    const double X = a11 * px + a12 * py;
    const double Y = a21 * px + a22 * py;
    // At the tip itself, behind it, or in a zone of no width the point waits.
    const bool flows = (X > 0.0) & (tg != 0.0);
    const double I = std::fabs(Y) / (tg * X);
    const double signY = Y > 0.0 ? 1.0 : (Y < 0.0 ? -1.0 : 0.0);
    const double Xz = X + halfV * (signY * I + 1.0);
    const double Yz = Y + halfV * (halfTg * (I * I - 1.0));
    const double xZone = a11 * Xz + a21 * Yz + Tx;
    const double yZone = a12 * Xz + a22 * Yz + Ty;

    // Footwall: nothing above a flat first segment moves; otherwise the side of the segment's line.
    const double xr = (y - d1) / rampSlope1;
    const bool footwall =
        (rampFlat & (y > lowerY)) | (rampByX ? (x - xr) * neg > 0.0 : y > rampSlope1 * x + d1);
    const double xWall = footwall ? x : x + stepCos;
    const double yWall = footwall ? y : y + stepSin;

    const double xNew = inZone ? (flows ? xZone : x) : xWall;
    const double yNew = inZone ? (flows ? yZone : y) : yWall;
    x = xNew;
    y = yNew;
}

} // namespace ostrel
