#include "gridsearch/TrialScoring.h"
#include "gridsearch/SearchFixture.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace ostrel {
namespace {

using testing::Bits;

// A one-segment fault with its tip at (tx, ty), set up as a grid-search trial sets it up.
struct Trial {
    ModelState m;
    Kinematics kin{m};

    Trial(double rampDeg, double gammaDeg, Integer neg, double PS, double slipIncr, double tx, double ty) {
        m.nr = 1;
        m.neg = neg;
        m.parallel = true;
        m.NormVelField = true;
        m.CenterConc = 1.0;
        m.AsymmTS = false;
        m.ramp(1) = -rampDeg / kDegPerRad;
        m.gamma = gammaDeg / kDegPerRad;
        m.PS_ratio = PS;
        m.slipIncr(1) = slipIncr;
        m.xyf(1) = {tx, ty};
        kin.RampSin(1) = std::sin(m.ramp(1));
        kin.RampCos(1) = std::cos(m.ramp(1));
        kin.TS_coordTrans();
        m.InitModel();
    }
};

// Moves the points (x, y) with the mover as a search does, into other arrays and in place, and one
// at a time, and requires every result to be Kinematics::MovePt's to the bit.
void ExpectMovesAsKinematics(const FastMover& mover, Kinematics& kin, const std::vector<double>& x,
                             const std::vector<double>& y, int t, Integer& compared) {
    const auto n = static_cast<Integer>(x.size());
    std::vector<double> xs(x.size()), ys(y.size());
    mover.MoveAll(x.data(), y.data(), xs.data(), ys.data(), n);
    std::vector<double> xi = x, yi = y;
    mover.MoveAll(xi.data(), yi.data(), xi.data(), yi.data(), n);
    for (size_t k = 0; k < x.size(); ++k) {
        Vertex expected{x[k], y[k]};
        kin.MovePt(expected.x, expected.y);
        Vertex one{x[k], y[k]};
        mover.Move(one.x, one.y);
        for (const Vertex& got : {Vertex{xs[k], ys[k]}, Vertex{xi[k], yi[k]}, one}) {
            ASSERT_EQ(Bits(got.x), Bits(expected.x)) << "trial " << t << " point " << k;
            ASSERT_EQ(Bits(got.y), Bits(expected.y)) << "trial " << t << " point " << k;
        }
        ++compared;
    }
}

TEST(FastMover, MovesEveryPointBitForBitAsKinematics) {
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Integer compared = 0;
    for (int t = 0; t < 300; ++t) {
        // Thrusts and normal faults, shallow to steep, with a horizontal segment (-0.0) now and then.
        const Integer neg = t % 2 == 0 ? 1 : -1;
        double rampDeg = t % 25 == 0 ? 0.0 : -85.0 + 170.0 * unit(rng);
        double gammaDeg = 2.0 + 58.0 * unit(rng);
        if (t % 17 == 0) {
            // A horizontal footwall boundary, as in the default model.
            gammaDeg = 30.0;
            rampDeg = static_cast<double>(neg) * 30.0;
        }
        if (t % 23 == 0)
            gammaDeg = 0.0; // a zone of no width: points on the fault ahead of the tip wait
        const double incr = (t % 3 == 0 ? 0.5 : 2.0) * (t % 4 < 2 ? -1.0 : 1.0);
        Trial trial(rampDeg, gammaDeg, neg, 0.5 + 2.5 * unit(rng), incr, 300.0 + 100.0 * unit(rng),
                    400.0 + 100.0 * unit(rng));
        ModelState& m = trial.m;
        ASSERT_TRUE(FastMover::Applies(m));
        FastMover mover;
        mover.SetTrial(m, trial.kin);

        for (int increment = 0; increment < 6; ++increment) {
            trial.kin.MoveFault();
            mover.SetIncrement(m);
            const Vertex tip = m.xyf(2);
            std::vector<Vertex> points;
            for (int i = 0; i < 200; ++i)
                points.push_back({tip.x - 300.0 + 600.0 * unit(rng), tip.y - 300.0 + 600.0 * unit(rng)});
            // Points on the zone boundaries, on the fault, at the tip and level with it.
            for (double dx : {-50.0, -1.0, 0.0, 1.0, 50.0}) {
                const double x = tip.x + dx;
                points.push_back({x, m.b + m.hwbSlope * x});
                points.push_back({x, m.c + m.fwbSlope * x});
                points.push_back({x, m.d(1) + m.rampSlope(1) * x});
                points.push_back({x, tip.y});
            }
            points.push_back(tip);
            points.push_back({nan, tip.y});
            points.push_back({tip.x, nan});
            for (Vertex p : points) {
                Vertex expected = p;
                trial.kin.MovePt(expected.x, expected.y);
                Vertex fast = p;
                mover.Move(fast.x, fast.y);
                ASSERT_EQ(Bits(fast.x), Bits(expected.x)) << "trial " << t << " point " << p.x << ", " << p.y;
                ASSERT_EQ(Bits(fast.y), Bits(expected.y)) << "trial " << t << " point " << p.x << ", " << p.y;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 300000);
}

TEST(FastMover, MovesWholeArraysAsItMovesEachPoint) {
    // MoveAll is the loop the compiler vectorises (and the processor may run a wider variant of):
    // every lane must give what Move gives, over every branch, in place and into other arrays.
    std::mt19937_64 rng(14122026);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Integer compared = 0;
    for (int t = 0; t < 120; ++t) {
        const Integer neg = t % 2 == 0 ? 1 : -1;
        double rampDeg = t % 25 == 0 ? 0.0 : -85.0 + 170.0 * unit(rng);
        double gammaDeg = t % 23 == 0 ? 0.0 : 2.0 + 58.0 * unit(rng);
        if (t % 17 == 0)
            gammaDeg = 30.0, rampDeg = static_cast<double>(neg) * 30.0; // flat footwall boundary
        if (t % 19 == 0)
            rampDeg = -static_cast<double>(neg) * 90.0; // a vertical segment
        Trial trial(rampDeg, gammaDeg, neg, 0.5 + 2.5 * unit(rng), t % 4 < 2 ? -1.0 : 2.0, 350.0, 450.0);
        ModelState& m = trial.m;
        FastMover mover;
        mover.SetTrial(m, trial.kin);
        std::vector<double> x, y;
        for (int increment = 0; increment < 4; ++increment) {
            trial.kin.MoveFault();
            mover.SetIncrement(m);
            const Vertex tip = m.xyf(2);
            x.clear();
            y.clear();
            // Odd counts leave a tail that the vector loop handles on its own.
            const int n = 397 + t % 8;
            for (int i = 0; i < n; ++i) {
                double px = tip.x - 300.0 + 600.0 * unit(rng);
                double py = tip.y - 300.0 + 600.0 * unit(rng);
                if (i % 7 == 0)
                    py = m.b + m.hwbSlope * px; // on the hanging-wall boundary
                if (i % 11 == 0)
                    py = m.c + m.fwbSlope * px; // on the footwall boundary
                if (i % 13 == 0)
                    py = tip.y; // level with the tip
                if (i == 5)
                    px = tip.x, py = tip.y;
                if (i == 9)
                    px = std::numeric_limits<double>::quiet_NaN();
                if (i == 10)
                    py = std::numeric_limits<double>::quiet_NaN();
                x.push_back(px);
                y.push_back(py);
            }
            ASSERT_NO_FATAL_FAILURE(ExpectMovesAsKinematics(mover, trial.kin, x, y, t, compared));
        }
    }
    EXPECT_GT(compared, 190000);
}

TEST(FastMover, MovesSegmentsLeaningBackPastTheVerticalAsKinematics) {
    // Ramps from the vertical to nearly upside down, verging either way and sliding either way,
    // under zones wide and narrow (whose footwall boundary then runs back from the tip): one point
    // at a time and whole arrays, every lane the bits of Kinematics::MovePt.
    std::mt19937_64 rng(28);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Integer compared = 0;
    for (int t = 0; t < 120; ++t) {
        const Integer neg = t % 2 == 0 ? 1 : -1;
        double rampDeg = 90.0 + 60.0 * unit(rng);
        if (t % 10 == 0)
            rampDeg = 90.0;
        if (t % 10 == 1)
            rampDeg = 100.0;
        if (t % 10 == 2)
            rampDeg = 120.0;
        const double gammaDeg = t % 3 == 0 ? 5.0 + 10.0 * unit(rng) : 20.0 + 20.0 * unit(rng);
        const double incr = t % 4 < 2 ? -1.0 : 2.0;
        Trial trial(static_cast<double>(neg) * rampDeg, gammaDeg, neg, 0.5 + 2.5 * unit(rng), incr, 350.0,
                    450.0);
        ModelState& m = trial.m;
        if (t % 10 == 3) {
            // The stored vertical: its mark as the slope, running up or (for a fault verging left)
            // down.
            m.ramp(1) = -kRightAngle;
            trial.kin.RampSin(1) = std::sin(m.ramp(1));
            trial.kin.RampCos(1) = std::cos(m.ramp(1));
            trial.kin.TS_coordTrans();
            m.InitModel();
            ASSERT_EQ(m.rampSlope(1), kVerticalSlope);
        }
        ASSERT_TRUE(FastMover::Applies(m));
        FastMover mover;
        mover.SetTrial(m, trial.kin);
        std::vector<double> x, y;
        for (int increment = 0; increment < 4; ++increment) {
            trial.kin.MoveFault();
            mover.SetIncrement(m);
            const Vertex tip = m.xyf(2);
            x.clear();
            y.clear();
            const int n = 401 + t % 4;
            for (int i = 0; i < n; ++i) {
                double px = tip.x - 300.0 + 600.0 * unit(rng);
                double py = tip.y - 300.0 + 600.0 * unit(rng);
                if (i % 7 == 0)
                    py = m.b + m.hwbSlope * px; // on the hanging-wall boundary
                if (i % 11 == 0)
                    px = (py - m.c) / m.fwbSlope; // on the footwall boundary
                if (i % 13 == 0)
                    px = (py - m.d(1)) / m.rampSlope(1); // on the fault
                if (i == 5)
                    px = tip.x, py = tip.y;
                x.push_back(px);
                y.push_back(py);
            }
            ASSERT_NO_FATAL_FAILURE(ExpectMovesAsKinematics(mover, trial.kin, x, y, t, compared));
        }
    }
    EXPECT_GT(compared, 190000);
}

TEST(FastMover, AppliesOnlyToOneSegmentAndTheLinearSymmetricZone) {
    Trial trial(30.0, 30.0, 1, 1.5, -0.5, 300.0, 400.0);
    ModelState& m = trial.m;
    EXPECT_TRUE(FastMover::Applies(m));
    m.CenterConc = 2.0;
    EXPECT_FALSE(FastMover::Applies(m));
    m.CenterConc = 1.0;
    m.NormVelField = false;
    EXPECT_FALSE(FastMover::Applies(m));
    m.NormVelField = true;
    m.AsymmTS = true;
    EXPECT_FALSE(FastMover::Applies(m));
    m.AsymmTS = false;
    m.nr = 2;
    EXPECT_FALSE(FastMover::Applies(m));
}

TEST(TrialScoring, LineFitChi2EqualsTheModelsLineFit) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<std::vector<Vertex>> sets;
    for (int s = 0; s < 200; ++s) {
        std::vector<Vertex> pts;
        const int n = 3 + s * 3;
        const double slope = 3.0 * unit(rng);
        for (int i = 0; i < n; ++i) {
            const double x = 100.0 + 700.0 * (unit(rng) + 1.0);
            pts.push_back({x, 400.0 + slope * x + 20.0 * unit(rng)});
        }
        sets.push_back(pts);
    }
    sets.push_back({{1.0, 2.0}});                         // one point: not finite
    sets.push_back({{0.0, 1.0}, {1.0, 3.0}});             // two points: on the line
    sets.push_back({{5.0, 1.0}, {5.0, 3.0}, {5.0, 9.0}}); // one x value
    for (const auto& pts : sets) {
        const Integer n = static_cast<Integer>(pts.size());
        Array1<double> x(n), y(n), sig(n);
        std::vector<double> xs, ys;
        for (Integer i = 1; i <= n; ++i) {
            x(i) = xs.emplace_back(pts[static_cast<size_t>(i - 1)].x);
            y(i) = ys.emplace_back(pts[static_cast<size_t>(i - 1)].y);
        }
        double a, b, siga, sigb, chi2, r;
        ModelState::FIT(x, y, n, sig, 0.0, a, b, siga, sigb, chi2, r);
        EXPECT_EQ(Bits(LineFitChi2(xs.data(), ys.data(), n)), Bits(chi2)) << n << " points";
    }
}

// Trials of the deformed default model scored with the fast mover and with Kinematics::MovePt.
TEST(TrialScoring, FastAndKinematicsTrialsGiveTheSameResult) {
    ModelState m = testing::RecoveryModel();
    GridSearchState s;
    GridSearchEntries e = testing::FixedTipEntries(m);
    e.DisplMin = 20; // fits begin at increment 40
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    TrialScorer fast(m, s, true);
    TrialScorer generic(m, s, true);
    TrialResult a, b;
    for (double rampDeg : {22.0, 30.0, 38.0})
        for (double PS : {1.0, 1.5, 2.25})
            for (double fullAngle : {40.0, 60.0, 90.0}) {
                const TrialParams p{-rampDeg / kDegPerRad, s.XminGS, s.YminGS, PS,
                                    fullAngle / kFullDegPerHalfRad};
                fast.PlanarFit(p, a, true);
                generic.PlanarFit(p, b, false);
                EXPECT_EQ(a.k, b.k);
                EXPECT_EQ(a.firstFit, 40);
                EXPECT_EQ(a.chi.size(), static_cast<size_t>(a.k) - 39);
                for (double TrialResult::*v :
                     {&TrialResult::bestChi2, &TrialResult::bestK, &TrialResult::bestX0, &TrialResult::bestY0,
                      &TrialResult::bestProp, &TrialResult::bestDispl, &TrialResult::bestXold,
                      &TrialResult::bestYold, &TrialResult::bestRamp, &TrialResult::bestGamma})
                    EXPECT_EQ(Bits(a.*v), Bits(b.*v));
                ASSERT_EQ(a.chi.size(), b.chi.size());
                for (size_t i = 0; i < a.chi.size(); ++i)
                    ASSERT_EQ(Bits(a.chi[i]), Bits(b.chi[i])) << "increment " << i + 40;
            }
}

// Short and odd key beds, fits from the first increment, trials of 80 increments and of the one
// increment a maximum displacement of 0 gives: the scoring that overlaps the sums of three increments
// gives every chi-square, best value and end of the one-increment-at-a-time scoring.
TEST(TrialScoring, OverlappedIncrementsScoreEveryKeyBedLengthAsKinematicsDoes) {
    ModelState full = testing::RecoveryModel();
    for (Integer points : {1, 2, 3, 5, 64, 333}) {
        for (Integer kmin : {0, 1, 2, 3, 7}) {
            for (double displMax : {40.0, 0.0}) {
                ModelState m = full;
                m.dBed(1).nVert = points;
                for (Integer k = 1; k <= points; ++k)
                    m.defBeds(1, k) = full.defBeds(1, 40 + k);
                GridSearchState s;
                GridSearchEntries e = testing::FixedTipEntries(m);
                e.DisplMax = displMax;
                ASSERT_EQ(SetUpSearch(e, s, m), QString());
                s.kmin = kmin;
                for (bool toMax : {false, true}) {
                    s.Automate.toMaxDispl = toMax;
                    TrialScorer fast(m, s, true);
                    TrialScorer generic(m, s, true);
                    TrialResult a, b;
                    const TrialParams p{-30.0 / kDegPerRad, s.XminGS, s.YminGS, 1.5, 30.0 / kDegPerRad};
                    fast.PlanarFit(p, a, true);
                    generic.PlanarFit(p, b, false);
                    ASSERT_EQ(a.k, b.k) << points << " points";
                    EXPECT_EQ(Bits(a.bestChi2), Bits(b.bestChi2)) << points << " points, kmin " << kmin;
                    EXPECT_EQ(a.bestK, b.bestK);
                    EXPECT_EQ(Bits(a.bestX0), Bits(b.bestX0));
                    EXPECT_EQ(Bits(a.bestDispl), Bits(b.bestDispl));
                    EXPECT_EQ(Bits(a.bestProp), Bits(b.bestProp));
                    ASSERT_EQ(a.chi.size(), b.chi.size());
                    for (size_t i = 0; i < a.chi.size(); ++i)
                        ASSERT_EQ(Bits(a.chi[i]), Bits(b.chi[i])) << points << " points, increment " << i;
                    EXPECT_EQ(fast.PointIncrements(), generic.PointIncrements());
                }
            }
        }
    }
}

TEST(TrialScoring, TrialEndsFiftyOneIncrementsPastItsBestOrAtTheMaximumDisplacement) {
    ModelState m = testing::RecoveryModel();
    GridSearchState s;
    ASSERT_EQ(SetUpSearch(testing::FixedTipEntries(m), s, m), QString());
    const double lastIncrement = 300.0; // 150 / 0.5
    for (bool toMax : {false, true}) {
        s.Automate.toMaxDispl = toMax;
        TrialScorer scorer(m, s, false);
        TrialResult r;
        for (double PS : {1.0, 1.5, 2.0}) {
            scorer.PlanarFit({-30.0 / kDegPerRad, s.XminGS, s.YminGS, PS, 30.0 / kDegPerRad}, r);
            ASSERT_LT(r.bestChi2, kNoFit);
            if (toMax)
                EXPECT_EQ(r.k, lastIncrement);
            else
                EXPECT_EQ(r.k, std::min(r.bestK + 51.0, lastIncrement));
            // The restored tip lies bestK increments of P/S times the slip increment from the trial tip.
            EXPECT_NEAR(std::hypot(r.bestX0 - r.bestXold, r.bestY0 - r.bestYold), r.bestK * 0.5 * PS, 1e-6);
            EXPECT_DOUBLE_EQ(r.bestDispl, -0.5 * r.bestK);
        }
    }
}

// A trial that fits nothing (a key bed of one point, whose chi-square is not a number) ends where a
// search's set-up reckons that a trial without a fit ends.
TEST(TrialScoring, TrialWithoutAFitEndsWhereTheSetUpReckons) {
    ModelState m = testing::RecoveryModel();
    m.dBed(1).nVert = 1;
    const struct {
        double displMax, theRange;
        bool toMax;
        double lastIncrement; // of increments of 0.5
    } cases[] = {
        {150.0, 50.0, false, 300.0}, // the maximum displacement before the window's end
        {600.0, 50.0, false, 1051.0}, {600.0, 0.0, false, 1001.0},
        {600.0, 0.5, false, 1001.0}, // the first whole increment past the window
        {600.0, 50.0, true, 1200.0},  {600.25, 50.0, true, 1201.0}, // the increment that reaches the maximum
    };
    for (const auto& c : cases) {
        GridSearchState s;
        GridSearchEntries e = testing::FixedTipEntries(m);
        e.DisplMax = c.displMax;
        e.toMaxDispl = c.toMax;
        ModelState searched = m;
        ASSERT_EQ(SetUpSearch(e, s, searched), QString());
        s.theRange = c.theRange;
        EXPECT_EQ(LastIncrementWithoutFit(s.DisplMax, searched.slipIncr(1), s.theRange, c.toMax),
                  c.lastIncrement);
        TrialScorer scorer(searched, s, false);
        for (bool fast : {true, false}) {
            TrialResult r;
            scorer.PlanarFit({-30.0 / kDegPerRad, s.XminGS, s.YminGS, 1.5, 30.0 / kDegPerRad}, r, fast);
            EXPECT_EQ(r.bestChi2, kNoFit);
            EXPECT_EQ(r.k, c.lastIncrement) << c.displMax << " " << c.theRange << (fast ? " fast" : "");
        }
    }
}

} // namespace
} // namespace ostrel
