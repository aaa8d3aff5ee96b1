#include "gridsearch/TrialScoring.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ostrel {

bool FastMover::Applies(const ModelState& m) {
    return m.nr == 1 && !m.AsymmTS && m.NormVelField && m.CenterConc == 1.0;
}

void FastMover::SetTrial(const ModelState& m, const Kinematics& kin) {
    neg = static_cast<double>(m.neg);
    hwbSlope = m.hwbSlope;
    fwbSlope = m.fwbSlope;
    fwbSide = kin.FootwallBoundaryRunsBack() ? -fwbSlope : fwbSlope;
    rampSlope1 = m.rampSlope(1);
    d1 = m.d(1);
    lowerY = m.xyf(1).y;
    a11 = kin.a[1][1];
    a12 = kin.a[1][2];
    a21 = kin.a[2][1];
    a22 = kin.a[2][2];
    tg = std::tan(m.gamma);
    halfTg = 0.5 * tg;
    halfV = m.slipIncr(m.nr) * 0.5;
    const double step = m.slipIncr(1) * neg;
    stepCos = step * kin.RampCos(1);
    stepSin = step * kin.RampSin(1);
    inZoneTest = hwbSlope != 0.0;
    fwbFlat = fwbSlope == 0.0;
    rampFlat = rampSlope1 == 0.0;
    byXSide = kin.FootwallSideByX(1);
    rampByX = byXSide != 0.0;
}


// The points of an increment, four at a time, then the rest one by one. The rounding of every
// operation is fixed (no fused multiply-add: the build keeps -ffp-contract=off), so each variant the
// processor may run gives the same bits.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void FastMover::MoveAll(const double* xIn, const double* yIn, double* xOut, double* yOut, Integer n) const {
    using lanes::V4;
    const FastMover mover = *this;
    Integer i = 0;
    for (; i + 4 <= n; i += 4) {
        V4 x, y;
        std::memcpy(&x, xIn + i, sizeof x);
        std::memcpy(&y, yIn + i, sizeof y);
        mover.MoveLanes<V4, lanes::M4>(x, y);
        std::memcpy(xOut + i, &x, sizeof x);
        std::memcpy(yOut + i, &y, sizeof y);
    }
    for (; i < n; ++i) {
        double x = xIn[i];
        double y = yIn[i];
        mover.Move(x, y);
        xOut[i] = x;
        yOut[i] = y;
    }
}

namespace {

// Sums of one step of the scoring: of the points just moved, of the line terms of the increment
// before, and of the squared residuals of the one before that.
struct StepSums {
    double Sx = 0.0, Sy = 0.0, Sxx = 0.0, Sxy = 0.0, chi2 = 0.0;
};

// The sums of one step in a single pass: the coordinates of increment j (xa, ya), the line terms of
// increment j - 1 (xb, yb about xMean) and the squared residuals of increment j - 2 (xc, yc from
// the line slope, intercept). Each sum runs over the points in their order, as LineFitChi2 sums
// them; the five chains of additions wait for none of the others.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void SumStep(const double* xa, const double* ya, const double* xb, const double* yb, double xMean,
             const double* xc, const double* yc, double slope, double intercept, Integer n, StepSums& out) {
    StepSums s;
    for (Integer i = 0; i < n; ++i) {
        const double dx = xb[i] - xMean;
        const double residual = yc[i] - intercept - slope * xc[i];
        s.Sx += xa[i];
        s.Sy += ya[i];
        s.Sxx += dx * dx;
        s.Sxy += yb[i] * dx;
        s.chi2 += residual * residual;
    }
    out = s;
}

} // namespace

void FastMover::SetIncrement(const ModelState& m) {
    const Vertex& tip = m.xyf(m.nr + 1);
    Tx = tip.x;
    Ty = tip.y;
    b = m.b;
    c = m.c;
}

double LineFitChi2(const double* x, const double* y, Integer n, double Sx, double Sy) {
    const double N = static_cast<double>(n);
    const double xMean = Sx / N;
    const double yMean = Sy / N;
    (void)yMean; // the chi-square needs neither Syy nor Sxy
    double Sxx = 0.0;
    double slope = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double dx = x[i] - xMean;
        Sxx += dx * dx;
        slope += y[i] * dx;
    }
    slope /= Sxx;
    const double intercept = (Sy - Sx * slope) / N;
    double chi2 = 0.0;
    for (Integer i = 0; i < n; ++i) {
        const double residual = y[i] - intercept - slope * x[i];
        chi2 += residual * residual;
    }
    return chi2;
}

double LineFitChi2(const double* x, const double* y, Integer n) {
    double Sx = 0.0;
    double Sy = 0.0;
    for (Integer i = 0; i < n; ++i) {
        Sx += x[i];
        Sy += y[i];
    }
    return LineFitChi2(x, y, n, Sx, Sy);
}

TrialSetup::TrialSetup(const ModelState& m, const GridSearchState& search, bool keepChiValues)
    : model(m, ModelState::WithoutPointSets{}), kmin(search.kmin), theRange(search.theRange),
      DisplMax(search.DisplMax), toMaxDispl(search.Automate.toMaxDispl), keepChi(keepChiValues) {
    const Integer kb = search.kb;
    if (kb < 1 || kb > m.nbeds)
        throw std::invalid_argument("grid search: no key bed " + std::to_string(kb));
    const Integer n = m.bed(kb).nVert;
    keyX0.resize(static_cast<size_t>(std::max<Integer>(n, 0)));
    keyY0.resize(keyX0.size());
    for (Integer i = 1; i <= n; ++i) {
        keyX0[static_cast<size_t>(i - 1)] = m.beds(kb, i).x;
        keyY0[static_cast<size_t>(i - 1)] = m.beds(kb, i).y;
    }
    if (keepChi) {
        // Room for every increment a trial can reach, so that no trial allocates.
        const double reach = LongestTrialIncrements(DisplMax, m.slipIncr(1));
        const double fallback = kNoBestIncrement + theRange + 1.0;
        const double rows = std::isfinite(reach) ? reach : fallback;
        if (rows >= 0.0 && rows < 1e7)
            chiReserve = static_cast<size_t>(rows) + 1;
    }
}

void TrialSetup::Prepare(TrialResult& result) const {
    if (keepChi)
        result.chi.reserve(chiReserve);
}

TrialScorer::TrialScorer(const ModelState& model, const GridSearchState& search, bool keepChi)
    : ownSetup_(std::make_unique<TrialSetup>(model, search, keepChi)) {
    Reset(*ownSetup_);
}

TrialScorer::TrialScorer(const TrialSetup& setup) {
    Reset(setup);
}

TrialScorer::TrialScorer() {
    SizeScratch(kBedVertexBound);
}

void TrialScorer::SizeScratch(Integer points) {
    const auto n = static_cast<size_t>(points);
    for (int j = 0; j < 3; ++j) {
        x_[j].resize(n);
        y_[j].resize(n);
    }
    dxx_.resize(n);
    ydx_.resize(n);
    rr_.resize(n);
}

void TrialScorer::Reset(const TrialSetup& setup) {
    if (&setup != ownSetup_.get())
        ownSetup_.reset();
    setup_ = &setup;
    static_cast<ModelFields&>(model_) = setup.model;
    nVert_ = static_cast<Integer>(setup.keyX0.size());
    haveRamp_ = false;
    SizeScratch(nVert_);
}

void TrialScorer::SetTrial(const TrialParams& trial) {
    ModelState& m = model_;
    if (!haveRamp_ || std::bit_cast<std::uint64_t>(m.ramp(1)) != std::bit_cast<std::uint64_t>(trial.ramp)) {
        m.ramp(1) = trial.ramp;
        kin_.FrameFromFirstRamp();
        haveRamp_ = true;
    }
    m.xyf(1) = {trial.tipX, trial.tipY};
    m.PS_ratio = trial.PS;
    m.gamma = trial.gamma;
    if (m.AsymmTS)
        m.SplitAsymmetricZone();
}

void TrialScorer::PlanarFit(const TrialParams& trial, TrialResult& r, bool useFastMover) {
    SetTrial(trial);
    ModelState& m = model_;
    r.bestChi2 = kNoFit;
    r.bestK = kNoBestIncrement;
    r.firstFit = std::max<Integer>(setup_->kmin, 1);
    r.propIncrement = m.slipIncr(1) * m.PS_ratio;
    r.chi.clear();
    m.InitModel();
    lastIncrement_ = LongestTrialIncrements(setup_->DisplMax, m.slipIncr(1));
    if (useFastMover && FastMover::Applies(m))
        FastFit(r);
    else
        KinematicsFit(r);
}

bool TrialScorer::Score(double k, double chi2, double tipX, double tipY, double prop, double displ,
                        TrialResult& r) const {
    const TrialSetup& setup = *setup_;
    if (setup.stop != nullptr && setup.stop->load(std::memory_order_relaxed))
        throw TrialAbandoned{};
    if (k >= static_cast<double>(setup.kmin)) {
        if (setup.keepChi)
            r.chi.push_back(chi2);
        if (chi2 < r.bestChi2) {
            const ModelState& m = model_;
            r.bestChi2 = chi2;
            r.bestX0 = tipX;
            r.bestY0 = tipY;
            r.bestK = k;
            r.bestProp = prop;
            r.bestDispl = displ;
            r.bestPS = m.PS_ratio;
            r.bestCCconc = m.CenterConc;
            r.bestAsymm = m.HWpercent;
            r.bestGamma = m.gamma;
            r.bestRamp = m.ramp(1);
            r.bestXold = m.xyf(1).x;
            r.bestYold = m.xyf(1).y;
        }
    }
    return k >= TrialLastIncrement(r.bestK, setup.theRange, setup.toMaxDispl, lastIncrement_);
}

void TrialScorer::KinematicsFit(TrialResult& r) {
    ModelState& m = model_;
    const Integer n = nVert_;
    double* const x = x_[0].data();
    double* const y = y_[0].data();
    std::copy(setup_->keyX0.begin(), setup_->keyX0.end(), x);
    std::copy(setup_->keyY0.begin(), setup_->keyY0.end(), y);
    const double kmin = static_cast<double>(setup_->kmin);
    // Each restoring increment undoes a forward one: the points go back with the tip where it stands
    // (where it stood when that increment moved them), then the tip goes back.
    for (double k = 1.0;; k += 1.0) {
        for (Integer i = 0; i < n; ++i)
            kin_.MovePt(x[i], y[i]);
        kin_.MoveFault();
        const double chi2 = k >= kmin ? LineFitChi2(x, y, n) : 0.0;
        pointIncrements_ += n;
        const Vertex& tip = m.xyf(m.nr + 1);
        if (Score(k, chi2, tip.x, tip.y, m.prop, m.displ, r)) {
            r.k = k;
            return;
        }
    }
}

void TrialScorer::FastFit(TrialResult& r) {
    // Three increments are in flight at once: while the points of increment j are moved and summed,
    // the line through increment j - 1 is fitted and the residuals of increment j - 2 are summed.
    // Each sum runs over the points in their order, exactly as LineFitChi2 sums them, but the three
    // chains of additions of different increments overlap instead of waiting for one another.
    ModelState& m = model_;
    const Integer n = nVert_;
    const double N = static_cast<double>(n);
    const double kmin = static_cast<double>(setup_->kmin);
    FastMover mover;
    mover.SetTrial(m, kin_);

    struct Increment {
        double tipX = 0.0, tipY = 0.0, prop = 0.0, displ = 0.0;
        double Sx = 0.0, Sy = 0.0, xMean = 0.0;
        double slope = 0.0, intercept = 0.0;
    };
    Increment inc[3];
    const double* xPrev = setup_->keyX0.data();
    const double* yPrev = setup_->keyY0.data();
    double* const dxx = dxx_.data();
    double* const ydx = ydx_.data();
    double* const rr = rr_.data();
    for (Integer j = 1;; ++j) {
        Increment& a = inc[j % 3];
        Increment& b = inc[(j + 2) % 3]; // j - 1
        Increment& c = inc[(j + 1) % 3]; // j - 2
        double* const xa = x_[j % 3].data();
        double* const ya = y_[j % 3].data();
        const double* const xb = x_[(j + 2) % 3].data();
        const double* const yb = y_[(j + 2) % 3].data();
        const double* const xc = x_[(j + 1) % 3].data();
        const double* const yc = y_[(j + 1) % 3].data();

        // Once increment j - 1 reaches the last displacement the trial ends at it or before it, and
        // increment j is never scored.
        const bool moveA = !(static_cast<double>(j - 1) >= lastIncrement_);
        if (moveA) {
            // The points with the tip where it stands, then the tip back (as KinematicsFit).
            mover.SetIncrement(m);
            mover.MoveAll(xPrev, yPrev, xa, ya, n);
            kin_.MoveFault();
            const Vertex& tip = m.xyf(m.nr + 1);
            a.tipX = tip.x;
            a.tipY = tip.y;
            a.prop = m.prop;
            a.displ = m.displ;
            xPrev = xa;
            yPrev = ya;
        }

        const bool fitB = j >= 2 && static_cast<double>(j - 1) >= kmin;
        const bool fitC = j >= 3 && static_cast<double>(j - 2) >= kmin;
        const double xMean = b.xMean, slope = c.slope, intercept = c.intercept;
        double Sx = 0.0, Sy = 0.0, Sxx = 0.0, Sxy = 0.0, chi2 = 0.0;
        if (moveA && fitB && fitC) {
            // The usual step: the five sums in one pass.
            StepSums sums;
            SumStep(xa, ya, xb, yb, xMean, xc, yc, slope, intercept, n, sums);
            Sx = sums.Sx, Sy = sums.Sy, Sxx = sums.Sxx, Sxy = sums.Sxy, chi2 = sums.chi2;
        } else {
            // The first and last steps of a trial: the terms of the sums of increments j - 1 and
            // j - 2, which need no order, then the sums themselves, each in the order of the points.
            if (fitB)
                for (Integer i = 0; i < n; ++i) {
                    const double dx = xb[i] - xMean;
                    dxx[i] = dx * dx;
                    ydx[i] = yb[i] * dx;
                }
            if (fitC)
                for (Integer i = 0; i < n; ++i) {
                    const double residual = yc[i] - intercept - slope * xc[i];
                    rr[i] = residual * residual;
                }
            if (moveA)
                for (Integer i = 0; i < n; ++i) {
                    Sx += xa[i];
                    Sy += ya[i];
                }
            if (fitB)
                for (Integer i = 0; i < n; ++i) {
                    Sxx += dxx[i];
                    Sxy += ydx[i];
                }
            if (fitC)
                for (Integer i = 0; i < n; ++i)
                    chi2 += rr[i];
        }
        a.Sx = Sx;
        a.Sy = Sy;
        a.xMean = Sx / N;
        if (fitB) {
            b.slope = Sxy / Sxx;
            b.intercept = (b.Sy - b.Sx * b.slope) / N;
        }
        if (j >= 3) {
            const double k = static_cast<double>(j - 2);
            if (Score(k, fitC ? chi2 : 0.0, c.tipX, c.tipY, c.prop, c.displ, r)) {
                r.k = k;
                // Increments moved ahead of the end are not counted.
                pointIncrements_ += (j - 2) * n;
                return;
            }
        }
    }
}

} // namespace ostrel
