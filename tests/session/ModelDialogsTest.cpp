// The rules of New Model, Modify Model Parameters, Add Beds and Start New Fault on a default model.

#include "session/ModelDialogs.h"
#include "gridsearch/GridSearchSetup.h"
#include "gridsearch/SearchJob.h"
#include "gridsearch/SearchReport.h"
#include "io/LineSplit.h"
#include "io/ModelTextFile.h"
#include "model/AdHocBeds.h"
#include "model/ForwardRun.h"
#include "model/Kinematics.h"
#include "model/MouseDrawing.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "session/EditingMoves.h"
#include "session/FieldEntries.h"
#include "session/RunRefusal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace ostrel;

namespace {

constexpr double kTol = 1e-12;
constexpr Integer kCanvasHeight = 565;

struct DialogFixture : ::testing::Test {
    ScriptedPlatform seam;
    ScopedPlatform scoped{seam};
    DefaultsState defaults;
    ModelState m;

    DialogFixture() { m.SetDefaultValues(defaults, kCanvasHeight); }

    // The New Model form as it opens on the current model, with the given entries.
    NewModelForm Form(const char* ramp, bool thrust, const char* ps, const char* slip) {
        NewModelForm f = NewModelOpen(m);
        f.rampAngle = ramp;
        f.sense = {ps, slip, thrust};
        return f;
    }
};

// What a refused OK must leave alone.
struct Snapshot {
    double Slip, PS_ratio, gamma, displ;
    Integer nr, nbeds, nfaults;
    Vertex tip, firstBedEnd;
    explicit Snapshot(const ModelState& m)
        : Slip(m.Slip), PS_ratio(m.PS_ratio), gamma(m.gamma), displ(m.displ), nr(m.nr), nbeds(m.nbeds),
          nfaults(m.nfaults), tip(m.xyf(m.nr + 1)), firstBedEnd(m.beds(1, m.bed(1).nVert)) {}
    bool operator==(const Snapshot&) const = default;
};

} // namespace

// ---- fault sense fields -------------------------------------------------------------------------

TEST(SenseFields, EachHandlerKeepsBothSignsWithTheSense) {
    struct Case {
        const char* name;
        void (*handler)(SenseFields&);
        SenseFields before;
        SenseFields after;
    };
    const Case cases[] = {
        {"negative P/S left", PSFieldLeft, {"-1.5", "100", true}, {"-1.5", "-100", false}},
        {"empty P/S left", PSFieldLeft, {"", "-100", false}, {"", "100", true}},
        // A field that holds no number chooses no sense and keeps its text for Okay to refuse.
        {"P/S of text left", PSFieldLeft, {"abc", "-7", false}, {"abc", "-7", false}},
        {"P/S with a decimal comma left", PSFieldLeft, {"-1,5", "7", true}, {"-1,5", "7", true}},
        {"slip of text left", SlipFieldLeft, {"1.5", "-2x", true}, {"1.5", "-2x", true}},
        {"thrust chosen with a decimal comma", ThrustChosen, {"-1,5", "-100", false}, {"-1,5", "100", true}},
        {"negative slip left", SlipFieldLeft, {"1.5", "-100", true}, {"-1.5", "-100", false}},
        {"zero slip left", SlipFieldLeft, {"-1.5", "0", false}, {"1.5", "0", true}},
        {"normal chosen", NormalChosen, {"1.5", "100", true}, {"-1.5", "-100", false}},
        {"thrust chosen", ThrustChosen, {"-1.5", "-100", false}, {"1.5", "100", true}},
        {"normal with zeros", NormalChosen, {"0", "", true}, {"0", "0", false}},
    };
    for (const Case& c : cases) {
        SenseFields f = c.before;
        c.handler(f);
        EXPECT_EQ(f.ps, c.after.ps) << c.name;
        EXPECT_EQ(f.slip, c.after.slip) << c.name;
        EXPECT_EQ(f.thrust, c.after.thrust) << c.name;
    }
}

// ---- bed rows -----------------------------------------------------------------------------------

TEST(BedRows, TabMovesBetweenTopAndDipAndLeavesTheEndsToTheList) {
    struct Case {
        int row, column;
        bool shift;
        std::optional<CellPos> target;
    };
    const Case cases[] = {
        {1, 2, false, CellPos{2, 1}},                              // Dip of row 2 to Top of row 3
        {1, 1, false, CellPos{1, 2}}, {4, 2, false, std::nullopt}, // the last row's Dip
        {2, 1, true, CellPos{1, 2}},                               // Top of row 3 to Dip of row 2
        {2, 2, true, CellPos{2, 1}},  {0, 1, true, std::nullopt},  // the first row's Top
        {2, 0, true, CellPos{1, 2}},                               // never into the check-box column
    };
    for (const Case& c : cases)
        EXPECT_EQ(BedRowTabTarget(c.row, c.column, c.shift, 5), c.target) << c.row << "," << c.column;
}

TEST(BedRows, DeleteRemovesTheSelectedRowsAndNumbersTheRestFromOne) {
    std::vector<BedRow> rows;
    for (int i = 0; i < 5; ++i) {
        AppendBedRow(rows);
        rows.back().top = QString::number(10 * (i + 1));
    }
    EXPECT_EQ(rows.back().number, "5");
    EXPECT_TRUE(rows.back().shown);

    std::vector<BedRow> all = rows;
    DeleteBedRows(all, {false, true, true, true, false});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].number, "1");
    EXPECT_EQ(all[0].top, "10");
    EXPECT_EQ(all[1].number, "2");
    EXPECT_EQ(all[1].top, "50");

    // Rows of beds that already exist stay, whatever is selected.
    std::vector<BedRow> growth = rows;
    DeleteBedRows(growth, {true, false, false, true, true}, 3);
    ASSERT_EQ(growth.size(), 3u);
    EXPECT_EQ(growth[2].top, "30");
}

// ---- New Model ----------------------------------------------------------------------------------

TEST_F(DialogFixture, NewModelAndStartNewFaultTurnTheEntriesIntoTheModel) {
    struct Case {
        const char* name;
        const char* ramp;
        bool thrust;
        const char* ps;
        const char* slip;
        double scale;
        double PS_ratio, Slip, rampStored;
        Integer neg;
    };
    const double r30 = 30.0 / kDegPerRad;
    const Case cases[] = {
        {"thrust at scale 2", "30", true, "1.5", "100", 2.0, 1.5, 50.0, -r30, 1},
        {"normal at scale 2", "30", false, "1.5", "100", 2.0, -1.5, -50.0, -r30, 1},
        {"typed minus under thrust", "30", true, "-1.5", "-100", 1.0, 1.5, 100.0, -r30, 1},
        {"backward ramp", "-30", true, "1.5", "100", 1.0, 1.5, 100.0, r30, -1},
        {"flat ramp", "0", true, "1.5", "100", 1.0, 1.5, 100.0, -0.0, 1},
        {"vertical ramp", "90", true, "1.5", "100", 1.0, 1.5, 100.0, -90.0 / kDegPerRad, 1},
        {"normal with no slip", "30", false, "1", "0", 1.0, -1.0, 0.0, -r30, 1},
        // Signs that disagree with the sense selected (a field typed over and left with Return, a
        // sense chosen without a click): the sense decides both.
        {"normal over a positive slip", "30", false, "-1.5", "50", 1.0, -1.5, -50.0, -r30, 1},
        {"thrust over negative values", "30", true, "-1.5", "-50", 1.0, 1.5, 50.0, -r30, 1},
    };
    for (const Case& c : cases) {
        for (const bool newFault : {false, true}) {
            SCOPED_TRACE(newFault ? "Start New Fault" : "New Model");
            m = ModelState();
            m.SetDefaultValues(defaults, kCanvasHeight);
            m.scale = c.scale;
            m.slipIncr(1) = -2.0;
            if (newFault) {
                NewFaultForm f = AddNewFaultOpen(m);
                f.rampAngle = c.ramp;
                f.sense = {c.ps, c.slip, c.thrust};
                ASSERT_EQ(AddNewFaultOK(m, f), FaultOutcome::Typed) << c.name;
            } else {
                NewModelForm f = Form(c.ramp, c.thrust, c.ps, c.slip);
                ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::Typed) << c.name;
            }
            EXPECT_EQ(m.PS_ratio, c.PS_ratio) << c.name;
            EXPECT_EQ(m.Slip, c.Slip) << c.name;
            EXPECT_EQ(m.firstSlip, c.Slip) << c.name;
            EXPECT_EQ(m.nr, 1) << c.name;
            EXPECT_EQ(m.ramp(1), c.rampStored) << c.name;
            EXPECT_EQ(std::signbit(m.ramp(1)), std::signbit(c.rampStored)) << c.name;
            EXPECT_EQ(m.neg, c.neg) << c.name;
            // The increment keeps its size and takes the sense of the slip; a slip of 0 is not negative.
            EXPECT_EQ(m.slipIncr(1), c.Slip < 0.0 ? -2.0 : 2.0) << c.name;
            EXPECT_EQ(m.displ, 0.0) << c.name;
            // Only the stored vertical mark gets the vertical slope: a typed 90 gets its tangent.
            EXPECT_EQ(m.rampSlope(1), std::tan(c.rampStored)) << c.name;
            EXPECT_EQ(m.d(1), m.xyf(1).y - m.rampSlope(1) * m.xyf(1).x) << c.name;
            EXPECT_EQ(m.b, m.xyf(2).y - m.hwbSlope * m.xyf(2).x) << c.name;
        }
    }
    // A typed 90 is one unit in the last place off the vertical mark.
    m.scale = 1.0;
    ASSERT_EQ(NewModelOK(m, defaults, Form("90", true, "1", "1")), FaultOutcome::Typed);
    EXPECT_NE(m.rampSlope(1), kVerticalSlope);
    EXPECT_LT(m.rampSlope(1), -2.0e12);
}

TEST_F(DialogFixture, NewFaultsAndBendsStartFromTheEnteredIncrementAfterASimilarRun) {
    // A single segment under similar folding runs with an increment derived from the entered one.
    m.parallel = false;
    m.Alpha = 20.0 / kDegPerRad;
    Kinematics k{m};
    ForwardRun run{m, k};
    run.Start();
    run.RunToEnd();
    ASSERT_NE(std::abs(m.slipIncr(1)), 2.0);
    ModelState second = m;

    // A bend that Modify adds under parallel folding carries the entered increment on, not the derived
    // one, as on the same fault holding the entered increment.
    ModelState bent = m, entered = m;
    entered.slipIncr(1) = 2.0;
    for (ModelState* b : {&bent, &entered}) {
        ModifyForm f = ModifyOpen(*b);
        f.parallel = true;
        f.rampAngle = "20";
        ASSERT_TRUE(ModifyOK(*b, f));
    }
    EXPECT_EQ(bent.slipIncr(2), entered.slipIncr(2));

    ASSERT_EQ(NewModelOK(m, defaults, Form("30", false, "1", "100")), FaultOutcome::Typed);
    EXPECT_EQ(m.slipIncr(1), -2.0);
    NewFaultForm f = AddNewFaultOpen(second);
    f.tipX = "300";
    ASSERT_EQ(AddNewFaultOK(second, f), FaultOutcome::Typed);
    EXPECT_EQ(second.slipIncr(1), 2.0);
}

TEST_F(DialogFixture, NewModelTrishearAngleAndTipPosition) {
    m.AsymmTS = true;
    m.HWpercent = 0.5;
    m.scale = 1.0;
    NewModelForm f = Form("30", true, "1.5", "100");
    f.tsAngle = "60";
    f.tipX = "200";
    f.tipY = "0";
    ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::Typed);
    EXPECT_NEAR(m.gamma, 0.5235987755981373, kTol);
    EXPECT_NEAR(m.HWgamma, 0.5235987755981373, kTol);
    EXPECT_NEAR(m.FWgamma, 0.5235987755981373, kTol);
    EXPECT_EQ(m.xyf(2), (Vertex{230.0, static_cast<double>(m.OriginY)}));
    EXPECT_EQ(m.x_old, 230.0);
    EXPECT_EQ(m.LeftEdge, 50);

    for (auto [scale, edge] : {std::pair{3.0, 16}, std::pair{0.4, 125}}) {
        m.scale = scale;
        ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::Typed);
        EXPECT_EQ(m.LeftEdge, edge) << scale;
    }
}

TEST_F(DialogFixture, NewModelRampUpStartsTheRampWithNoLengthAtTheEndOfTheDecollement) {
    for (bool parallel : {true, false}) {
        m.parallel = parallel;
        m.Alpha = 20.0 / kDegPerRad;
        NewModelForm f = Form("30", true, "1.5", "100");
        f.rampUp = true;
        ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::Typed);
        EXPECT_EQ(m.nr, 2);
        EXPECT_TRUE(m.RampUp);
        EXPECT_EQ(m.ramp(1), 0.0);
        EXPECT_NEAR(m.ramp(2), -30.0 / kDegPerRad, kTol);
        EXPECT_EQ(m.xyf(3), m.xyf(2));
        EXPECT_EQ(m.xyf(1).y, m.xyf(2).y);
        EXPECT_EQ(m.ramplength(1), kOpenSegmentLength);
        EXPECT_EQ(m.ramplength(2), 0.0);
        EXPECT_EQ(m.slipIncr(2), m.slipIncr(1));
        // Parallel folding bisects the bend; similar folding leans the axis Alpha from the vertical.
        const double expected = parallel ? std::tan((-30.0 / kDegPerRad + 3.141592653589793) * 0.5)
                                         : std::tan(kRightAngle - m.Alpha);
        EXPECT_NEAR(m.slopeKink(1), expected, kTol) << parallel;
        EXPECT_NEAR(m.e(1), m.xyf(2).y - m.slopeKink(1) * m.xyf(2).x, 1e-9);
    }
}

TEST_F(DialogFixture, ARampTypedUpFromADecollementIsTakenOnlyWhereItSlipsWithTheDecollement) {
    // Under similar folding at -60 the shear direction rises 30 degrees: a ramp typed as steep or
    // steeper, up from a decollement or alone, would slip against the fault or without bound, facing
    // either way, in either sense. New Model and Start New Fault refuse it, saying which ramp angles
    // the folding takes, and change nothing; a gentler ramp, or parallel folding, is taken and runs.
    // A ramp beyond a half turn falls, one turned back further than 135 degrees runs back over the
    // fault, under either folding.
    const QString& refused = kTypedRampTooSteepInspectorRefusal;
    struct Case {
        const char* what;
        bool parallel;
        const char* ramp;
        bool thrust;
        QString refusal; // empty where it is taken
        bool rampUp = true;
    };
    const Case cases[] = {
        {"45 degrees, thrust", false, "45", true, refused.arg("\"Ramp angle\"", "45", "thrust", "-60", "30")},
        {"45 degrees facing left, normal", false, "-45", false,
         refused.arg("\"Ramp angle\"", "-45", "normal", "-60", "-30")},
        {"30 degrees, along the shear direction", false, "30", true,
         refused.arg("\"Ramp angle\"", "30", "thrust", "-60", "30")},
        {"30 degrees alone, along the shear direction", false, "30", true,
         refused.arg("\"Ramp angle\"", "30", "thrust", "-60", "30"), false},
        {"31 degrees alone facing left", false, "-31", true,
         refused.arg("\"Ramp angle\"", "-31", "thrust", "-60", "-30"), false},
        {"25 degrees", false, "25", true, QString()},
        {"25 degrees alone facing left", false, "-25", true, QString(), false},
        {"45 degrees under parallel folding", true, "45", true, QString()},
        {"140 degrees alone", true, "140", true,
         kTypedRampTurnsBackRefusal.arg("\"Ramp angle\"", "140", "thrust", "135"), false},
        {"200 degrees alone", true, "200", true,
         kTypedRampFallsRefusal.arg("\"Ramp angle\"", "200", "thrust", "135"), false},
    };
    for (const bool newModel : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(newModel ? "New Model, " : "Start New Fault, ") + c.what);
            m = ModelState();
            m.SetDefaultValues(defaults, kCanvasHeight);
            m.parallel = c.parallel;
            m.Alpha = -60.0 / kDegPerRad;
            const ModelState before = m;
            seam.messages.clear();
            FaultOutcome outcome;
            if (newModel) {
                NewModelForm f = Form(c.ramp, c.thrust, "1", c.thrust ? "200" : "-200");
                f.rampUp = c.rampUp;
                outcome = NewModelOK(m, defaults, f);
            } else {
                NewFaultForm f = AddNewFaultOpen(m);
                f.rampAngle = c.ramp;
                f.sense = {"1", c.thrust ? "200" : "-200", c.thrust};
                f.tipX = "250";
                f.tipY = "10";
                f.rampUp = c.rampUp;
                outcome = AddNewFaultOK(m, f);
            }
            if (!c.refusal.isEmpty()) {
                EXPECT_EQ(outcome, FaultOutcome::Refused);
                EXPECT_TRUE(m == before);
                EXPECT_EQ(seam.messages.join("\n").toStdString(), c.refusal.toStdString());
                continue;
            }
            EXPECT_EQ(outcome, FaultOutcome::Typed);
            EXPECT_TRUE(seam.messages.isEmpty()) << seam.messages.join("\n").toStdString();
            EXPECT_EQ(RunRefusal(m, m.Slip, 0.0), QString());
        }
    }
}

TEST_F(DialogFixture, NewModelBedRowsGrowTheBedArraysAndKeepTheirEntries) {
    NewModelForm f = Form("30", true, "1.5", "100");
    f.beds.clear();
    for (int i = 0; i < 25; ++i) {
        AppendBedRow(f.beds);
        f.beds.back().top = QString::number(10 * i);
        f.beds.back().dip = i == 3 ? "10" : "";
    }
    f.beds[4].shown = false;
    ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::Typed);
    EXPECT_EQ(m.nbeds, 25);
    EXPECT_EQ(m.nbedsStart, 25);
    EXPECT_GE(m.bed.ub(), 25);
    EXPECT_GE(m.beds.ub1(), 25);
    EXPECT_EQ(m.bed(25).top, 240.0);
    EXPECT_EQ(m.beds(25, 1).y, m.OriginY - 240.0);
    EXPECT_EQ(m.bed(25).nVert, 500);
    EXPECT_FALSE(m.bed(5).shown);
    EXPECT_TRUE(m.bed(6).shown);
    EXPECT_EQ(m.bed(25).color, defaults.preGrowthColor);
    EXPECT_GT(m.n_ellipse, 0); // markers between the new beds

    // Opening again shows the same beds; an untouched Okay keeps them.
    const NewModelForm again = NewModelOpen(m);
    ASSERT_EQ(again.beds.size(), 25u);
    EXPECT_EQ(again.beds[3].dip, "10");
    EXPECT_FALSE(again.beds[4].shown);
    const double dip = m.bed(4).dip;
    ASSERT_EQ(NewModelOK(m, defaults, again), FaultOutcome::Typed);
    EXPECT_EQ(m.bed(4).dip, dip);
    EXPECT_EQ(NewModelOpen(m).beds[3].dip, "10");

    f.beds.clear();
    ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::Typed);
    EXPECT_EQ(m.nbeds, 0);
    EXPECT_EQ(m.n_ellipse, 0);
}

TEST_F(DialogFixture, BedRowsWithoutATopAreNoBeds) {
    // New Model: the five beds as they open, then rows added and left without a "Top".
    struct Case {
        const char* name;
        BedRow extra;
    };
    const Case cases[] = {
        {"untouched row", {true, "6", "", ""}},
        {"blanks only", {true, "6", "  ", ""}},
        {"a dip but no top", {false, "6", "", "12"}},
    };
    for (const Case& c : cases) {
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        NewModelForm f = Form("30", true, "1.5", "100");
        f.beds.insert(f.beds.begin() + 2, c.extra); // between beds 2 and 3
        f.beds.push_back(c.extra);
        ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::Typed) << c.name;
        EXPECT_EQ(m.nbeds, 5) << c.name;
        EXPECT_EQ(m.bed(3).top, 60.0) << c.name; // the third typed top, not the blank row's 0
        EXPECT_EQ(m.bed(5).top, 120.0) << c.name;
        EXPECT_TRUE(m.bed(5).shown) << c.name;
    }
    // A typed 0 is a bed at elevation 0.
    NewModelForm f = Form("30", true, "1.5", "100");
    f.beds.push_back({true, "6", "0", ""});
    ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::Typed);
    EXPECT_EQ(m.nbeds, 6);

    // Add Beds: the row Open appends, left empty, adds nothing and changes nothing that is saved;
    // the filled row after it is bed 7.
    const std::string saved = ForwardModelText(m, {}).toStdString();
    std::vector<BedRow> rows = AddBedsOpen(m);
    std::vector<BedRow> added(rows.begin() + m.nbeds, rows.end());
    ASSERT_EQ(added.size(), 1u);
    ASSERT_TRUE(AddBedsOK(m, defaults, added));
    EXPECT_EQ(m.nbeds, 6);
    EXPECT_EQ(ForwardModelText(m, {}).toStdString(), saved);
    added.push_back({true, "8", "170", "0"});
    ASSERT_TRUE(AddBedsOK(m, defaults, added));
    EXPECT_EQ(m.nbeds, 7);
    EXPECT_EQ(m.bed(7).top, 170.0);
}

TEST_F(DialogFixture, NewModelStartsWithNoMarkerSelected) {
    ASSERT_GE(m.n_ellipse, 3);
    m.ellipSelected(3) = true;
    ASSERT_EQ(NewModelOK(m, defaults, Form("30", true, "1.5", "100")), FaultOutcome::Typed);
    ASSERT_GE(m.n_ellipse, 3);
    for (Integer i = 1; i <= m.ellipSelected.ub(); ++i)
        ASSERT_FALSE(m.ellipSelected(i)) << i;
}

TEST_F(DialogFixture, NewModelLeavesAMultiBendFaultToTheMouseAndKeepsARestoredOne) {
    m.nfaults = 3;
    const Vertex tip = m.xyf(2);
    NewModelForm f = Form("30", true, "1.5", "100");
    f.multiBend = true;
    f.tipX = "garbage";
    ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::DrawWithMouse);
    EXPECT_EQ(m.nr, 0);
    EXPECT_TRUE(m.MBfault);
    EXPECT_EQ(m.xyf(2), tip);
    EXPECT_EQ(m.nfaults, 0);
    f.rampUp = true;
    ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::DrawWithMouse);
    EXPECT_EQ(m.nr, 1);

    // The same fault: ramp, ramp-up and tip are not read, but the zone follows the new angle.
    m = ModelState();
    m.SetDefaultValues(defaults, kCanvasHeight);
    const Integer neg = m.neg;
    SavedFault kept;
    kept.Save(m);
    NewModelForm same = NewModelOpen(m, &kept);
    EXPECT_TRUE(same.faultLocked);
    EXPECT_TRUE(same.multiBend);
    same.rampAngle = "-45";
    same.rampUp = true;
    same.tsAngle = "90";
    ASSERT_EQ(NewModelOK(m, defaults, same, &kept), FaultOutcome::Same);
    EXPECT_EQ(m.nr, 1);
    EXPECT_EQ(m.xyf(2), tip);
    EXPECT_EQ(m.neg, neg);
    EXPECT_NEAR(m.hwbSlope, std::tan(m.ramp(1) - 45.0 / kDegPerRad), kTol);
    EXPECT_NEAR(m.b, tip.y - tip.x * m.hwbSlope, 1e-9);
}

TEST_F(DialogFixture, NewModelOpenShowsTheModelAndAsksAboutRetrodeformedBeds) {
    m.scale = 2.0;
    m.nbedsOld = 0;
    m.Loadbeds(m.LeftEdge); // the beds as New Model lays them out at this scale, 50 pixels right
    m.x_old = 330.0;
    m.y_old = m.OriginY;
    m.Slip = -50.0;
    NewModelForm f = NewModelOpen(m);
    EXPECT_TRUE(seam.questions.isEmpty());
    EXPECT_EQ(f.tipX, "600");
    EXPECT_EQ(f.tipY, "0");
    EXPECT_EQ(f.sense.slip, "-100");
    EXPECT_FALSE(f.sense.thrust);
    EXPECT_EQ(f.rampAngle, "30");
    EXPECT_EQ(f.tsAngle, "60");
    EXPECT_FALSE(f.faultLocked);

    m.nDbeds = 1;
    m.xyf(2) = {400.0, m.OriginY - 10.0};
    seam.answers = {Answer::Yes};
    f = NewModelOpen(m);
    EXPECT_EQ(seam.questions, QStringList{kRetrodeformedQuestion});
    EXPECT_EQ(f.tipX, "740");
    EXPECT_EQ(f.tipY, "20");
    EXPECT_TRUE(f.sense.thrust);
    // Level beds are proposed at their tops, though at this scale new beds start left of them.
    EXPECT_EQ(f.beds[1].top, "30");
    EXPECT_EQ(f.beds[4].top, "120");
}

namespace {

// How far bed `bed` lies from ad hoc bed `adHoc` (model units, straight up or down, at the x of each
// bed vertex over the ad hoc bed's extent): the median and the largest distance.
struct Misfit {
    double median = 0.0, max = 0.0;
};
Misfit BedMisfit(const ModelState& m, Integer bed, Integer adHoc) {
    std::vector<double> d;
    for (Integer k = 1; k <= m.bed(bed).nVert; ++k) {
        const Vertex p = m.beds(bed, k);
        for (Integer j = 1; j < m.dBed(adHoc).nVert; ++j) {
            const Vertex a = m.defBeds(adHoc, j), b = m.defBeds(adHoc, j + 1);
            if (a.x != b.x && (p.x - a.x) * (p.x - b.x) <= 0.0) {
                d.push_back(std::abs(p.y - (a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x))) * m.scale);
                break;
            }
        }
    }
    if (d.size() < 400) // the bed has left the section it should lie on
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    std::sort(d.begin(), d.end());
    return {d[d.size() / 2], d.back()};
}

void RunToEnd(ModelState& m) {
    Kinematics kin(m);
    ForwardRun run(m, kin);
    run.Start();
    run.RunToEnd();
}

// The fault of m has the increments and the first bend of reference, bit for bit, and both run to
// their totals leave every bed vertex within 1e-9 of the other's.
void ExpectTheSameBendsAndRun(ModelState& m, ModelState& reference) {
    for (Integer i = 1; i <= m.nr; ++i)
        EXPECT_EQ(m.slipIncr(i), reference.slipIncr(i)) << "segment " << i;
    EXPECT_EQ(m.slopeKink(1), reference.slopeKink(1));
    EXPECT_EQ(m.e(1), reference.e(1));
    RunToEnd(m);
    RunToEnd(reference);
    double apart = 0.0;
    for (Integer i = 1; i <= m.nbeds; ++i)
        for (Integer k = 1; k <= m.bed(i).nVert; ++k)
            apart = std::max(apart, std::hypot(m.beds(i, k).x - reference.beds(i, k).x,
                                               m.beds(i, k).y - reference.beds(i, k).y));
    EXPECT_LT(apart, 1e-9);
}

// Three segments drawn with the mouse, each a press and a drag to its end (model units, y up): the
// first gesture from its press to its release, each later segment from the tip before it.
struct DrawnStroke {
    double fromX, fromY, toX, toY;
};
const std::vector<DrawnStroke> kThreeSegments = {{110, -25, 190, -5}, {200, 5, 250, 30}, {260, 35, 320, 42}};

Vertex CanvasPoint(const ModelState& m, double x, double y) {
    return {x / m.scale + m.OriginX, m.OriginY - y / m.scale};
}

// File > New with the fault left to the mouse, in the given sense and total slip, and the strokes
// drawn and finished by a click on the tip.
void NewModelDrawnWithTheMouse(ModelState& m, const DefaultsState& defaults, SavedFault& saved, bool thrust,
                               const char* slip, const std::vector<DrawnStroke>& strokes) {
    NewModelForm f = NewModelOpen(m);
    f.multiBend = true;
    f.sense.slip = slip;
    thrust ? ThrustChosen(f.sense) : NormalChosen(f.sense);
    ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::DrawWithMouse);
    FaultDrawing drawing{m, saved};
    for (const DrawnStroke& s : strokes) {
        const Vertex D = CanvasPoint(m, s.fromX, s.fromY), P = CanvasPoint(m, s.toX, s.toY);
        drawing.Press(D);
        drawing.Drag(D, {0.5 * (D.x + P.x) + 0.25, 0.5 * (D.y + P.y) + 0.25});
        drawing.Drag(D, P);
        ASSERT_EQ(drawing.Release(D, P), DrawingStep::Going);
    }
    const Vertex tip = m.xyf(m.nr + 1);
    drawing.Press(tip);
    ASSERT_EQ(drawing.Release(tip, tip), DrawingStep::Finished);
}

// File > New answered Yes to the fault last drawn, then Okay in the given sense and total slip.
FaultOutcome NewModelOnTheSameFault(ModelState& m, const DefaultsState& defaults, const SavedFault& saved,
                                    bool thrust, const char* slip) {
    EXPECT_TRUE(saved.HasFault());
    NewModelForm f = NewModelOpen(m, &saved);
    // The sheet shows the kept fault, locked, whatever fault the model holds until Okay.
    EXPECT_TRUE(f.faultLocked);
    EXPECT_EQ(f.shown.rampAngle->value, saved.initRamp(saved.nrOld));
    EXPECT_EQ(f.rampUp, saved.rampUp);
    f.sense.slip = slip;
    thrust ? ThrustChosen(f.sense) : NormalChosen(f.sense);
    return NewModelOK(m, defaults, f, &saved);
}

// The widest step between consecutive vertices of a bed that lie either side of the kink line of a
// bend, above the bend: where the hanging wall tears at the bend, the bed opens there. Counts the
// steps it measured.
double WidestStepAcrossTheBends(const ModelState& m, int& steps) {
    double widest = 0.0;
    steps = 0;
    for (Integer j = 1; j < m.nr; ++j) {
        const Vertex bend = m.xyf(j + 1);
        const auto side = [&](const Vertex& p) { return p.y - m.slopeKink(j) * p.x - m.e(j); };
        for (Integer i = 1; i <= m.nbeds; ++i)
            for (Integer k = 2; k <= m.bed(i).nVert; ++k) {
                const Vertex a = m.beds(i, k - 1), b = m.beds(i, k);
                if ((side(a) < 0.0) == (side(b) < 0.0) || std::max(a.y, b.y) > bend.y)
                    continue;
                ++steps;
                widest = std::max(widest, std::hypot(b.x - a.x, b.y - a.y));
            }
    }
    return widest;
}

} // namespace

TEST_F(DialogFixture, TheSameFaultSlipsEverySegmentAsTheFaultDrawnNowInTheChosenSenseAndFolding) {
    // A trace drawn in one sense and folding, reused in another: every segment's increment and
    // every kink line are those of the same trace drawn afresh in the chosen sense and folding, and
    // its run leaves the beds as that one's does, joined across every bend.
    struct Case {
        const char* what;
        bool drawnThrust, drawnParallel;
        bool thrust;
        const char* slip;
        bool parallel;
        double alphaDeg;
        std::vector<DrawnStroke> strokes = kThreeSegments;
        bool facingTurnedSince = false; // a fault facing the other way typed before the reuse
    };
    const Case cases[] = {
        {"thrust reused as a normal fault", true, true, false, "-60", true, 0.0},
        {"a thrust reused after Start New Fault typed one facing the other way", true, true, true, "100",
         true, 0.0, kThreeSegments, true},
        // No kink axis fits this bend: the reused trace takes the solver's fallback, as drawing does.
        {"a steep ramp turning flat reused as a normal fault",
         true,
         true,
         false,
         "-60",
         true,
         0.0,
         {{110, -40, 150, 30}, {160, 30, 220, 30}}},
        {"normal reused as a thrust", false, true, true, "60", true, 0.0},
        {"parallel reused under similar folding", true, true, true, "60", false, 30.0},
        {"thrust reused as a normal fault under similar folding", true, true, false, "-60", false, -20.0},
        {"similar reused under parallel folding", true, false, true, "100", true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelState fresh;
        fresh.SetDefaultValues(defaults, kCanvasHeight);
        fresh.parallel = c.parallel;
        fresh.Alpha = c.alphaDeg / kDegPerRad;
        SavedFault freshSaved;
        NewModelDrawnWithTheMouse(fresh, defaults, freshSaved, c.thrust, c.slip, c.strokes);
        const Integer segments = static_cast<Integer>(c.strokes.size());
        ASSERT_EQ(fresh.nr, segments);

        ModelState reused;
        reused.SetDefaultValues(defaults, kCanvasHeight);
        reused.parallel = c.drawnParallel;
        reused.Alpha = 25.0 / kDegPerRad; // the shear of a trace drawn under similar folding
        SavedFault saved;
        NewModelDrawnWithTheMouse(reused, defaults, saved, c.drawnThrust, c.drawnThrust ? "100" : "-100",
                                  c.strokes);
        RunToEnd(reused); // whatever the model did since
        if (c.facingTurnedSince) {
            const Integer drawnFacing = reused.neg;
            NewFaultForm typed = AddNewFaultOpen(reused);
            typed.rampAngle = "-30";
            typed.tipX = "300";
            typed.tipY = "-100";
            ASSERT_NE(AddNewFaultOK(reused, typed), FaultOutcome::Refused);
            ASSERT_NE(reused.neg, drawnFacing);
        }
        reused.parallel = c.parallel;
        reused.Alpha = c.alphaDeg / kDegPerRad;
        ASSERT_EQ(NewModelOnTheSameFault(reused, defaults, saved, c.thrust, c.slip), FaultOutcome::Same);
        EXPECT_TRUE(seam.messages.isEmpty()) << seam.messages.join("\n").toStdString();

        ASSERT_EQ(reused.nr, segments);
        const double sense = c.thrust ? 1.0 : -1.0;
        for (Integer i = 1; i <= segments; ++i) {
            EXPECT_EQ(reused.xyf(i + 1), fresh.xyf(i + 1)) << i;
            EXPECT_GT(sense * reused.slipIncr(i), 0.0) << "segment " << i;
            EXPECT_NEAR(reused.slipIncr(i), fresh.slipIncr(i), kTol) << "segment " << i;
        }
        for (Integer i = 1; i < segments; ++i) {
            EXPECT_NEAR(reused.slopeKink(i), fresh.slopeKink(i), 1e-9) << "bend " << i;
            EXPECT_NEAR(reused.e(i), fresh.e(i), 1e-9) << "bend " << i;
        }

        RunToEnd(fresh);
        RunToEnd(reused);
        EXPECT_NEAR(reused.displ, reused.Slip, 1e-9);
        // Beds laid out at 2 units a vertex stay joined across the bends, where the torn section
        // opened by more than 100 units.
        int steps = 0;
        const double widest = WidestStepAcrossTheBends(reused, steps);
        EXPECT_GE(steps, 2 * (segments - 1));
        EXPECT_LT(widest, 6.0);
        double apart = 0.0;
        for (Integer i = 1; i <= fresh.nbeds; ++i)
            for (Integer k = 1; k <= fresh.bed(i).nVert; ++k)
                apart = std::max(apart, std::hypot(reused.beds(i, k).x - fresh.beds(i, k).x,
                                                   reused.beds(i, k).y - fresh.beds(i, k).y));
        EXPECT_LT(apart, 1e-9) << "the beds lie apart from those of the fault drawn afresh";
    }
}

TEST_F(DialogFixture, ADrawnSegmentThatWouldSlipAgainstTheFaultIsRefusedAsItIsLaid) {
    // A thrust drawn with a total slip of 60. Under similar folding at -60 or -70 degrees the
    // second of the three strokes rises past the shear direction: it is not laid, the fault still
    // ends at the first segment's end, and the third stroke goes on from there; a stroke along the
    // direction itself is not laid either, nor a first stroke past it, after which the first gesture
    // is made again. Under parallel folding every stroke is laid as the kink solver fits it. A ramp
    // rising 45 degrees from a decollement is past the shear direction at -60, whichever way it
    // faces. A stroke that falls towards the tip, after a rise or turning the fault back down on
    // itself, is not laid under either folding, though its bend gets an increment of the fault's
    // sign; nor one that runs back further than it rises, level or a hair above; one that lies
    // level, or turns up and back as steeply as it runs back or more, is. After a decollement the
    // first stroke sets the facing, and is judged by where it runs: down and on, down, level back or
    // down and back, it is not laid. Either way the finished fault is the one the strokes that were
    // laid draw alone, it slips every segment in its sense, and reusing it under the same folding is
    // taken.
    using S = DrawingStep;
    using F = SegmentFailure;
    struct Case {
        const char* what;
        bool parallel;
        double alphaDeg;
        std::vector<S> steps;
        std::vector<DrawnStroke> strokes = kThreeSegments;
        bool rampUp = false;
        std::vector<double> shown = {}; // the increments the status line shows, where given
        F why = F::PastShearDirection;  // why the refused stroke was refused
    };
    const std::vector<DrawnStroke> turnedBack = {
        {110, -25, 190, -5}, {180, -10, 150, -40}, {260, 35, 320, 42}};
    const std::vector<DrawnStroke> fallingAfterARise = {
        {110, -25, 180, -10}, {180, -10, 260, -20}, {190, 0, 260, 20}};
    const std::vector<DrawnStroke> levelAfterARise = {{110, -25, 180, -10}, {180, -10, 260, -10}};
    const std::vector<DrawnStroke> upAndBack = {{110, -25, 190, -5}, {190, -5, 150, 60}};
    // Level back over the fault, and a hair above it (179 degrees from the level ahead).
    const std::vector<DrawnStroke> levelBack = {
        {150, -25, 400, -10}, {400, -10, 300, -10}, {400, -10, 450, 10}};
    const std::vector<DrawnStroke> nearlyLevelBack = {
        {150, -25, 400, -10}, {400, -10, 300, -10 + 100 * std::tan(1.0 / kDegPerRad)}, {400, -10, 450, 10}};
    // A stroke along the shear direction at -45: 45 degrees, pixel for pixel.
    const std::vector<DrawnStroke> alongTheShear = {
        {110, -25, 190, -5}, {190, -5, 230, 35}, {190, -5, 260, 15}};
    // Strokes from the end of a decollement that run down or back.
    const auto afterDecollement = [](double toX, double toY) {
        return std::vector<DrawnStroke>{{200, 0, toX, toY}, {200, 0, 260, 30}};
    };
    const Case cases[] = {
        {"parallel folding",
         true,
         0.0,
         {S::Going, S::Going, S::Going},
         kThreeSegments,
         false,
         {2.0, 2.14, 1.64}},
        {"a stroke turning back on the fault under parallel folding",
         true,
         0.0,
         {S::Going, S::Refused, S::Going},
         turnedBack,
         false,
         {},
         F::FallsTowardsTip},
        {"a stroke turning back on the fault under similar folding at -60",
         false,
         -60.0,
         {S::Going, S::Refused, S::Going},
         turnedBack,
         false,
         {},
         F::FallsTowardsTip},
        {"a stroke falling towards the tip after a rise under parallel folding",
         true,
         0.0,
         {S::Going, S::Refused, S::Going},
         fallingAfterARise,
         false,
         {},
         F::FallsTowardsTip},
        {"a stroke falling towards the tip after a rise under similar folding at 30",
         false,
         30.0,
         {S::Going, S::Refused, S::Going},
         fallingAfterARise,
         false,
         {},
         F::FallsTowardsTip},
        {"a level stroke after a rise", true, 0.0, {S::Going, S::Going}, levelAfterARise},
        {"a stroke turning up and back", true, 0.0, {S::Going, S::Going}, upAndBack},
        {"similar folding at -60", false, -60.0, {S::Going, S::Refused, S::Going}},
        {"similar folding at -70", false, -70.0, {S::Going, S::Refused, S::Going}},
        {"a first ramp facing right from a decollement",
         false,
         -60.0,
         {S::Refused, S::Going},
         {{110, -25, 150, 15}, {110, -25, 190, -5}},
         true},
        {"a first ramp facing left from a decollement",
         false,
         -60.0,
         {S::Refused, S::Going},
         {{150, -25, 110, 15}, {190, -25, 110, -5}},
         true},
        {"a stroke level back over the fault",
         true,
         0.0,
         {S::Going, S::Refused, S::Going},
         levelBack,
         false,
         {},
         F::TurnsBack},
        {"a stroke a hair above level back",
         true,
         0.0,
         {S::Going, S::Refused, S::Going},
         nearlyLevelBack,
         false,
         {},
         F::TurnsBack},
        {"a stroke along the shear direction at -45",
         false,
         -45.0,
         {S::Going, S::Refused, S::Going},
         alongTheShear},
        {"a first stroke past the shear direction at -60",
         false,
         -60.0,
         {S::Refused, S::Going},
         {{110, -25, 150, 15}, {110, -25, 190, -5}}},
        {"a first stroke down and on from a decollement",
         true,
         0.0,
         {S::Refused, S::Going},
         afterDecollement(260, -30),
         true,
         {},
         F::FallsTowardsTip},
        {"a first stroke straight down from a decollement",
         true,
         0.0,
         {S::Refused, S::Going},
         afterDecollement(200, -30),
         true,
         {},
         F::FallsTowardsTip},
        {"a first stroke level back from a decollement",
         true,
         0.0,
         {S::Refused, S::Going},
         afterDecollement(150, 0),
         true,
         {},
         F::TurnsBack},
        {"a first stroke down and back from a decollement",
         true,
         0.0,
         {S::Refused, S::Going},
         afterDecollement(150, -30),
         true,
         {},
         F::FallsTowardsTip},
    };
    // File > New with the fault left to the mouse, the strokes drawn, each with the step expected,
    // and the click on the tip that finishes it.
    const auto draw = [&](const Case& c, const std::vector<DrawnStroke>& strokes, const std::vector<S>& steps,
                          SavedFault& saved) {
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        m.parallel = c.parallel;
        m.Alpha = c.alphaDeg / kDegPerRad;
        NewModelForm f = NewModelOpen(m);
        f.multiBend = true;
        f.rampUp = c.rampUp;
        f.sense.slip = "60";
        ThrustChosen(f.sense);
        EXPECT_EQ(NewModelOK(m, defaults, f), FaultOutcome::DrawWithMouse);
        FaultDrawing drawing{m, saved};
        for (size_t s = 0; s < strokes.size(); ++s) {
            const DrawnStroke& stroke = strokes[s];
            const Vertex D = CanvasPoint(m, stroke.fromX, stroke.fromY);
            const Vertex P = CanvasPoint(m, stroke.toX, stroke.toY);
            const Integer laid = m.nr;
            const Vertex tip = m.xyf(m.nr + 1);
            drawing.Press(D);
            drawing.Drag(D, {0.5 * (D.x + P.x) + 0.25, 0.5 * (D.y + P.y) + 0.25});
            drawing.Drag(D, P);
            EXPECT_EQ(drawing.Release(D, P), steps[s]) << "stroke " << s + 1;
            if (steps[s] == S::Refused) {
                EXPECT_EQ(m.nr, laid);
                EXPECT_EQ(m.xyf(m.nr + 1), tip);
                EXPECT_EQ(drawing.refused, (SegmentVerdict{c.why, laid + 1}));
            }
        }
        const Vertex tip = m.xyf(m.nr + 1);
        drawing.Press(tip);
        EXPECT_EQ(drawing.Release(tip, tip), S::Finished);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawnStroke> laidStrokes;
        for (size_t s = 0; s < c.strokes.size(); ++s)
            if (c.steps[s] == S::Going)
                laidStrokes.push_back(c.strokes[s]);
        SavedFault alone;
        draw(c, laidStrokes, std::vector<S>(laidStrokes.size(), S::Going), alone);
        const ModelState drawnAlone = m;
        SavedFault saved;
        draw(c, c.strokes, c.steps, saved);
        ASSERT_FALSE(HasFailure());
        EXPECT_TRUE(m == drawnAlone);

        const Integer segments = static_cast<Integer>(laidStrokes.size()) + (c.rampUp ? 1 : 0);
        ASSERT_EQ(m.nr, segments);
        ASSERT_EQ(saved.nrOld, segments);
        const DrawnStroke& last = c.strokes.back();
        EXPECT_EQ(m.xyf(m.nr + 1), CanvasPoint(m, last.toX, last.toY));
        for (Integer i = 1; i <= segments; ++i) {
            EXPECT_GT(m.slipIncr(i), 0.0) << "segment " << i;
            EXPECT_TRUE(std::isfinite(m.slipIncr(i))) << "segment " << i;
        }
        // The increments the kink solver gives the trace, as the status line shows them.
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_NEAR(m.slipIncr(static_cast<Integer>(i) + 1) * m.scale, c.shown[i], 0.005)
                << "segment " << i + 1;
        EXPECT_TRUE(seam.messages.isEmpty()) << seam.messages.join("\n").toStdString();
        EXPECT_EQ(NewModelOnTheSameFault(m, defaults, saved, true, "60"), FaultOutcome::Same);
        EXPECT_TRUE(seam.messages.isEmpty()) << seam.messages.join("\n").toStdString();
    }
}

TEST_F(DialogFixture, AFirstClickWithoutADragIsIgnoredOrEndsTheFaultAtItsDecollement) {
    // The first gesture's click gives a segment no direction. Without a decollement the drawing goes
    // on as before it, nothing kept, and the next gesture is the first. After a decollement it
    // finishes the fault at once with the decollement alone, ending at the click and facing as the
    // form's ramp angle faced it: a sound flat fault whose hanging wall a run carries along it.
    for (const bool rampUp : {false, true}) {
        SCOPED_TRACE(rampUp ? "ramp up from decollement" : "no decollement");
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        NewModelForm f = NewModelOpen(m);
        f.multiBend = true;
        f.rampUp = rampUp;
        ASSERT_EQ(NewModelOK(m, defaults, f), FaultOutcome::DrawWithMouse);
        const Integer fixed = m.nr;
        SavedFault saved;
        FaultDrawing drawing{m, saved};
        const Vertex click = CanvasPoint(m, 200, -50);
        drawing.Press(click);
        if (rampUp) {
            ASSERT_EQ(drawing.Release(click, click), DrawingStep::Finished);
            ASSERT_EQ(m.nr, 1);
            EXPECT_EQ(m.xyf(2), click);
            EXPECT_EQ(m.xyf(1).y, click.y);
            EXPECT_LT(m.xyf(1).x, click.x); // facing right, as the ramp angle of 30 degrees
            EXPECT_EQ(m.neg, 1);
            EXPECT_EQ(saved.nrOld, 1);
            EXPECT_TRUE(FaultCannotSlip(m).Sound());
            EXPECT_EQ(RunRefusal(m, m.Slip, 0.0), QString());
            const Integer top = m.nbeds;
            const Vertex behind = m.beds(top, 1);
            ASSERT_LT(behind.y, click.y); // above the decollement
            RunToEnd(m);
            EXPECT_NEAR(m.displ, m.Slip, 1e-9);
            EXPECT_NEAR(m.beds(top, 1).x - behind.x, m.Slip, 1e-9);
            EXPECT_EQ(m.beds(top, 1).y, behind.y);
            continue;
        }
        EXPECT_EQ(drawing.Release(click, click), DrawingStep::Going);
        EXPECT_EQ(m.nr, fixed);
        EXPECT_FALSE(saved.HasFault());

        const Vertex D = CanvasPoint(m, 110, -25), P = CanvasPoint(m, 190, -5);
        drawing.Press(D);
        drawing.Drag(D, P);
        EXPECT_EQ(drawing.Release(D, P), DrawingStep::Going);
        EXPECT_EQ(m.nr, fixed + 1);
        EXPECT_EQ(m.xyf(m.nr + 1), P);
    }
}

TEST_F(DialogFixture, AFaultThatCannotSlipSoIsRefusedByTheCommandsThatWouldLeaveItSoAndByTheRun) {
    // A thrust made one way or another and run. Under similar folding at -60 or -70 degrees its steep
    // second segment would slip against the rest: Modify choosing that folding (or a new ramp that
    // steep) is refused naming the segment, the model as it was, whoever made the fault; where New
    // Model drew it, File > New's reuse of the trace as a normal fault is refused too. The same folding
    // set in the palette, or a segment falling towards the tip read from a model file, is refused by
    // Model > Run and Continue, the model as it was; a Modify that changes neither the fault nor its
    // folding nor its sense (a display increment alone) is still taken there. A folding every segment
    // slips under is then taken.
    using Make = void (*)(DialogFixture&, SavedFault&);
    const Make drawnByNewModel = [](DialogFixture& t, SavedFault& saved) {
        NewModelDrawnWithTheMouse(t.m, t.defaults, saved, true, "60", kThreeSegments);
    };
    const Make drawnAfterStartNewFault = [](DialogFixture& t, SavedFault& saved) {
        NewFaultForm f = AddNewFaultOpen(t.m);
        f.multiBend = true;
        ASSERT_EQ(AddNewFaultOK(t.m, f), FaultOutcome::DrawWithMouse);
        FaultDrawing drawing{t.m, saved};
        for (const DrawnStroke& stroke : kThreeSegments) {
            const Vertex D = CanvasPoint(t.m, stroke.fromX, stroke.fromY);
            const Vertex P = CanvasPoint(t.m, stroke.toX, stroke.toY);
            drawing.Press(D);
            drawing.Drag(D, P);
            ASSERT_EQ(drawing.Release(D, P), DrawingStep::Going);
        }
        const Vertex tip = t.m.xyf(t.m.nr + 1);
        drawing.Press(tip);
        ASSERT_EQ(drawing.Release(tip, tip), DrawingStep::Finished);
        ASSERT_FALSE(t.m.MBfault);
    };
    const Make bentByModify = [](DialogFixture& t, SavedFault&) {
        RunToEnd(t.m);
        ModifyForm bend = ModifyOpen(t.m);
        bend.rampAngle = "45";
        ASSERT_TRUE(ModifyOK(t.m, bend));
        ASSERT_EQ(t.m.nr, 2);
    };
    const Make typedAlone = [](DialogFixture&, SavedFault&) {};
    // A model file whose fault rises 15 degrees, then falls 7 degrees towards its tip.
    const Make fallingInAFile = [](DialogFixture& t, SavedFault&) {
        ModelState drawn = t.m;
        drawn.nr = 2;
        drawn.xyf(1) = CanvasPoint(drawn, 100, -10 - 80 * std::tan(15 / kDegPerRad));
        drawn.xyf(2) = CanvasPoint(drawn, 180, -10);
        drawn.xyf(3) = CanvasPoint(drawn, 260, -20);
        drawn.ramp(1) = std::atan((drawn.xyf(2).y - drawn.xyf(1).y) / (drawn.xyf(2).x - drawn.xyf(1).x));
        drawn.rampSlope(1) = std::tan(drawn.ramp(1));
        drawn.ramp(2) = std::atan((drawn.xyf(3).y - drawn.xyf(2).y) / (drawn.xyf(3).x - drawn.xyf(2).x));
        drawn.rampSlope(2) = std::tan(drawn.ramp(2));
        drawn.ramplength(2) = drawn.SegmentLength(2);
        drawn.slipIncr(2) = drawn.slipIncr(1);
        drawn.slopeKink(1) = std::tan(1.3);
        drawn.SetTSBoundaries();
        drawn.CalcIntercepts(true);
        PlotMarks marks;
        ASSERT_TRUE(ImportForwardModel(t.m, marks, SplitLines(ForwardModelText(drawn, marks))));
        ASSERT_EQ(t.m.nr, 2);
    };
    const auto tooSteep = [](const char* segment, const char* alpha, const char* rise) {
        return kRunSegmentRefusal.arg(segment, kPastShearWords.arg(alpha, rise), kRunOtherFolding);
    };
    const auto modifyTooSteep = [](const char* segment, const char* alpha, const char* rise) {
        return kModifyFaultRefusal.arg("thrust", segment, kPastShearWords.arg(alpha, rise),
                                       kModifyOtherFolding);
    };
    struct Case {
        const char* what;
        Make make;
        const char* alpha; // the shear angle Modify and the palette choose
        const char* newRamp;
        QString modifyRefusal; // empty where Modify is taken
        QString runRefusal;    // Model > Run under the palette's folding
        bool relief = true;    // similar folding at 30 lets the fault slip
    };
    const Case cases[] = {
        {"drawn by New Model, similar folding at -70", drawnByNewModel, "-70", nullptr,
         modifyTooSteep("2", "-70", "20"), tooSteep("2", "-70", "20")},
        {"drawn by New Model, similar folding at -60", drawnByNewModel, "-60", nullptr,
         modifyTooSteep("2", "-60", "30"), tooSteep("2", "-60", "30")},
        {"drawn after Start New Fault", drawnAfterStartNewFault, "-60", nullptr,
         modifyTooSteep("2", "-60", "30"), tooSteep("2", "-60", "30")},
        // The typed first segment rises 30 degrees, along the shear direction at -60, and is judged
        // first, whatever the number of segments.
        {"typed, bent by Modify under parallel folding", bentByModify, "-60", nullptr,
         modifyTooSteep("1", "-60", "30"), tooSteep("1", "-60", "30")},
        {"typed, a new ramp of 25 with similar folding at -60", typedAlone, "-60", "25",
         modifyTooSteep("1", "-60", "30"), tooSteep("1", "-60", "30")},
        {"typed alone, similar folding at -70", typedAlone, "-70", nullptr, modifyTooSteep("1", "-70", "20"),
         tooSteep("1", "-70", "20")},
        {"a segment falling towards the tip, from a model file", fallingInAFile, "30", nullptr,
         kModifyFaultRefusal.arg("thrust", "2", kFallsWords, kStartNewFault),
         kRunSegmentRefusal.arg("2", kFallsWords, kStartNewFault), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        SavedFault saved;
        c.make(*this, saved);
        ASSERT_FALSE(HasFailure());
        RunToEnd(m);

        // Modify, the thrust's own sense: refused before anything changes.
        ModelState before = m;
        seam.messages.clear();
        ModifyForm modify = ModifyOpen(m);
        modify.parallel = false;
        modify.alpha = c.alpha;
        if (c.newRamp)
            modify.rampAngle = c.newRamp;
        EXPECT_FALSE(ModifyOK(m, modify));
        EXPECT_TRUE(m == before);
        EXPECT_EQ(seam.messages, QStringList{c.modifyRefusal});

        // The folding set in the palette instead: Run and Continue are refused, nothing changes; a
        // display increment alone, which leaves the fault as it is, is taken.
        m.parallel = false;
        m.Alpha = EntryNumber(c.alpha) / kDegPerRad;
        EXPECT_EQ(RunRefusal(m, m.Slip, 0.0), c.runRefusal);
        EXPECT_EQ(RunRefusal(m, ContinuedSlip(m, 0.0), 0.0), c.runRefusal);
        seam.messages.clear();
        modify = ModifyOpen(m);
        modify.displayIncrement = "3";
        EXPECT_TRUE(ModifyOK(m, modify));
        EXPECT_EQ(m.i_display, 3);
        EXPECT_TRUE(seam.messages.isEmpty()) << seam.messages.join("\n").toStdString();

        // File > New with the trace New Model drew kept, as a normal fault under the folding of the
        // palette: the model as File > New found it, its own fault included, as the kept trace comes
        // back only with an Okay that is taken.
        if (c.make == drawnByNewModel) {
            before = m;
            NewModelForm f = NewModelOpen(m, &saved);
            f.sense.slip = "-60";
            NormalChosen(f.sense);
            ASSERT_EQ(NewModelOK(m, defaults, f, &saved), FaultOutcome::Refused);
            EXPECT_TRUE(m == before);
            const QString rise = QString::number(90.0 + EntryNumber(c.alpha));
            EXPECT_EQ(seam.messages,
                      QStringList{kSameFaultRefusal.arg("normal", "2", kPastShearWords.arg(c.alpha, rise),
                                                        kSameFaultOtherFolding)});
        }

        // A folding the thrust slips under is taken.
        if (!c.relief)
            continue;
        seam.messages.clear();
        modify = ModifyOpen(m);
        modify.alpha = "30";
        EXPECT_TRUE(ModifyOK(m, modify));
        EXPECT_TRUE(seam.messages.isEmpty()) << seam.messages.join("\n").toStdString();
        EXPECT_EQ(RunRefusal(m, m.Slip, 0.0), QString());
        for (Integer i = 1; i <= m.nr; ++i)
            EXPECT_GT(m.slipIncr(i), 0.0) << "segment " << i;
    }
}

// The default model turned about its tip so that its beds dip, run and taken as ad hoc beds, then
// searched with a grid that holds the truth: New Model proposes the best model so that its forward
// run lies on the ad hoc beds again, though the restored beds start elsewhere than new beds do.
TEST_F(DialogFixture, BestModelOfASearchOverDippingBedsRunsForwardOntoTheBedsItRestored) {
    struct Case {
        const char* what;
        double turnDeg; // clockwise: the beds dip to the foreland
    };
    const Case cases[] = {
        {"beds dipping to the foreland", 10.0},
        {"beds dipping to the hinterland", -10.0},
        {"level beds", 0.0},
    };
    constexpr Integer kKeyBed = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        ASSERT_EQ(NewModelOK(m, defaults, NewModelOpen(m)), FaultOutcome::Typed);
        m.RotateModel(c.turnDeg, m.xyf(m.nr + 1).x, m.xyf(m.nr + 1).y);
        RunToEnd(m);
        ASSERT_TRUE(ForwardToAdHoc(m, false, defaults.DefBedsColor));

        GridSearchEntries e;
        e.rampMin = e.rampMax = 30.0 - c.turnDeg;
        e.PSmin = e.PSmax = 1.5;
        e.TSAmin = e.TSAmax = 60.0;
        e.DisplMin = 0.0, e.DisplMax = 150.0, e.DisplStep = 2.0;
        e.Xmin = e.Xmax = m.XmodXscr(m.xyf(m.nr + 1).x);
        e.Ymin = e.Ymax = m.YmodYscr(m.xyf(m.nr + 1).y);
        e.keyBedRow = kKeyBed - 1;
        GridSearchState s;
        ASSERT_EQ(SetUpSearch(e, s, m), QString());
        GridSearchJob job(s, m, 1);
        job.Run();
        ASSERT_TRUE(job.HasResultModel());
        EXPECT_NEAR(-s.globalBestDispl * m.scale, 100.0, 1e-9);
        InstallSearchResult(m, job.Result());

        seam.answers = {Answer::Yes};
        ASSERT_EQ(NewModelOK(m, defaults, NewModelOpen(m)), FaultOutcome::Typed);
        RunToEnd(m);
        // The key bed and the bed above it (the lower beds cross the fault). Before the proposal
        // followed the restored beds' dip, beds dipping 10 degrees missed by some 2 to 5 units on
        // the median and up to 13.
        for (Integer bed = kKeyBed; bed <= m.nbeds; ++bed) {
            const Misfit miss = BedMisfit(m, bed, bed);
            EXPECT_LT(miss.median, 0.1) << "bed " << bed;
            EXPECT_LT(miss.max, 0.25) << "bed " << bed;
        }
    }
}

// Whatever moved the beds since they were laid out, a Yes to the question about the retrodeformed
// beds proposes each bed so that Okay lays it out along the line through its first vertex as it lies
// now, at its dip. Before, a bed moved by a run or a rotation was proposed at its old top, and the
// beds of a run over beds dipping 10 degrees were laid out some 49 pixels off their line.
TEST_F(DialogFixture, AYesLaysEachBedOutThroughItsPresentFirstVertex) {
    struct Case {
        const char* what;
        const char* dip; // typed in every row of the first New Model
        void (*change)(ModelState&);
    };
    const Case cases[] = {
        {"dipping beds after a run", "10", [](ModelState& m) { RunToEnd(m); }},
        {"level beds after a run", "0", [](ModelState& m) { RunToEnd(m); }},
        {"after Rotate Model", "0", [](ModelState& m) { m.RotateModel(10.0, m.xyf(2).x, m.xyf(2).y); }},
        {"after Rotate Model and a run", "10",
         [](ModelState& m) {
             m.RotateModel(-10.0, m.xyf(2).x, m.xyf(2).y);
             RunToEnd(m);
         }},
        {"after Move Model", "10", [](ModelState& m) { ASSERT_TRUE(MoveModel(m, 20.0, -15.0)); }},
        {"after a run and Set Scale and Origin", "10",
         [](ModelState& m) {
             RunToEnd(m);
             ASSERT_TRUE(SetScaleAndOrigin(m, 2.0, QPoint(100, 400), false));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        NewModelForm typed = NewModelOpen(m);
        for (BedRow& row : typed.beds)
            row.dip = c.dip;
        ASSERT_EQ(NewModelOK(m, defaults, typed), FaultOutcome::Typed);
        c.change(m);
        ASSERT_TRUE(ForwardToAdHoc(m, false, defaults.DefBedsColor));

        std::vector<Vertex> firsts;
        for (Integer i = 1; i <= m.nbeds; ++i)
            firsts.push_back(m.beds(i, 1));
        seam.answers = {Answer::Yes};
        ASSERT_EQ(NewModelOK(m, defaults, NewModelOpen(m)), FaultOutcome::Typed);
        for (Integer i = 1; i <= m.nbeds; ++i) {
            // The top is proposed at its six decimals: a millionth of a unit at most.
            const Vertex was = firsts[static_cast<size_t>(i - 1)], now = m.beds(i, 1);
            const double onLine = was.y + (now.x - was.x) * std::tan(m.bed(i).dip);
            EXPECT_NEAR(now.y, onLine, 1e-6 / m.scale) << "bed " << i;
        }
    }
}

TEST_F(DialogFixture, EveryOpenShowsItsNumbersWithoutBinaryNoiseAndOkayKeepsThemAtEveryScale) {
    // A length or coordinate field holds a millionth of a canvas unit at every scale Set Scale and
    // Origin accepts, while round-off stays hidden; Okay without edits gives the model its own
    // values back. The scale is set as a user sets it, the model not rescaled, so the tops follow it.
    struct Case {
        double scale;
        const char *slip, *tipX, *tipY, *top1, *top2, *accumulated, *deformedTop;
    };
    const Case cases[] = {
        // the default scale
        {1.0, "100", "300", "-0.000021", "0", "30", "42", "200"},
        // the smallest
        {1e-9, "0.0000001", "0.0000003", "-0.000000000000021", "0", "0.00000003", "0.000000042", "0.0000002"},
        // 100 pixels = 2e-07 units
        {2e-9, "0.0000002", "0.0000006", "-0.000000000000043", "0", "0.00000006", "0.000000084", "0.0000004"},
        // the largest
        {1e9, "100000000000", "300000000000", "-21000", "0", "30000000000", "42000000000", "200000000000"},
    };
    // Half the last place of a field, in canvas units, and the round-off of the conversions.
    constexpr double kKept = 0.5e-6 + 1e-9;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        ASSERT_TRUE(SetScaleAndOrigin(m, c.scale, std::nullopt, false));
        // Values as runs, drawn faults and deformation leave them: a hair off what the user typed.
        m.ramp(m.nr) = -18.32104086263455 / kDegPerRad;
        m.PS_ratio = 1.9000000000000001;
        m.gamma = 60.00000000000001 / 114.5915590262;
        m.Slip = 99.99999999999999;
        m.displ = 42.00000000000001;
        m.Alpha = 30.000000000000004 / kDegPerRad;
        m.x_old = m.OriginX + 299.99999993232;
        m.bed(2).top = 30.000000000000004 * c.scale;
        m.bed(1).top = (0.1 + 0.2 - 0.3) * c.scale; // moved up and down by as much
        m.y_old = m.OriginY + 2.14988e-05;          // a best tip from a search
        for (Integer k = 1; k <= m.bed(5).nVert; ++k)
            m.beds(5, k).y = m.OriginY - 199.99999999994333;

        const NewModelForm opened = NewModelOpen(m);
        EXPECT_EQ(opened.rampAngle, "18.321041");
        EXPECT_EQ(opened.sense.ps, "1.9");
        EXPECT_EQ(opened.sense.slip, c.slip);
        EXPECT_EQ(opened.tsAngle, "60");
        EXPECT_EQ(opened.tipX, c.tipX);
        EXPECT_EQ(opened.beds[1].top, c.top2);
        EXPECT_EQ(opened.beds[0].top, c.top1);
        EXPECT_EQ(opened.tipY, c.tipY);
        ModelState kept = m;
        ASSERT_EQ(NewModelOK(kept, defaults, opened), FaultOutcome::Typed);
        EXPECT_EQ(kept.Slip, m.Slip);
        EXPECT_EQ(kept.x_old, m.x_old);
        EXPECT_EQ(kept.y_old, m.y_old);
        EXPECT_EQ(kept.PS_ratio, m.PS_ratio);
        EXPECT_EQ(kept.gamma, m.gamma);
        EXPECT_EQ(kept.ramp(kept.nr), m.ramp(m.nr));
        ASSERT_EQ(kept.nbeds, m.nbeds);
        for (Integer i = 1; i <= m.nbeds; ++i) {
            EXPECT_EQ(kept.bed(i).top, m.bed(i).top) << "bed " << i;
            EXPECT_NEAR(kept.beds(i, 1).y, m.OriginY - m.bed(i).top / c.scale, kKept) << "bed " << i;
        }

        const ModifyForm modify = ModifyOpen(m);
        EXPECT_EQ(modify.psRatio, "1.9");
        EXPECT_EQ(modify.totalSlip, c.accumulated);
        EXPECT_EQ(modify.tsAngle, "60");
        EXPECT_EQ(modify.alpha, "30");
        EXPECT_NEAR(EntryNumber(modify.totalSlip) / c.scale, m.displ, kKept);
        kept = m;
        ASSERT_TRUE(ModifyOK(kept, modify));
        EXPECT_EQ(kept.Slip, m.Slip);
        EXPECT_EQ(kept.displ, m.displ);
        EXPECT_EQ(kept.PS_ratio, m.PS_ratio);
        EXPECT_EQ(kept.gamma, m.gamma);
        EXPECT_EQ(kept.Alpha, m.Alpha);

        EXPECT_EQ(AddBedsOpen(m)[4].top, c.deformedTop);

        const NewFaultForm fault = AddNewFaultOpen(m);
        EXPECT_EQ(fault.rampAngle, "18.321041");
        EXPECT_EQ(fault.sense.slip, c.slip);
        kept = m;
        ASSERT_EQ(AddNewFaultOK(kept, fault), FaultOutcome::Typed);
        EXPECT_EQ(kept.Slip, m.Slip);
        EXPECT_EQ(kept.PS_ratio, m.PS_ratio);
        EXPECT_EQ(kept.gamma, m.gamma);
        EXPECT_EQ(kept.ramp(kept.nr), m.ramp(m.nr));
    }
}

TEST_F(DialogFixture, OkayWithoutEditsGivesBackTheValueBehindEveryFieldBitForBit) {
    // Values that a search, a file, a rotation or a drawn fault leave, which the fields show rounded
    // to their places: 1.234568, 60, 100, 300, 0.
    constexpr int kNewModel = 1, kModify = 2, kNewFault = 4, kAll = 7;
    const double originX = m.OriginX;
    const double originY = m.OriginY;
    using At = double& (*)(ModelState&);
    struct Case {
        const char* name;
        At at;
        double value;
        int dialogs;
    };
    const Case cases[] = {
        {"P/S", [](ModelState& s) -> double& { return s.PS_ratio; }, 1.23456789, kAll},
        {"P/S below the places", [](ModelState& s) -> double& { return s.PS_ratio; }, 1e-9, kAll},
        {"trishear angle", [](ModelState& s) -> double& { return s.gamma; }, 60.00000004 / 114.5915590262,
         kAll},
        {"total slip", [](ModelState& s) -> double& { return s.Slip; }, 100.0000004, kAll},
        {"ramp angle", [](ModelState& s) -> double& { return s.ramp(1); }, -60.00000004 / kDegPerRad,
         kNewModel | kNewFault},
        {"level ramp of +0", [](ModelState& s) -> double& { return s.ramp(1); }, 0.0, kNewModel | kNewFault},
        {"tip X", [](ModelState& s) -> double& { return s.x_old; }, originX + 300.0000004, kNewModel},
        {"tip Y", [](ModelState& s) -> double& { return s.y_old; }, originY - 1e-9, kNewModel},
        {"top", [](ModelState& s) -> double& { return s.bed(2).top; }, 100.0000004, kNewModel},
        {"top of -0", [](ModelState& s) -> double& { return s.bed(1).top; }, -0.0, kNewModel},
        {"top below the places", [](ModelState& s) -> double& { return s.bed(3).top; }, 1e-9, kNewModel},
        {"dip", [](ModelState& s) -> double& { return s.bed(2).dip; }, -60.00000004 / kDegPerRad, kNewModel},
        {"dip of +0", [](ModelState& s) -> double& { return s.bed(4).dip; }, 0.0, kNewModel},
        {"inclined shear angle", [](ModelState& s) -> double& { return s.Alpha; }, 30.00000004 / kDegPerRad,
         kModify},
        {"centre-concentrated exponent", [](ModelState& s) -> double& { return s.CenterConc; }, 1.23456789,
         kModify},
    };
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    for (const Case& c : cases) {
        for (const int dialog : {kNewModel, kModify, kNewFault}) {
            if (!(c.dialogs & dialog))
                continue;
            SCOPED_TRACE(testing::Message() << c.name << " in dialog " << dialog);
            m = ModelState();
            m.SetDefaultValues(defaults, kCanvasHeight);
            c.at(m) = c.value;
            switch (dialog) {
            case kNewModel:
                ASSERT_EQ(NewModelOK(m, defaults, NewModelOpen(m)), FaultOutcome::Typed);
                break;
            case kModify:
                ASSERT_TRUE(ModifyOK(m, ModifyOpen(m)));
                break;
            default:
                ASSERT_EQ(AddNewFaultOK(m, AddNewFaultOpen(m)), FaultOutcome::Typed);
                break;
            }
            EXPECT_EQ(bits(c.at(m)), bits(c.value)) << c.at(m);
        }
    }
}

TEST_F(DialogFixture, OkIsRefusedWithoutAUsableScaleOrSpacing) {
    struct Case {
        const char* name;
        double scale;
        double spacing;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {{"scale 0", 0.0, 2.0},
                          {"scale not a number", nan, 2.0},
                          {"infinite scale", std::numeric_limits<double>::infinity(), 2.0},
                          {"spacing 0", 1.0, 0.0}};
    for (const Case& c : cases) {
        m.scale = c.scale;
        m.BedPtSpacing = c.spacing;
        const Snapshot before(m);
        seam.messages.clear();
        EXPECT_EQ(NewModelOK(m, defaults, Form("45", true, "2", "100")), FaultOutcome::Refused);
        ModifyForm modify = ModifyOpen(m);
        modify.rampAngle = "10";
        modify.totalSlip = "7";
        EXPECT_FALSE(ModifyOK(m, modify));
        EXPECT_FALSE(AddBedsOK(m, defaults, {BedRow{true, "6", "200", "0"}}));
        EXPECT_EQ(AddNewFaultOK(m, AddNewFaultOpen(m)), FaultOutcome::Refused);
        EXPECT_EQ(seam.messages, QStringList(4, kScaleRefusal)) << c.name;
        EXPECT_TRUE(Snapshot(m) == before) << c.name;
    }
}

TEST_F(DialogFixture, NewModelAndAddBedsRefuseBedsOfMoreVerticesThanABedHolds) {
    // A spacing typed after the length, or a length read from a file, may ask for more vertices
    // than a bed holds: 10^12 of them for a spacing of 1e-9.
    struct Case {
        double length;
        double spacing;
        bool refused;
    };
    const Case cases[] = {{1000.0, 1e-9, true},
                          {2002.0, 2.0, true},
                          {1000.0, -0.5, true},
                          {2000.0, 2.0, false},
                          {1e-6, 1e-9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << c.spacing);
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        m.BedLength = c.length;
        m.BedPtSpacing = c.spacing;
        const Integer vertexBound = m.beds.ub2();
        const Snapshot before(m);
        seam.messages.clear();
        const FaultOutcome outcome = NewModelOK(m, defaults, Form("30", true, "1.5", "100"));
        EXPECT_EQ(outcome == FaultOutcome::Refused, c.refused);
        if (c.refused) {
            EXPECT_EQ(seam.messages, QStringList{kBedPointsRefusal});
            EXPECT_TRUE(Snapshot(m) == before);
            EXPECT_EQ(m.beds.ub2(), vertexBound);
        } else {
            EXPECT_LE(m.bed(1).nVert, kBedVertexBound);
        }

        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        m.BedLength = c.length;
        m.BedPtSpacing = c.spacing;
        const Snapshot beforeAdd(m);
        seam.messages.clear();
        EXPECT_EQ(AddBedsOK(m, defaults, {BedRow{true, "6", "200", "0"}}), !c.refused);
        if (c.refused) {
            EXPECT_EQ(seam.messages, QStringList{kBedPointsRefusal});
            EXPECT_TRUE(Snapshot(m) == beforeAdd);
        } else {
            EXPECT_EQ(m.nbeds, 6);
        }
    }
}

TEST_F(DialogFixture, NewModelAndAddBedsMakeNoModelOfMoreBedsThanItsFileReadsBack) {
    // Beds of one point each (a length of 2 at a spacing of 2), as many as a model holds and one
    // more; and the most beds after a file grew the bed rows for longer beds, so that rows of that
    // length would take more room than the largest model's: New Model replaces them, and starts
    // the bed arrays at the rows its beds need, however many the model before had.
    struct Case {
        const char* what;
        bool addBeds; // else New Model
        double length;
        Integer bedRows;     // the bed rows before the OK
        Integer vertexBound; // and their length
        Integer beds;        // after it
        bool refused;
    };
    const Case cases[] = {
        {"New Model, the most beds", false, 2.0, kBedBound, kBedVertexBound, kLargestModelBeds, false},
        {"New Model, a bed more", false, 2.0, kBedBound, kBedVertexBound, kLargestModelBeds + 1, true},
        {"New Model after long beds", false, 2.0, kBedBound, 5000, kLargestModelBeds, false},
        {"New Model, 5 beds after the most beds", false, 2.0, kLargestModelBeds, kBedVertexBound, 5, false},
        {"Add Beds, the most beds", true, 2.0, kBedBound, kBedVertexBound, kLargestModelBeds, false},
        {"Add Beds, a bed more", true, 2.0, kBedBound, kBedVertexBound, kLargestModelBeds + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        m.GrowBedArrays(c.bedRows, c.vertexBound);
        m.BedLength = c.length;
        const Integer bedRows = m.beds.ub1();
        const Snapshot before(m);
        seam.messages.clear();
        bool accepted = false;
        if (c.addBeds) {
            std::vector<BedRow> rows;
            for (Integer i = m.nbeds + 1; i <= c.beds; ++i)
                rows.push_back({true, QString::number(i), QString::number(200 + i), "0"});
            accepted = AddBedsOK(m, defaults, rows);
        } else {
            NewModelForm f = Form("30", true, "1.5", "100");
            f.beds.clear();
            for (Integer i = 1; i <= c.beds; ++i)
                f.beds.push_back({true, QString::number(i), QString::number(i), "0"});
            accepted = NewModelOK(m, defaults, f) == FaultOutcome::Typed;
        }
        EXPECT_EQ(accepted, !c.refused);
        if (c.refused) {
            EXPECT_EQ(seam.messages, QStringList{kModelBedsRefusal});
            EXPECT_TRUE(Snapshot(m) == before);
            EXPECT_EQ(m.beds.ub1(), bedRows);
            continue;
        }
        EXPECT_EQ(m.nbeds, c.beds);
        EXPECT_LE(BedPoints(m.beds.ub1(), m.beds.ub2()), kLargestModelBedPoints);
        if (!c.addBeds) {
            EXPECT_EQ(m.beds.ub1(), c.beds);
        }
        // The model's own file reads back.
        ModelState back;
        back.SetDefaultValues(defaults, kCanvasHeight);
        PlotMarks marks;
        ASSERT_TRUE(ImportForwardModel(back, marks, SplitLines(ForwardModelText(m, {}))));
        EXPECT_EQ(back.nbeds, c.beds);
        EXPECT_EQ(back.beds(c.beds, 1), m.beds(c.beds, 1));
    }
    // The refusal shows the one message of the bound, only past it.
    seam.messages.clear();
    EXPECT_FALSE(RefusePastTheBound(true));
    EXPECT_TRUE(seam.messages.isEmpty());
    EXPECT_TRUE(RefusePastTheBound(false));
    EXPECT_EQ(seam.messages, QStringList{kModelBedsRefusal});
}

// ---- Modify Model Parameters ----------------------------------------------------------------------

TEST_F(DialogFixture, ModifyStartsANewSegmentAtTheTipOnlyForMoreThanHalfADegree) {
    struct Case {
        const char* angle;
        bool adds;
    };
    const Case cases[] = {{"30.5", false}, {"29.5", false}, {"30.6", true}, {"29.4", true}};
    for (const Case& c : cases) {
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        m.displ = 40.0;
        m.xyf(2) = {m.xyf(2).x + 35.0, m.xyf(2).y - 20.0}; // the tip has moved since x0 was written
        const Vertex tip = m.xyf(2);
        ModifyForm entered = ModifyOpen(m);
        entered.rampAngle = c.angle;
        ASSERT_TRUE(ModifyOK(m, entered));
        EXPECT_EQ(m.nr, c.adds ? 2 : 1) << c.angle;
        EXPECT_NEAR(m.ramp(m.nr), -(c.adds ? Val(QString(c.angle)) : 30.0) / kDegPerRad, kTol) << c.angle;
        if (c.adds) {
            EXPECT_EQ(m.xyf(2), tip);
            EXPECT_EQ(m.xyf(3), tip);
            EXPECT_EQ(m.ramplength(2), 0.0);
            EXPECT_EQ(m.rampDispl(2), 40.0);
            EXPECT_NEAR(m.d(2), tip.y - m.rampSlope(2) * tip.x, 1e-9);
        }
    }
}

TEST_F(DialogFixture, ModifyChangesTheTotalSlipOnlyWhenItWasTyped) {
    // Untouched: the field opens with the accumulated slip (0), and nothing about the slip changes.
    ModifyForm opened = ModifyOpen(m);
    EXPECT_EQ(opened.totalSlip, "0");
    ASSERT_TRUE(ModifyOK(m, opened));
    EXPECT_EQ(m.Slip, 100.0);
    EXPECT_EQ(m.slipIncr(1), 2.0);
    EXPECT_EQ(m.firstSlip, 100.0);

    // The sense follows where the typed total lies from the slip applied so far (the field's value),
    // and a turned run is the slip that Continue repeats. A run stopped short stands below its total.
    // A total within the round-off that the runs left in the slip applied so far is that slip.
    constexpr double kSumOf491Tenths = 49.10000000000043; // 0.1 added 491 times, a hair above 49.1
    constexpr double kRoundOff = 3e-12;                   // about the round-off such a run leaves
    struct Case {
        const char* name;
        double displ, increment;
        const char* total;
        double Slip, slipIncr, firstSlip;
        double roundOff = 0.0;
    };
    const Case cases[] = {
        {"lower total turns the slip back", 100.0, 2.0, "0", 0.0, -2.0, -100.0},
        {"higher total while negative", 100.0, -2.0, "150", 150.0, 2.0, 50.0},
        {"higher total while positive", 100.0, 2.0, "150", 150.0, 2.0, 100.0},
        {"equal total", 100.0, -2.0, "100", 100.0, -2.0, 100.0},
        {"stopped short, a larger total goes on", 40.0, 2.0, "60", 60.0, 2.0, 100.0},
        {"stopped short, a smaller total turns back", 40.0, 2.0, "20", 20.0, -2.0, -20.0},
        {"stopped short, the slip applied so far", 40.0, 2.0, "40", 40.0, 2.0, 100.0},
        {"stopped short turning back, a larger total goes on", 40.0, -2.0, "60", 60.0, 2.0, 20.0},
        {"fresh model, a smaller total runs forward", 0.0, 2.0, "50", 50.0, 2.0, 100.0},
        {"the slip applied so far within round-off", kSumOf491Tenths, 0.1, "49.10", 49.1, 0.1, 100.0,
         kRoundOff},
        {"the slip turned back to so far within round-off", 2 * 49.1 - kSumOf491Tenths, -0.1, "49.1", 49.1,
         -0.1, 100.0, kRoundOff},
        {"a hair more than the round-off below", kSumOf491Tenths, 0.1, "49.1", 49.1, -0.1,
         49.1 - kSumOf491Tenths, 1e-13},
        {"a hair more than the round-off above", 2 * 49.1 - kSumOf491Tenths, -0.1, "49.1", 49.1, 0.1,
         49.1 - (2 * 49.1 - kSumOf491Tenths), 1e-13},
    };
    for (const Case& c : cases) {
        m.Slip = 100.0;
        m.firstSlip = 100.0;
        m.displ = c.displ;
        m.slipIncr(1) = c.increment;
        ModifyForm entered = ModifyOpen(m);
        if (entered.totalSlip == c.total)
            entered.shown.totalSlip.reset(); // typed over with the text it showed
        entered.totalSlip = c.total;
        ASSERT_TRUE(ModifyOK(m, entered, c.roundOff));
        EXPECT_EQ(m.Slip, c.Slip) << c.name;
        EXPECT_EQ(m.slipIncr(1), c.slipIncr) << c.name;
        EXPECT_EQ(m.firstSlip, c.firstSlip) << c.name;
    }
}

TEST_F(DialogFixture, ModifyTakesWhatItsFieldsShowedWhenTheSheetOpened) {
    // The palette reaches the model while the sheet stands open. A field typed over, even with the
    // text it showed, or left as shown gives the value the sheet showed, not the one set since.
    struct Case {
        const char* name;
        QString (*palette)(ModelState&);
        QString ModifyForm::*field;
        const char* typed; // nullptr: left as shown
        double ModelState::*value;
        double expected;
    };
    const auto shear45 = [](ModelState& s) { return SetShearAngle(s, "45", false); };
    const auto exponent3 = [](ModelState& s) { return SetCenterConc(s, "3"); };
    const Case cases[] = {
        {"shear angle typed as shown", shear45, &ModifyForm::alpha, "0", &ModelState::Alpha, 0.0},
        {"shear angle left as shown", shear45, &ModifyForm::alpha, nullptr, &ModelState::Alpha, 0.0},
        {"exponent left as shown", exponent3, &ModifyForm::centerConc, nullptr, &ModelState::CenterConc, 2.0},
    };
    for (const Case& c : cases) {
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        m.Alpha = 0.0;
        m.NormVelField = true;
        m.CenterConc = 2.0;
        ModifyForm entered = ModifyOpen(m);
        ASSERT_TRUE(c.palette(m).isEmpty()) << c.name;
        if (c.typed) {
            ASSERT_EQ(entered.*c.field, c.typed) << c.name;
            entered.*c.field = c.typed;
        }
        ASSERT_TRUE(ModifyOK(m, entered)) << c.name;
        EXPECT_EQ(m.*c.value, c.expected) << c.name;
    }
}

TEST_F(DialogFixture, ARunStoppedShortGoesOnOrTurnsBackFromWhereItStoppedThroughRunAndContinue) {
    struct Case {
        const char* total;
        double afterRun, afterContinue;
        double increment = 2.0;
        double pressAt = 38.0; // the run stops after the increment under way at this slip
        const char* stoppedAt = "40";
    };
    // Continue repeats the slip of the run: the model's 100 onwards, the 20 turned back. Increments
    // of 0.1 stop a hair above 49.1: the total typed as that slip neither turns nor ends the slip.
    const Case cases[] = {{"60", 60.0, 160.0},
                          {"150", 150.0, 250.0},
                          {"20", 20.0, 0.0},
                          {"49.10", 49.1, 149.1, 0.1, 48.95, "49.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        m.slipIncr(1) = c.increment;
        Kinematics k{m};
        ForwardRun run{m, k};
        run.MouseDown = [&] { return m.displ >= c.pressAt; };
        run.Start();
        run.RunToEnd();
        ASSERT_NEAR(m.displ, Val(QString(c.stoppedAt)), kTol);
        ModifyForm entered = ModifyOpen(m);
        ASSERT_EQ(entered.totalSlip, c.stoppedAt);
        entered.totalSlip = c.total;
        ASSERT_TRUE(ModifyOK(m, entered, run.RoundOff()));

        run.MouseDown = nullptr;
        run.Start();
        run.RunToEnd();
        EXPECT_NEAR(m.displ, c.afterRun, kTol);
        m.Slip = ContinuedSlip(m, run.RoundOff());
        run.Start();
        run.RunToEnd();
        EXPECT_NEAR(m.displ, c.afterContinue, kTol);
    }
}

TEST_F(DialogFixture, ModifyWarnsOnTheThirdParallelSegmentAndOnAnImpossibleBend) {
    auto modifyTo = [&](const char* angle) {
        ModifyForm entered = ModifyOpen(m);
        entered.rampAngle = angle;
        ASSERT_TRUE(ModifyOK(m, entered));
    };
    modifyTo("20");
    EXPECT_EQ(m.nr, 2);
    EXPECT_TRUE(seam.messages.isEmpty());
    EXPECT_GT(m.slipIncr(2), 0.0);
    EXPECT_NEAR(m.e(1), m.xyf(2).y - m.slopeKink(1) * m.xyf(2).x, 1e-9);
    modifyTo("10");
    EXPECT_EQ(m.nr, 3);
    EXPECT_EQ(seam.messages, QStringList{kThirdSegmentWarning});
    seam.messages.clear();
    modifyTo("5");
    EXPECT_TRUE(seam.messages.isEmpty());

    // A bend from a gentle ramp into one that rises up and back past the vertical has no kink solution.
    m = ModelState();
    m.SetDefaultValues(defaults, kCanvasHeight);
    modifyTo("130");
    EXPECT_EQ(m.nr, 2);
    ASSERT_EQ(seam.messages.size(), 1);
    EXPECT_TRUE(seam.messages[0].startsWith("Warning: Ramp entered is impossible"));
    EXPECT_EQ(m.slipIncr(2), m.slipIncr(1)); // the solver's fallback ratio is 1
}

TEST_F(DialogFixture, ModifyKeepsTheModelBeforeAnUnfittedBendForOneUndo) {
    struct Case {
        const char* name;
        const char* angle;
        bool parallel;
        bool offered; // Undo puts the model back
    };
    const Case cases[] = {
        {"impossible bend", "130", true, true},
        {"fitted bend", "20", true, false},
        {"no new segment", "30.4", true, false},
        {"similar folding", "20", false, false},
    };
    for (const Case& c : cases) {
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        const ModelState before = m;
        ASSERT_TRUE(before == m) << c.name; // no value of the model compares unequal to itself
        ModifyUndo undo;
        ModifyForm entered = ModifyOpen(m);
        entered.rampAngle = c.angle;
        entered.parallel = c.parallel;
        entered.tsAngle = "70";
        ASSERT_TRUE(ModifyOK(m, entered, 0.0, &undo)) << c.name;
        const ModelState after = m;
        EXPECT_EQ(undo.Available(m), c.offered) << c.name;
        EXPECT_EQ(undo.Undo(m), c.offered) << c.name;
        EXPECT_TRUE(m == (c.offered ? before : after)) << c.name;
        // One level: a second Undo changes nothing.
        const ModelState undone = m;
        EXPECT_FALSE(undo.Undo(m)) << c.name;
        EXPECT_TRUE(m == undone) << c.name;
    }
}

TEST_F(DialogFixture, ModifyUndoEndsWhenTheModelChangesOrTheNextOkComes) {
    auto impossibleBend = [&](ModifyUndo& undo) {
        ModifyForm entered = ModifyOpen(m);
        entered.rampAngle = "130";
        ASSERT_TRUE(ModifyOK(m, entered, 0.0, &undo));
        ASSERT_TRUE(undo.Available(m));
    };
    // Any change after the OK (here a strain marker picked, a point set alone) ends the offer: the
    // change is not undone with it.
    ModifyUndo undo;
    impossibleBend(undo);
    m.ellipSelected(1) = true;
    ModelState changed = m;
    EXPECT_FALSE(undo.Available(m));
    EXPECT_FALSE(undo.Undo(m));
    EXPECT_TRUE(m == changed);
    m.ellipSelected(1) = false; // back as the OK left it: the offer has ended for good
    EXPECT_FALSE(undo.Available(m));

    // A run from the bent fault.
    m = ModelState();
    m.SetDefaultValues(defaults, kCanvasHeight);
    impossibleBend(undo);
    Kinematics k{m};
    ForwardRun run{m, k};
    run.Start();
    run.RunToEnd();
    EXPECT_FALSE(undo.Available(m));

    // The next OK, even one that changes nothing, takes the offer back.
    m = ModelState();
    m.SetDefaultValues(defaults, kCanvasHeight);
    impossibleBend(undo);
    ASSERT_TRUE(ModifyOK(m, ModifyOpen(m), 0.0, &undo));
    EXPECT_FALSE(undo.Available(m));
}

TEST_F(DialogFixture, ModifySimilarFoldingResetsEveryBendAndKeepsAFiniteIncrement) {
    ModifyForm entered = ModifyOpen(m);
    entered.rampAngle = "10";
    ASSERT_TRUE(ModifyOK(m, entered)); // parallel: a solved bend
    m.slopeKink(1) = 123.0;

    ModifyForm similar = ModifyOpen(m);
    similar.parallel = false;
    similar.alpha = "20";
    ASSERT_TRUE(ModifyOK(m, similar));
    EXPECT_EQ(m.nr, 2);
    EXPECT_FALSE(m.parallel);
    const double alpha = 20.0 / kDegPerRad;
    EXPECT_NEAR(m.slopeKink(1), std::tan(kRightAngle - alpha), kTol);
    EXPECT_NEAR(m.slipIncr(2), 2.0 / (std::cos(m.ramp(2)) - std::sin(m.ramp(2)) * std::tan(alpha)), kTol);

    // A segment along the shear direction: cos r - sin r tan(Alpha) is 0, so the increment stays.
    const double before = m.slipIncr(2);
    m.ramp(2) = kRightAngle - alpha;
    ASSERT_TRUE(ModifyOK(m, ModifyOpen(m)));
    EXPECT_EQ(m.nr, 2);
    EXPECT_EQ(m.slipIncr(2), before);
    EXPECT_TRUE(std::isfinite(m.slipIncr(2)));
}

TEST_F(DialogFixture, ModifyBackToParallelFoldingFitsEveryBendAsDrawingTheFaultUnderItWould) {
    // A fault drawn under parallel folding, changed by Modify or in the palette to similar folding and
    // back, or drawn under the palette's similar folding and changed there to parallel folding: its
    // bends and increments are those of the same strokes drawn under parallel folding, and so is its
    // run.
    enum class Way { Modify, Palette, DrawnSimilar };
    for (const char* alpha : {"-30", "89"}) {
        for (const Way way : {Way::Modify, Way::Palette, Way::DrawnSimilar}) {
            SCOPED_TRACE(std::string("similar folding at ") + alpha +
                         (way == Way::Modify    ? " by Modify"
                          : way == Way::Palette ? " in the palette"
                                                : ", drawn so"));
            const std::vector<DrawnStroke> strokes(kThreeSegments.begin(), kThreeSegments.begin() + 2);
            m = ModelState();
            m.SetDefaultValues(defaults, kCanvasHeight);
            SavedFault saved;
            NewModelDrawnWithTheMouse(m, defaults, saved, true, "100", strokes);
            ModelState drawn = m;
            EXPECT_NEAR(drawn.slipIncr(2) * drawn.scale, 2.1377, 5e-5);
            const double shear = EntryNumber(alpha) / kDegPerRad;
            if (way == Way::DrawnSimilar) {
                m = ModelState();
                m.SetDefaultValues(defaults, kCanvasHeight);
                m.parallel = false;
                m.Alpha = shear;
                NewModelDrawnWithTheMouse(m, defaults, saved, true, "100", strokes);
                EXPECT_NE(m.slipIncr(2), drawn.slipIncr(2));
                EXPECT_EQ(SetFolding(m, true, shear, false), QString());
            }
            for (const bool parallel : {false, true}) {
                if (way == Way::DrawnSimilar)
                    break;
                if (way == Way::Palette) {
                    EXPECT_EQ(SetFolding(m, parallel, shear, false), QString());
                    continue;
                }
                ModifyForm modify = ModifyOpen(m);
                modify.parallel = parallel;
                modify.alpha = alpha;
                ASSERT_TRUE(ModifyOK(m, modify));
            }
            ExpectTheSameBendsAndRun(m, drawn);
        }
    }
}

TEST_F(DialogFixture, ThePalettesSlipIncrementFitsEveryBendAsThoughTheFaultWereBuiltWithIt) {
    // A fault built with the palette's slip increment at 2, then given another: its increments, kink
    // lines and run are those of the same fault built with the other, under either folding. A model
    // file whose later increments do not follow from the first through the bends is read so too.
    const std::vector<DrawnStroke> strokes(kThreeSegments.begin(), kThreeSegments.begin() + 2);
    const auto drawn = [&](DialogFixture& t) {
        SavedFault saved;
        NewModelDrawnWithTheMouse(t.m, t.defaults, saved, true, "100", strokes);
    };
    const auto rampUp = [](DialogFixture& t) {
        NewModelForm f = NewModelOpen(t.m);
        f.rampUp = true;
        ASSERT_EQ(NewModelOK(t.m, t.defaults, f), FaultOutcome::Typed);
    };
    struct Case {
        const char* what;
        std::function<void(DialogFixture&)> build;
        double alphaDeg; // 0: parallel folding
        const char* typed;
        bool fromAFile = false; // the increment put into a model file instead, segment 2's set to 200
    };
    const Case cases[] = {
        {"drawn, 2 then 0.5", drawn, 0.0, "0.5"},
        {"drawn, 2 then 0.2", drawn, 0.0, "0.2"},
        {"drawn under similar folding at -30, 2 then 0.5", drawn, -30.0, "0.5"},
        {"typed ramp up from a decollement, 2 then 0.5", rampUp, 0.0, "0.5"},
        {"drawn, segment 2's increment set to 200 in a model file", drawn, 0.0, "2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto build = [&](const char* increment) {
            m = ModelState();
            m.SetDefaultValues(defaults, kCanvasHeight);
            m.parallel = c.alphaDeg == 0.0;
            m.Alpha = c.alphaDeg / kDegPerRad;
            EXPECT_EQ(SetSlipIncrement(m, increment, nullptr), QString());
            c.build(*this);
            return m;
        };
        ModelState built = build(c.typed);
        build("2");
        if (c.fromAFile) {
            QStringList lines = SplitLines(ForwardModelText(m, {}));
            QStringList segment2 = lines[9].split(QLatin1Char('\t'));
            segment2[5] = QStringLiteral("200");
            lines[9] = segment2.join(QLatin1Char('\t'));
            PlotMarks marks;
            ASSERT_TRUE(ImportForwardModel(m, marks, lines));
        } else {
            EXPECT_EQ(SetSlipIncrement(m, c.typed, nullptr), QString());
        }
        ASSERT_EQ(m.nr, built.nr);
        ExpectTheSameBendsAndRun(m, built);
    }
}

TEST_F(DialogFixture, ModifyTurningTheSlipTurnsEverySegmentWithTheFirst) {
    // A thrust of several segments run forward, then given a total below the slip applied so far:
    // every segment's increment turns with the first, so the whole hanging wall goes back and no
    // point of a bed moves on forward. A total so far back that the tip would go back past the foot
    // of its segment is refused, naming the total furthest back that keeps it there, and the model
    // stays as it was; that total is taken, and Run and Continue refuse to go further back.
    const auto drawn = [](DialogFixture& t, const std::vector<DrawnStroke>& strokes) {
        SavedFault saved;
        NewModelDrawnWithTheMouse(t.m, t.defaults, saved, true, "100", strokes);
    };
    struct Case {
        const char* what;
        std::function<void(DialogFixture&)> make;
        const char* total;
        QString refusal = QString(); // empty where Modify takes the total
    };
    // The tip of the two-segment fault lies 150 up its second segment of 69.46222 after the run to 100:
    // each increment back takes it 3 back, 73 increments at most, to a total of -46.
    const QString pastTheFoot = kModifyTipPastFoot.arg("-100", "300", "2", "219.46222", "-46");
    const auto twoSegments = [&](DialogFixture& t) {
        drawn(t, std::vector<DrawnStroke>(kThreeSegments.begin(), kThreeSegments.begin() + 2));
    };
    const Case cases[] = {
        {"drawn, four vertices, back to 60", [&](DialogFixture& t) { drawn(t, kThreeSegments); }, "60"},
        {"drawn, two segments, on to -100", twoSegments, "-100", pastTheFoot},
        {"drawn, two segments, on to -46", twoSegments, "-46"},
        {"typed, bent by Modify, back to 60",
         [](DialogFixture& t) {
             ModifyForm bend = ModifyOpen(t.m);
             bend.rampAngle = "20";
             ASSERT_TRUE(ModifyOK(t.m, bend));
         },
         "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        c.make(*this);
        ASSERT_FALSE(HasFailure());
        ASSERT_GE(m.nr, 2);
        RunToEnd(m);
        const ModelState ran = m;
        ModifyForm modify = ModifyOpen(m);
        modify.totalSlip = c.total;
        seam.messages.clear();
        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(ModifyOK(m, modify));
            EXPECT_TRUE(m == ran);
            EXPECT_EQ(seam.messages.join("\n").toStdString(), c.refusal.toStdString());
            continue;
        }
        ASSERT_TRUE(ModifyOK(m, modify));
        EXPECT_TRUE(seam.messages.isEmpty()) << seam.messages.join("\n").toStdString();
        for (Integer i = 1; i <= m.nr; ++i)
            EXPECT_EQ(m.slipIncr(i), -ran.slipIncr(i)) << "segment " << i;
        EXPECT_EQ(RunRefusal(m, m.Slip, 0.0), QString());
        RunToEnd(m);
        EXPECT_NEAR(m.displ * m.scale, EntryNumber(c.total), 1e-9);
        double onward = 0.0;
        for (Integer i = 1; i <= m.nbeds; ++i)
            for (Integer k = 1; k <= m.bed(i).nVert; ++k)
                onward = std::max(onward, m.beds(i, k).x - ran.beds(i, k).x);
        EXPECT_LT(onward, 1e-9);
        // At the farthest total the tip stands just above the foot: Continue, and any total further
        // back, would take it past.
        if (std::string(c.total) == "-46") {
            const QString room = ShownNumber(m.SegmentLength(m.nr) * m.scale);
            EXPECT_EQ(room, "0.46222");
            EXPECT_EQ(RunRefusal(m, ContinuedSlip(m, 0.0), 0.0),
                      kRunTipPastFoot.arg("-192", "219", "2", room, "-46"));
            EXPECT_EQ(RunRefusal(m, -48.0 / m.scale, 0.0), kRunTipPastFoot.arg("-48", "3", "2", room, "-46"));
        }
    }
}

TEST_F(DialogFixture, ModifyRefusesARunThatWouldCarryTheTipBeyondReach) {
    // The default run to 100 takes 50 increments of 2: its tip goes 100 times P/S along the fault.
    struct Case {
        const char* ps;
        QString refusal; // empty where Modify takes it
    };
    const Case cases[] = {
        {"10000000", {}}, // the tip goes exactly as far as the reach
        {"100000000",
         kModifyBeyondReach.arg("100", "the fault's tip along its segment 1", "10000000000", "1000000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ps);
        m = ModelState();
        m.SetDefaultValues(defaults, kCanvasHeight);
        const ModelState before = m;
        ModifyForm modify = ModifyOpen(m);
        modify.psRatio = c.ps;
        seam.messages.clear();
        EXPECT_EQ(ModifyOK(m, modify), c.refusal.isEmpty());
        EXPECT_EQ(seam.messages.join("\n").toStdString(), c.refusal.toStdString());
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(m == before);
        }
    }
}

TEST_F(DialogFixture, AFileWhoseTipARunLeftBehindTheFootOfItsSegmentReadsBackWhole) {
    // An earlier program ran the two-segment thrust back to -100, past the foot of its ramp, and saved
    // it: the tip lies on the ramp's line behind its foot. The file reads back, beds, markers and paths
    // whole, and writes the same text again; Run refuses the fault as it refuses it in memory. A ramp
    // whose angle a file turns a half turn against vertices that rise to the tip is refused, naming its
    // line.
    SavedFault saved;
    NewModelDrawnWithTheMouse(m, defaults, saved, true, "100", {kThreeSegments[0], kThreeSegments[1]});
    m.plotPP = true;
    m.calcStrain = true;
    m.LoadCircles();
    RunToEnd(m);
    const QString ahead = ForwardModelText(m, {});
    ModifyForm back = ModifyOpen(m);
    back.totalSlip = "-46";
    ASSERT_TRUE(ModifyOK(m, back));
    RunToEnd(m);
    m.Slip = -100.0 / m.scale; // the run no command now starts
    RunToEnd(m);
    ASSERT_GT(std::hypot(m.xyf(3).x - m.xyf(2).x, m.xyf(3).y - m.xyf(2).y), 10.0);
    const QString written = ForwardModelText(m, {});
    const QString refusedInMemory = RunRefusal(m, m.Slip, 0.0);
    EXPECT_FALSE(refusedInMemory.isEmpty());

    ModelState fresh;
    fresh.SetDefaultValues(defaults, kCanvasHeight);
    PlotMarks marks;
    ASSERT_TRUE(ImportForwardModel(fresh, marks, SplitLines(written)));
    EXPECT_EQ(ForwardModelText(fresh, marks), written);
    EXPECT_EQ(fresh.nbeds, m.nbeds);
    EXPECT_EQ(fresh.n_ellipse, m.n_ellipse);
    EXPECT_EQ(fresh.nPP, m.nPP);
    EXPECT_EQ(RunRefusal(fresh, fresh.Slip, 0.0), refusedInMemory);
    QTemporaryDir folder;
    ScriptedPlatform ui;
    ui.saveFiles.push_back(folder.filePath(QStringLiteral("behind the foot.txt")));
    ASSERT_TRUE(ExportForwardModel(fresh, marks, ui));
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("\n").toStdString();

    QStringList turned = SplitLines(ahead);
    QStringList ramp = turned[9].split(QLatin1Char('\t'));
    ramp[3] = Str(Val(ramp[3]) + kPi);
    turned[9] = ramp.join(QLatin1Char('\t'));
    QString reason;
    EXPECT_FALSE(ImportForwardModel(fresh, marks, turned, defaults, &reason));
    EXPECT_EQ(reason,
              "its line 10 gives segment 2 of the fault an angle (value 4) that runs another way than "
              "the segment runs from its vertex to the next");
}

TEST_F(DialogFixture, ModifyReadsTheKinematicsFields) {
    ModifyForm f = ModifyOpen(m);
    EXPECT_EQ(f.field, VelocityField::Linear);
    f.field = VelocityField::CenterConcentrated;
    f.centerConc = "1";
    f.displayIncrement = "-2.9";
    f.tsAngle = "";
    ASSERT_TRUE(ModifyOK(m, f));
    EXPECT_EQ(m.i_display, -2);
    EXPECT_EQ(m.gamma, 0.0);
    EXPECT_EQ(ModifyOpen(m).field, VelocityField::Linear);
    f.field = VelocityField::Sine;
    f.displayIncrement = "2.9";
    ASSERT_TRUE(ModifyOK(m, f));
    EXPECT_FALSE(m.NormVelField);
    EXPECT_EQ(m.i_display, 2);
    EXPECT_EQ(ModifyOpen(m).field, VelocityField::Sine);
}

// ---- Add Beds -----------------------------------------------------------------------------------

TEST_F(DialogFixture, AddBedsLaysGrowthStrataAboveTheDeformedSection) {
    m.ClipGrowth = false; // the surface stays as it was taken
    // Deform the top bed a little: Open shows its highest point, not its stored top.
    m.beds(5, 100).y -= 12.0;
    m.bed(3).dip = -10.0 / kDegPerRad;
    std::vector<BedRow> rows = AddBedsOpen(m);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[4].top, "132");
    EXPECT_EQ(rows[2].dip, "10");
    EXPECT_EQ(rows[5].number, "6");
    EXPECT_TRUE(rows[5].shown);
    EXPECT_EQ(m.nbedsOld, 0); // opening changes nothing

    const std::vector<Vertex> topBed = [&] {
        std::vector<Vertex> v;
        for (Integer k = 1; k <= m.bed(5).nVert; ++k)
            v.push_back(m.beds(5, k));
        return v;
    }();
    ASSERT_TRUE(AddBedsOK(m, defaults, {BedRow{true, "6", "150", "0"}, BedRow{false, "7", "170", "5"}}));
    EXPECT_EQ(m.nbeds, 7);
    EXPECT_EQ(m.nbedsOld, 7);
    EXPECT_EQ(m.nbedsStart, 5);
    for (Integer d : {6, 7}) {
        EXPECT_EQ(m.bed(d).color, defaults.GrowthStrataColor);
        EXPECT_EQ(m.bed(d).weight, defaults.GrowthStrataWeight);
    }
    EXPECT_FALSE(m.bed(7).shown);
    EXPECT_NEAR(m.bed(7).dip, -5.0 / kDegPerRad, kTol);
    // The first growth stratum took the top pre-growth bed, as deformed, as the surface.
    ASSERT_EQ(m.nSurfVert, static_cast<Integer>(topBed.size()));
    EXPECT_EQ(m.surface(100), topBed[99]);
    EXPECT_EQ(m.beds(6, 1), (Vertex{topBed.front().x, m.OriginY - 150.0}));
    EXPECT_EQ(m.beds(6, 2).y, m.OriginY - 150.0);

    // More beds above growth strata do not take the surface again; the 21st grows the arrays.
    const Vertex surfaceStart = m.surface(1);
    std::vector<BedRow> many;
    for (int i = 0; i < 15; ++i)
        many.push_back({true, "", QString::number(200 + 10 * i), "0"});
    ASSERT_TRUE(AddBedsOK(m, defaults, many));
    EXPECT_EQ(m.nbeds, 22);
    EXPECT_GE(m.bed.ub(), 22);
    EXPECT_EQ(m.beds(22, 1).y, m.OriginY - 340.0);
    EXPECT_EQ(m.surface(1).x, surfaceStart.x);

    ASSERT_TRUE(AddBedsOK(m, defaults, {}));
    EXPECT_EQ(m.nbeds, 22);
}

// ---- Start New Fault ----------------------------------------------------------------------------

TEST_F(DialogFixture, StartNewFaultKeepsTheActiveFaultAsAnOldFault) {
    const Vertex lower = m.xyf(1);
    const Vertex tip = m.xyf(2);
    m.displ = 30.0;
    NewFaultForm f = AddNewFaultOpen(m);
    EXPECT_EQ(f.rampAngle, "30");
    EXPECT_TRUE(f.tipX.isEmpty());
    f.rampAngle = "-45";
    f.sense = {"1", "-80", false};
    ASSERT_EQ(AddNewFaultOK(m, f), FaultOutcome::Typed);
    EXPECT_EQ(m.nfaults, 1);
    EXPECT_EQ(m.oldFaults(1, 1), lower);
    EXPECT_EQ(m.oldFaults(1, kOldFaultPoints), tip);
    // Empty tip fields put the tip at the origin; the slip runs from 0 to the new total.
    EXPECT_EQ(m.xyf(2), (Vertex{static_cast<double>(m.OriginX), static_cast<double>(m.OriginY)}));
    EXPECT_EQ(m.displ, 0.0);
    EXPECT_EQ(m.neg, -1);
    EXPECT_EQ(m.Slip, -80.0);
    EXPECT_EQ(m.firstSlip, -80.0);
    EXPECT_EQ(m.slipIncr(1), -2.0);
    EXPECT_EQ(m.PS_ratio, -1.0); // the sign of the sense selected, as the slip's
    EXPECT_EQ(AddNewFaultOpen(m).rampAngle, "-45");
    EXPECT_FALSE(AddNewFaultOpen(m).sense.thrust);
}

TEST_F(DialogFixture, StartNewFaultCountsTheOldFaultsItCanKeep) {
    NewFaultForm f = AddNewFaultOpen(m);
    f.tipX = "100";

    // A model waiting for its fault keeps no trace and may not be left without one.
    m.nfaults = -1;
    EXPECT_FALSE(AddNewFaultMayClose(m));
    EXPECT_EQ(seam.messages, QStringList{kNewFaultRequired});
    ASSERT_EQ(AddNewFaultOK(m, f), FaultOutcome::Typed);
    EXPECT_EQ(m.nfaults, 0);
    EXPECT_TRUE(AddNewFaultMayClose(m));

    m.nfaults = 33;
    ASSERT_EQ(AddNewFaultOK(m, f), FaultOutcome::Typed);
    EXPECT_EQ(m.nfaults, 34);
    seam.messages.clear();
    const Snapshot before(m);
    f.tipX = "400";
    EXPECT_EQ(AddNewFaultOK(m, f), FaultOutcome::Refused);
    EXPECT_EQ(seam.messages, QStringList{kOldFaultsFull});
    EXPECT_TRUE(Snapshot(m) == before);
}

TEST_F(DialogFixture, StartNewFaultWithRampUpOrLeftToTheMouse) {
    NewFaultForm f = AddNewFaultOpen(m);
    f.rampUp = true;
    f.rampAngle = "40";
    f.tipX = "250";
    f.tipY = "10";
    ASSERT_EQ(AddNewFaultOK(m, f), FaultOutcome::Typed);
    EXPECT_EQ(m.nr, 2);
    EXPECT_EQ(m.ramp(1), 0.0);
    EXPECT_EQ(m.xyf(3), m.xyf(2));
    EXPECT_EQ(m.ramplength(2), 0.0);
    EXPECT_EQ(m.slipIncr(2), m.slipIncr(1));
    EXPECT_EQ(m.rampSlope(1), 0.0);
    EXPECT_NEAR(m.e(1), m.xyf(2).y - m.slopeKink(1) * m.xyf(2).x, 1e-9);

    const Vertex tip = m.xyf(3);
    f.multiBend = true;
    ASSERT_EQ(AddNewFaultOK(m, f), FaultOutcome::DrawWithMouse);
    EXPECT_EQ(m.nr, 1);
    EXPECT_EQ(m.nfaults, 2);
    EXPECT_EQ(m.xyf(3), tip);

    // Without the flat, the mouse draws the fault from its first segment.
    m = ModelState();
    m.SetDefaultValues(defaults, kCanvasHeight);
    f.rampUp = false;
    ASSERT_EQ(AddNewFaultOK(m, f), FaultOutcome::DrawWithMouse);
    EXPECT_EQ(m.nr, 0);
    EXPECT_EQ(m.nfaults, 1);
}
