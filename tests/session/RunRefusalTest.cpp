// Why a forward run does not start, and why a run going on does not take a slip increment: one
// bound of increments for both.

#include "session/RunRefusal.h"
#include "model/ForwardRun.h"
#include "session/ModelOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ostrel;

TEST(RunRefusal, ARunThatWouldNeverEndOrTakeTooLongIsRefused) {
    // Model > Run towards total, and the same increment typed in the settings palette while a run
    // towards total goes on: refused alike when the run would take too many increments. The run
    // going on takes the typed increment as it stands, not derived for similar folding.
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
        {"derived increment", 1e-4, 99.0, 0.0, true, tooLong, {}},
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
