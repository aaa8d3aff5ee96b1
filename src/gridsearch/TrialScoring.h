#pragma once
// Scoring one trial model of the grid search: the key bed is restored increment by increment with
// the trial's kinematics run backwards, and every increment from kmin on is scored by the
// chi-square of a straight line fitted to the restored bed. The best increment of the trial is
// kept; the search merges the trials in order (SearchJob).
//
// A TrialScorer owns a private copy of the model and its own Kinematics, so scorers on several
// threads never share state. The copy's key bed, ranges and options are taken once; each trial then
// only sets its ramp, tip, P/S and trishear angle.

#include "gridsearch/GridSearchState.h"
#include "model/Kinematics.h"

#include <cmath>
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

    // Whether the fast mover applies to the model (otherwise Kinematics::MovePt is used).
    static bool Applies(const ModelState& m);
    void SetTrial(const ModelState& m, const Kinematics& kin);
    void SetIncrement(const ModelState& m);
    inline void Move(double& x, double& y) const;
};

class TrialScorer {
public:
    // model: the search's model (its beds hold the key bed kb); search: ranges and options.
    // keepChi: keep every increment's chi-square for the column-statistics file.
    TrialScorer(const ModelState& model, const GridSearchState& search, bool keepChi);

    // Scores one trial (the search's PlanarFit): restores the key bed from the digitized bed and
    // fills result. useFastMover false forces Kinematics::MovePt for every point.
    void PlanarFit(const TrialParams& trial, TrialResult& result, bool useFastMover = true);

    // Gives a result room for every chi-square a trial can keep, so that scoring allocates nothing.
    void Prepare(TrialResult& result) const;

    // Point moves made so far (points times increments), for throughput figures.
    Integer PointIncrements() const { return pointIncrements_; }

private:
    void SetTrial(const TrialParams& trial);

    ModelState model_;
    Kinematics kin_;
    Integer nVert_ = 0;
    std::vector<double> keyX0_, keyY0_; // the digitized key bed
    std::vector<double> x_, y_;         // its restored copy
    Integer kmin_ = 0;
    double theRange_ = 0.0;
    double DisplMax_ = 0.0;
    bool toMaxDispl_ = false;
    bool keepChi_ = false;
    size_t chiReserve_ = 0;
    bool haveRamp_ = false;
    Integer pointIncrements_ = 0;
};

// Chi-square of the least-squares line through (x(i), y(i)), i = 0..n-1, computed exactly as
// ModelState::FIT computes it; sums of x and y may be handed in when the caller has them.
double LineFitChi2(const double* x, const double* y, Integer n);
double LineFitChi2(const double* x, const double* y, Integer n, double Sx, double Sy);

inline void FastMover::Move(double& x, double& y) const {
    // The same tests, in the same order and with the same arithmetic, as Kinematics::MovePt.
    if (hwbSlope != 0.0) {
        // A point beyond the hanging-wall boundary is outside whatever the footwall boundary says,
        // so the second division waits until it is needed.
        const double xH = (y - b) / hwbSlope;
        bool outside = (x - xH) * neg < 0.0;
        if (!outside) {
            const double xF = fwbSlope != 0.0 ? (y - c) / fwbSlope : kFarX;
            outside = (x - xF) * fwbSlope < 0.0 || (fwbSlope == 0.0 && y >= Ty);
        }
        if (!outside) {
            const double px = x - Tx;
            const double py = y - Ty;
            double X = a11 * px + a12 * py;
            double Y = a21 * px + a22 * py;
            if (!(X > 0.0) || tg == 0.0)
                return;
            const double I = std::fabs(Y) / (tg * X);
            const double signY = Y > 0.0 ? 1.0 : (Y < 0.0 ? -1.0 : 0.0);
            X += halfV * (signY * I + 1.0);
            Y += halfV * (halfTg * (I * I - 1.0));
            x = a11 * X + a21 * Y + Tx;
            y = a12 * X + a22 * Y + Ty;
            return;
        }
    }
    if (rampSlope1 == 0.0 && y > lowerY)
        return;
    if (rampSlope1 * neg < 0.0 || rampSlope1 == kVerticalSlope) {
        const double xr = (y - d1) / rampSlope1;
        if ((x - xr) * neg > 0.0)
            return;
    } else if (y > rampSlope1 * x + d1) {
        return;
    }
    x += stepCos;
    y += stepSin;
}

} // namespace ostrel
