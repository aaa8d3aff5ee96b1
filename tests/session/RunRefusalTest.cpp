// Why a forward run does not start, and why a run going on does not take a slip increment: one
// bound of increments for both.

#include "session/RunRefusal.h"
#include "model/FaultSegments.h"
#include "model/ForwardRun.h"
#include "model/NumberFormat.h"
#include "session/FaultRefusals.h"
#include "session/ModelDialogs.h"
#include "session/ModelOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace ostrel;

TEST(RunRefusal, ARunThatWouldNeverEndOrTakeTooLongIsRefused) {
    // Model > Run towards total, and the same increment typed in the settings palette while a run
    // towards total goes on: refused alike when the run would take too many increments. The run
    // going on carries the typed increment as a new run would, derived for similar folding.
    struct Row {
        const char* name;
        double slipIncr, total, displ;
        bool similar;
        QString run;
        QString palette;
    };
    const QString tooLong = kRunTooLong, tooSmall = kRunningIncrementTooSmall;
    const Row rows[] = {
        {"default run", 2.0, 100.0, 0.0, false, {}, {}},
        {"zero increment", 0.0, 100.0, 0.0, false, kRunIncrementZero, tooSmall},
        {"zero increment at its total", 0.0, 0.0, 0.0, false, kRunIncrementZero, tooSmall},
        {"the most increments", 1e-4, 100.0, 0.0, false, {}, {}},
        {"one increment too many", 1e-4, 100.0001, 0.0, false, tooLong, tooSmall},
        {"tiny increment", 1e-9, 100.0, 0.0, false, tooLong, tooSmall},
        {"normal fault, tiny increment", -1e-9, -100.0, 0.0, false, tooLong, tooSmall},
        {"only the slip still to go counts", 1e-4, 200.0, 100.0, false, {}, {}},
        {"total far behind ends at once", 1e-9, -100.0, 0.0, false, {}, {}},
        {"total not a number", 2.0, std::nan(""), 0.0, false, tooLong, tooSmall},
        // Similar folding on one segment starts with the increment derived from the entered one.
        {"derived increment", 1e-4, 99.0, 0.0, true, tooLong, tooSmall},
        {"the slip of a long run still to go", 1e-7, 200000.0, 100.0, false, tooLong, tooSmall},
    };
    auto m = std::make_unique<ModelState>();
    DefaultsState styles;
    m->SetDefaultValues(styles, 600);
    m->Alpha = 40.0 / kDegPerRad; // under similar folding the run's increment is 0.78 times the entered
    Kinematics kin(*m);
    const ForwardRun run(*m, kin);
    for (const Row& row : rows) {
        m->slipIncr(1) = row.slipIncr;
        m->displ = row.displ;
        m->parallel = !row.similar;
        EXPECT_EQ(RunRefusal(*m, row.total, run.RoundOff()), row.run) << row.name;
        m->Slip = row.total;
        EXPECT_EQ(RunningIncrementRefusal(*m, row.slipIncr, run.RoundOff()), row.palette) << row.name;
    }
}

TEST(RunRefusal, ThePaletteRefusesAnIncrementTheRunGoingOnCouldNotEndWith) {
    // The typed text passes the field's own checks first; the bound of the run only while one goes
    // on, and a refused increment leaves the one stored.
    struct Row {
        const char* typed;
        bool runGoing;
        double stored;
        QString said;
    };
    const Row rows[] = {
        {"1e-7", false, 1e-7, {}},
        {"1e-7", true, 2.0, kRunningIncrementTooSmall},
        {"0.5", true, 0.5, {}},
        {"0", true, 2.0,
         QStringLiteral("\"Slip increment\" must be a number other than 0. Nothing was changed.")},
        {"-1e-7", true, -1e-7, {}}, // away from the total: the run ends at once
    };
    auto m = std::make_unique<ModelState>();
    DefaultsState styles;
    m->SetDefaultValues(styles, 600);
    m->Slip = 200000.0;
    Kinematics kin(*m);
    const ForwardRun run(*m, kin);
    for (const Row& row : rows) {
        m->slipIncr(1) = 2.0;
        EXPECT_EQ(SetSlipIncrement(*m, row.typed, row.runGoing ? &run : nullptr), row.said) << row.typed;
        EXPECT_EQ(m->slipIncr(1), row.stored) << row.typed;
    }
}

TEST(RunRefusal, AFaultASegmentOfWhichCannotSlipIsRefusedHoweverItCameToBe) {
    // The default thrust rises 30 degrees to its tip; a second segment, where there is one, rises 45
    // from its tip. Each row changes the fault as the palette, a model file or a rotation may leave it;
    // Model > Run refuses it naming the segment and why, and a sound one runs.
    struct Row {
        const char* name;
        std::function<void(ModelState&)> change;
        QString refusal; // empty where the run may start
    };
    const auto similar = [](double alphaDeg) {
        return [=](ModelState& m) {
            m.parallel = false;
            m.Alpha = alphaDeg / kDegPerRad;
        };
    };
    // A second segment of 50 from the tip at the angle given (degrees from the level ahead), its bend
    // fitted as drawing it would.
    const auto bent = [](double degrees) {
        return [=](ModelState& m) {
            m.nr = 2;
            const double a = degrees / kDegPerRad;
            m.xyf(3) = {m.xyf(2).x + 50.0 * std::cos(a), m.xyf(2).y - 50.0 * std::sin(a)};
            m.ramp(2) = ModelState::DirectedRampAngle(std::atan(-std::tan(a)), std::cos(a), -std::sin(a), 1);
            m.rampSlope(2) = ModelState::RampSlopeOf(m.ramp(2));
            RefitEveryBend(m);
            m.CalcIntercepts(true);
        };
    };
    const auto both = [](auto first, auto second) {
        return [=](ModelState& m) {
            first(m);
            second(m);
        };
    };
    const auto why = [](const char* segment, const QString& words, const QString& remedy) {
        return kRunSegmentRefusal.arg(segment, words, remedy);
    };
    const Row rows[] = {
        {"the default thrust", [](ModelState&) {}, {}},
        {"below the shear direction at -59", similar(-59.0), {}},
        {"the first segment along the shear direction at -60", similar(-60.0),
         why("1", kPastShearWords.arg("-60", "30"), kRunOtherFolding)},
        {"the first segment past the shear direction at -70", similar(-70.0),
         why("1", kPastShearWords.arg("-70", "20"), kRunOtherFolding)},
        {"the first segment along it, with a second below it", both(bent(25.0), similar(-60.0)),
         why("1", kPastShearWords.arg("-60", "30"), kRunOtherFolding)},
        {"a second segment along the shear direction at -45", both(bent(45.0), similar(-45.0)),
         why("2", kPastShearWords.arg("-45", "45"), kRunOtherFolding)},
        {"the first segment's increment alone turned",
         both(bent(45.0), [](ModelState& m) { m.slipIncr(1) = -2.0; }),
         why("2", kAgainstSenseWords.arg("-2"), kIncrementSignAgain)},
        {"an increment of 1e300 from a file", both(bent(45.0), [](ModelState& m) { m.slipIncr(2) = 1e300; }),
         why("2", kBeyondReachWords.arg(ShownNumber(1e300), "1000000000"), kSmallerIncrement)},
        {"a facing turned in a file", [](ModelState& m) { m.neg = -1; },
         why("1", kFallsWords, kStartNewFault)},
        {"a segment level back over the fault", bent(180.0), why("2", kTurnsBackWords, kStartNewFault)},
        {"a segment a degree above level back", bent(179.0), why("2", kTurnsBackWords, kStartNewFault)},
        {"a segment turned back as steeply as it rises", bent(135.0), {}},
        {"a segment turned up and back", bent(121.0), {}},
    };
    DefaultsState styles;
    for (const Row& row : rows) {
        auto m = std::make_unique<ModelState>();
        m->SetDefaultValues(styles, 600);
        row.change(*m);
        EXPECT_EQ(RunRefusal(*m, m->Slip, 0.0).toStdString(), row.refusal.toStdString()) << row.name;
        // A run going on with such a fault takes no increment of that sign: its bends stand as they
        // are.
        if (m->slipIncr(1) < 0.0) {
            EXPECT_EQ(RunningIncrementRefusal(*m, m->slipIncr(1), 0.0),
                      kRunningIncrementFault.arg("2", kAgainstSenseWords.arg("-2")))
                << row.name;
        }
    }
}

TEST(RunRefusal, AnIncrementTypedWhileARunGoesOnIsJudgedAsARunFromTheSlipSoFar) {
    // The default thrust bent by a new ramp of 45 at its tip, run to 100 and turned back to 0 in
    // increments of -0.002. At a slip of 94.5 an increment is typed: the run would take it over the
    // slip still to go, the last increment passing the total, so -7 (14 increments, to -3.5) would carry
    // the tip back past the foot of the ramp, and is refused with nothing changed; -0.5 (189, to 0)
    // keeps it on the ramp and is taken.
    DefaultsState styles;
    auto m = std::make_unique<ModelState>();
    m->SetDefaultValues(styles, 600);
    ModifyForm bend = ModifyOpen(*m);
    bend.rampAngle = "45";
    ASSERT_TRUE(ModifyOK(*m, bend));
    Kinematics kin(*m);
    ForwardRun run(*m, kin);
    run.Start();
    run.RunToEnd();
    ModifyForm back = ModifyOpen(*m);
    back.totalSlip = "0";
    ASSERT_TRUE(ModifyOK(*m, back, run.RoundOff()));
    ASSERT_EQ(SetSlipIncrement(*m, "-0.002", nullptr), QString());
    run.Start();
    while (m->displ > 94.5 + 1e-9)
        ASSERT_TRUE(run.Step());
    const ModelState before(*m, ModelState::WithoutPointSets{});
    const QString refused = SetSlipIncrement(*m, "-7", &run);
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_EQ(refused, TipPastFootRefusal(
                           RunRefuser::RunningIncrement,
                           [&] {
                               ModelState probe(*m, ModelState::WithoutPointSets{});
                               TakeRunningIncrement(probe, -7.0);
                               return probe;
                           }(),
                           0.0, run.RoundOff()));
    EXPECT_TRUE(ModelState(*m, ModelState::WithoutPointSets{}) == before);
    EXPECT_EQ(SetSlipIncrement(*m, "-0.5", &run), QString());
    run.RunToEnd();
    EXPECT_EQ(m->displ, 0.0);
    EXPECT_FALSE(TipTravelTowards(*m, m->Slip, run.RoundOff()).LeavesSegment());
    EXPECT_TRUE(AngleAgreesWithVertices(*m, m->nr));
}

TEST(RunRefusal, ARunThatWouldCarryTheModelBeyondReachIsRefused) {
    // The increments a run takes, times the slip per increment of the tip's segment times P/S for the
    // tip, or of the segment that slips most for the hanging wall above it: Run and the palette's
    // increment during a run refuse a run that carries either beyond reach. A ramp up from a
    // decollement a hair short of the shear direction slips some 5.7e8 in one increment, within the
    // bound of one increment, and 50 of them to a total of 100.
    struct Row {
        const char* name;
        const char* ramp;
        bool rampUp;
        double alphaDeg;
        const char* ps;
        const char* what; // the words of what goes farthest, where the run goes beyond reach
    };
    const Row rows[] = {
        {"the default thrust", "30", false, 0.0, "1.5", nullptr},
        {"near-shear growth", "29.99", true, -60.0, "1.5", nullptr},
        {"a hair short of the shear direction", "29.9999999", true, -60.0, "1.5",
         "the fault's tip along its segment 2"},
        {"a P/S of 1e8", "30", false, 0.0, "100000000", "the fault's tip along its segment 1"},
        {"a hair short, P/S 0.5", "29.9999999", true, -60.0, "0.5",
         "the hanging wall above segment 2 of the fault"},
    };
    DefaultsState styles;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto m = std::make_unique<ModelState>();
        m->SetDefaultValues(styles, 600);
        m->parallel = row.alphaDeg == 0.0;
        m->Alpha = row.alphaDeg / kDegPerRad;
        NewModelForm form = NewModelOpen(*m);
        form.rampAngle = row.ramp;
        form.rampUp = row.rampUp;
        form.sense.ps = row.ps;
        ASSERT_EQ(NewModelOK(*m, styles, form), FaultOutcome::Typed);
        const RunReach reach = RunReachTowards(*m, m->Slip, 0.0);
        const QString refusal = RunRefusal(*m, m->Slip, 0.0);
        if (!row.what) {
            EXPECT_FALSE(reach.Beyond());
            EXPECT_EQ(refusal, QString());
            continue;
        }
        EXPECT_TRUE(reach.Beyond());
        const QString far = ShownLength(std::max(reach.tip, reach.hangingWall), 1.0);
        EXPECT_EQ(refusal.toStdString(),
                  kRunBeyondReach.arg("100", row.what, far, "1000000000").toStdString());
        EXPECT_EQ(RunningIncrementRefusal(*m, 2.0, 0.0).toStdString(),
                  kRunningIncrementBeyondReach.arg("100", row.what, far, "1000000000").toStdString());
    }
}
