#include "gridsearch/TrialScoring.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace ostrel {

bool FastMover::Applies(const ModelState& m) {
    return m.nr == 1 && !m.AsymmTS && m.NormVelField && m.CenterConc == 1.0;
}

void FastMover::SetTrial(const ModelState& m, const Kinematics& kin) {
    neg = static_cast<double>(m.neg);
    hwbSlope = m.hwbSlope;
    fwbSlope = m.fwbSlope;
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
}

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

TrialScorer::TrialScorer(const ModelState& model, const GridSearchState& search, bool keepChi)
    : model_(model), kin_(model_), kmin_(search.kmin), theRange_(search.theRange), DisplMax_(search.DisplMax),
      toMaxDispl_(search.Automate.toMaxDispl), keepChi_(keepChi) {
    // A trial moves only the fault and the key bed's copy: the large point sets are not needed.
    model_.ellipse = Array2<Vertex>();
    model_.PP = Array2<Vertex>();
    model_.oldFaults = Array2<Vertex>();
    model_.defBeds = Array2<Vertex>();
    model_.xSec = QImage();

    const Integer kb = search.kb;
    if (kb < 1 || kb > model_.nbeds)
        throw std::invalid_argument("grid search: no key bed " + std::to_string(kb));
    nVert_ = model_.bed(kb).nVert;
    keyX0_.resize(static_cast<size_t>(nVert_));
    keyY0_.resize(static_cast<size_t>(nVert_));
    for (Integer i = 1; i <= nVert_; ++i) {
        keyX0_[static_cast<size_t>(i - 1)] = model_.beds(kb, i).x;
        keyY0_[static_cast<size_t>(i - 1)] = model_.beds(kb, i).y;
    }
    x_.resize(keyX0_.size());
    y_.resize(keyY0_.size());

    if (keepChi_) {
        // Room for every increment a trial can reach, so that no trial allocates.
        const double reach = std::ceil(std::abs(DisplMax_ / model_.slipIncr(1)));
        const double fallback = kNoBestIncrement + theRange_ + 1.0;
        const double rows = std::isfinite(reach) ? reach : fallback;
        if (rows >= 0.0 && rows < 1e7)
            chiReserve_ = static_cast<size_t>(rows) + 1;
    }
}

void TrialScorer::Prepare(TrialResult& result) const {
    if (keepChi_)
        result.chi.reserve(chiReserve_);
}

void TrialScorer::SetTrial(const TrialParams& trial) {
    ModelState& m = model_;
    if (!haveRamp_ || std::bit_cast<std::uint64_t>(m.ramp(1)) != std::bit_cast<std::uint64_t>(trial.ramp)) {
        m.ramp(1) = trial.ramp;
        kin_.RampSin(1) = std::sin(trial.ramp);
        kin_.RampCos(1) = std::cos(trial.ramp);
        kin_.TS_coordTrans();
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
    const Integer n = nVert_;
    double* const x = x_.data();
    double* const y = y_.data();
    std::copy(keyX0_.begin(), keyX0_.end(), x_.begin());
    std::copy(keyY0_.begin(), keyY0_.end(), y_.begin());

    r.bestChi2 = kNoFit;
    r.bestK = kNoBestIncrement;
    r.firstFit = std::max<Integer>(kmin_, 1);
    r.propIncrement = m.slipIncr(1) * m.PS_ratio;
    r.chi.clear();
    double k = 0.0;
    m.InitModel();

    const bool fast = useFastMover && FastMover::Applies(m);
    FastMover mover;
    if (fast)
        mover.SetTrial(m, kin_);
    const double kmin = static_cast<double>(kmin_);
    const double lastIncrement = std::abs(DisplMax_ / m.slipIncr(1));

    for (;;) {
        k += 1.0;
        kin_.MoveFault();
        double chi2;
        if (fast) {
            mover.SetIncrement(m);
            double Sx = 0.0;
            double Sy = 0.0;
            for (Integer i = 0; i < n; ++i) {
                mover.Move(x[i], y[i]);
                Sx += x[i];
                Sy += y[i];
            }
            chi2 = k >= kmin ? LineFitChi2(x, y, n, Sx, Sy) : 0.0;
        } else {
            for (Integer i = 0; i < n; ++i)
                kin_.MovePt(x[i], y[i]);
            chi2 = k >= kmin ? LineFitChi2(x, y, n) : 0.0;
        }
        pointIncrements_ += n;

        if (k >= kmin) {
            if (keepChi_)
                r.chi.push_back(chi2);
            if (chi2 < r.bestChi2) {
                const Vertex& tip = m.xyf(m.nr + 1);
                r.bestChi2 = chi2;
                r.bestX0 = tip.x;
                r.bestY0 = tip.y;
                r.bestK = k;
                r.bestProp = m.prop;
                r.bestDispl = m.displ;
                r.bestPS = m.PS_ratio;
                r.bestCCconc = m.CenterConc;
                r.bestAsymm = m.HWpercent;
                r.bestGamma = m.gamma;
                r.bestRamp = m.ramp(1);
                r.bestXold = m.xyf(1).x;
                r.bestYold = m.xyf(1).y;
            }
        }
        if (k > r.bestK + theRange_ && !toMaxDispl_)
            break;
        if (k >= lastIncrement)
            break;
    }
    r.k = k;
}

} // namespace ostrel
