#include "gridsearch/SearchReport.h"

#include "gridsearch/SearchFixture.h"
#include "gridsearch/SearchJob.h"
#include "model/ForwardRun.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "session/ModelDialogs.h"
#include "session/RunLog.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(SearchProgress, BarIsTheTruncatedShareWithinItsRange) {
    const struct {
        Integer done, total, percent;
    } cases[] = {
        {2, 3, 66},      {0, 120, 0}, {120, 120, 100},
        {121, 120, 100}, // the pass that meets the end of the search is counted before the test
        {0, 0, 0},       // no models: an empty bar
        {7, 0, 0},       {-1, 10, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPercent(c.done, c.total), c.percent) << c.done << " of " << c.total;
    EXPECT_EQ(ElapsedTimeText(1000, 1000 + 5400), "elapsed time = 1.5 minutes");
}

// A search of 60 models that took 90 seconds, on the scale 1 and origin (30, 500).
struct ReportFixture : ::testing::Test {
    GridSearchState s;
    ModelState m;
    ReportFixture() {
        m.scale = 1.0;
        m.OriginX = 30;
        m.OriginY = 500;
        s.kb = 2;
        s.totalModels = 60;
        s.ticks_Start = 100;
        s.ticks_End = 100 + 5400;
        s.globalBestchi2 = 0.25;
        s.rampMin = 20, s.rampMax = 40, s.rampStep = 5;
        s.globalbestramp = -30 / kDegPerRad;
        s.PSmin = 1, s.PSmax = 2, s.PSstep = 0.5, s.globalBestPS = 1.5;
        s.TSAmin = 30 / kFullDegPerHalfRad, s.TSAmax = 90 / kFullDegPerHalfRad;
        s.TSAstep = 10 / kFullDegPerHalfRad, s.globalBestGamma = 70 / kFullDegPerHalfRad;
        s.DisplMin = 0, s.DisplMax = 150, s.DisplStep = 0.5, s.globalBestDispl = -42;
        s.XminGS = 130, s.XmaxGS = 330, s.YminGS = 400, s.YmaxGS = 450, s.XYstep = 25;
        s.globalbestXold = 155, s.globalbestYold = 425, s.globalBestX0 = 80, s.globalBestY0 = 480;
    }
};

TEST_F(ReportFixture, RunLogGetsFourPiecesWithTheirLineEnds) {
    s.nModel = 60;
    EXPECT_EQ(SearchReportTexts(s, 3),
              (QStringList{"\n\nGrid Search #3",
                           "\nBest Fitting restoration of key bed 2 from grid search of 60 models",
                           "\n     runtime = 1.5 minutes. Seconds/model = 1.5",
                           "\n     Chi^2  = 0.25     (see results below)"}));
}

// A search stopped early counts the models it scored of the total, those a resumed search scored
// before its suspend included, and gives the time per model its clock timed; 90 seconds here.
TEST_F(ReportFixture, ReportCountsTheModelsScoredAndTimesThoseItsClockSaw) {
    const struct {
        const char* what;
        Integer atStart, scored;
        const char* models;
        const char* seconds;
    } cases[] = {
        {"suspended after 45", 0, 45, "45 of 60", "2"},
        {"resumed after 45 and run to its end", 45, 60, "60", "6"},
        {"resumed after 15 and suspended again at 45", 15, 45, "45 of 60", "3"},
        {"suspended before its first model", 0, 0, "0 of 60", "--"},
        {"resumed and suspended before another model", 30, 30, "30 of 60", "--"},
    };
    for (const auto& c : cases) {
        s.nModelAtStart = c.atStart;
        s.nModel = c.scored;
        const QStringList texts = SearchReportTexts(s, 1);
        EXPECT_EQ(texts[1], QStringLiteral("\nBest Fitting restoration of key bed 2 from grid search of ") +
                                c.models + " models")
            << c.what;
        EXPECT_EQ(texts[2], QStringLiteral("\n     runtime = 1.5 minutes. Seconds/model = ") + c.seconds)
            << c.what;
    }
}

TEST_F(ReportFixture, TableShowsTheBestModelAndTheRangesAsTyped) {
    const std::vector<std::array<QString, 6>> expected = {
        {"3", "Ramp angle", "30", "20", "40", "5"},      {"3", "P/S", "1.5", "1", "2", "0.5"},
        {"3", "Zoraredo Angle", "70", "30", "90", "10"}, {"3", "Displacement", "42", "0", "150", "0.5"},
        {"3", "Final Tip X", "125", "100", "300", "25"}, {"3", "Final Tip Y", "75", "50", "100", "25"},
        {"3", "Init Tip X", "50", "--", "--", "--"},     {"3", "init Tip Y", "20", "--", "--", "--"},
    };
    EXPECT_EQ(SearchReportRows(s, m, 3), expected);
}

// A search in which no trial fitted the key bed has no best model: the run log says so in place of
// the best restoration and its chi-square, and the table gives the ranges with no best values.
TEST_F(ReportFixture, SearchWithoutAFitSaysThatNoModelRestoredTheKeyBed) {
    s.globalBestchi2 = kNoFit;
    s.globalbestramp = s.globalBestPS = s.globalBestGamma = s.globalBestDispl = 0.0;
    s.nModel = 45;
    EXPECT_EQ(SearchReportTexts(s, 3),
              (QStringList{"\n\nGrid Search #3",
                           "\nNo model restored the key bed: no trial model of this search fitted it with a "
                           "line at any displacement it reached, so there are no best values, and the model "
                           "was left as it was.",
                           "\n     key bed 2, grid search of 45 of 60 models",
                           "\n     runtime = 1.5 minutes. Seconds/model = 2"}));
    const std::vector<std::array<QString, 6>> expected = {
        {"3", "Ramp angle", "--", "20", "40", "5"},      {"3", "P/S", "--", "1", "2", "0.5"},
        {"3", "Zoraredo Angle", "--", "30", "90", "10"}, {"3", "Displacement", "--", "0", "150", "0.5"},
        {"3", "Final Tip X", "--", "100", "300", "25"},  {"3", "Final Tip Y", "--", "50", "100", "25"},
        {"3", "Init Tip X", "--", "--", "--", "--"},     {"3", "init Tip Y", "--", "--", "--", "--"},
    };
    EXPECT_EQ(SearchReportRows(s, m, 3), expected);
}

// The tip positions are model coordinates, shown to the places the scale gives; the step and the
// displacement are canvas units as the search holds them.
TEST_F(ReportFixture, TipPositionsTakeTheirDigitsFromTheScale) {
    const struct {
        double scale;
        std::array<QString, 4> tipX, tipY; // best, minimum, maximum, step
    } cases[] = {
        {2e-9,
         {"0.00000025", "0.0000002", "0.0000006", "25"},
         {"0.00000015", "0.0000001", "0.0000002", "25"}},
        {1e6 / 3.0,
         {"41666666.7", "33333333.3", "100000000", "25"},
         {"25000000", "16666666.7", "33333333.3", "25"}},
    };
    for (const auto& c : cases) {
        m.scale = c.scale;
        const auto rows = SearchReportRows(s, m, 3);
        EXPECT_EQ(rows[4],
                  (std::array<QString, 6>{"3", "Final Tip X", c.tipX[0], c.tipX[1], c.tipX[2], c.tipX[3]}))
            << c.scale;
        EXPECT_EQ(rows[5],
                  (std::array<QString, 6>{"3", "Final Tip Y", c.tipY[0], c.tipY[1], c.tipY[2], c.tipY[3]}))
            << c.scale;
        EXPECT_EQ(rows[3][2], "42") << c.scale;
    }
}

TEST_F(ReportFixture, TableCellsCarryNoBinaryNoise) {
    s.PSstep = 1.9000000000000001;
    s.globalbestXold = 30 + 299.99999993232;
    s.globalBestGamma = 70.00000000000001 / kFullDegPerHalfRad;
    const auto rows = SearchReportRows(s, m, 1);
    EXPECT_EQ(rows[1][5], "1.9");
    EXPECT_EQ(rows[2][2], "70");
    EXPECT_EQ(rows[4][2], "300");
}

TEST(SearchResult, InstallTakesTheRestorationAndKeepsWhatTheSearchNeverMoves) {
    ModelState program;
    program.nbeds = 2;
    program.bed(1) = {3, 0.0, 10.0, 0x112233, 2.0f, 0.0, false, true}; // hidden by the user
    program.beds(1, 1) = {1, 1};
    program.n_ellipse = 1;
    program.ellipse(1, 1) = {7, 7};
    program.xSec = QImage(4, 4, QImage::Format_RGB32);
    program.nDbeds = 1;
    program.defBeds(1, 1) = {5, 5};
    program.Fault.faultColor = 0xFF0000;
    program.SvAnimation = true;
    program.nGridSearches = 4;

    ModelState result; // the search's copy, without the point sets it never moves
    result.nbeds = 2;
    result.bed(1) = {3, 0.25, 12.0, 0, 1.0f, 3.5, true, false};
    result.beds(1, 1) = {2, 3};
    result.ellipse = Array2<Vertex>();
    result.xyf(2) = {40, 50};
    result.PS_ratio = 1.75;

    InstallSearchResult(program, result);
    EXPECT_EQ(program.beds(1, 1), (Vertex{2, 3}));
    EXPECT_EQ(program.bed(1).dip, 0.25);
    EXPECT_EQ(program.bed(1).top, 12.0);
    EXPECT_EQ(program.bed(1).intercept, 3.5);
    EXPECT_FALSE(program.bed(1).shown);
    EXPECT_TRUE(program.bed(1).selected);
    EXPECT_EQ(program.bed(1).color, 0x112233u);
    EXPECT_EQ(program.xyf(2), (Vertex{40, 50}));
    EXPECT_EQ(program.PS_ratio, 1.75);
    EXPECT_EQ(program.ellipse(1, 1), (Vertex{7, 7}));
    EXPECT_EQ(program.n_ellipse, 1);
    EXPECT_FALSE(program.xSec.isNull());
    EXPECT_EQ(program.defBeds(1, 1), (Vertex{5, 5}));
    EXPECT_EQ(program.Fault.faultColor, 0xFF0000u);
    EXPECT_TRUE(program.SvAnimation);
    EXPECT_EQ(program.nGridSearches, 4);
}

// A search on a thrust (restored with negative increments) whose model the palette changed while it
// ran, and its result installed in that model.
struct InstalledThrustSearch : ::testing::Test {
    ModelState program = testing::RecoveryModel();
    GridSearchState s;
    std::unique_ptr<GridSearchJob> job;

    InstalledThrustSearch() {
        // One trial, with the values the bed was folded with.
        GridSearchEntries e = testing::FixedTipEntries(program);
        e.rampMin = e.rampMax = 30, e.rampStep = 0;
        e.PSmin = e.PSmax = 1.5, e.PSstep = 0;
        e.TSAmin = e.TSAmax = 60, e.TSAstep = 0;
        EXPECT_EQ(SetUpSearch(e, s, program), QString());
        job = std::make_unique<GridSearchJob>(s, program, 4);
        // Windows > Inspector while the search runs.
        program.BedLength = 321.0;
        program.BedPtSpacing = 3.0;
        program.calcStrain = !program.calcStrain;
        program.plotPP = !program.plotPP;
        program.ClipGrowth = !program.ClipGrowth;
        program.parallel = false;
        program.Alpha = 0.25;
        program.NormVelField = true;
        program.CenterConc = 2.5;
        program.AsymmTS = true;
        program.HWpercent = 0.7;
        job->Run();
        EXPECT_TRUE(job->HasResultModel());
    }
};

TEST_F(InstalledThrustSearch, InstallKeepsWhatTheUserChangedWhileTheSearchRan) {
    const ModelState before = program;
    InstallSearchResult(program, job->Result());
    for (auto v : {&ModelState::BedLength, &ModelState::BedPtSpacing, &ModelState::Alpha,
                   &ModelState::CenterConc, &ModelState::HWpercent})
        EXPECT_EQ(program.*v, before.*v);
    for (auto v : {&ModelState::calcStrain, &ModelState::plotPP, &ModelState::ClipGrowth,
                   &ModelState::parallel, &ModelState::NormVelField, &ModelState::AsymmTS})
        EXPECT_EQ(program.*v, before.*v);
    // What the search found and restored.
    const ModelState& r = job->Result();
    EXPECT_EQ(program.PS_ratio, s.globalBestPS);
    EXPECT_EQ(program.gamma, s.globalBestGamma);
    EXPECT_EQ(program.ramp(1), s.globalbestramp);
    EXPECT_EQ(program.xyf(2), (Vertex{s.globalBestX0, s.globalBestY0}));
    EXPECT_EQ(program.xyf(1), r.xyf(1));
    EXPECT_EQ(program.nr, 1);
    EXPECT_EQ(program.slipIncr(1), r.slipIncr(1));
    EXPECT_LT(program.slipIncr(1), 0.0); // the restoring sign of a thrust
    EXPECT_EQ(program.bed(1).top, r.bed(1).top);
    for (Integer k = 1; k <= r.bed(1).nVert; k += 50)
        EXPECT_EQ(program.beds(1, k), r.beds(1, k));
}

// The installed thrust reads as a thrust: New opens with "thrust" and a positive slip, and the slip
// and P/S a user types then give a thrust; Modify and the status line show the positive slip.
TEST_F(InstalledThrustSearch, InstalledThrustKeepsItsSenseWhereverTheUserSeesIt) {
    InstallSearchResult(program, job->Result());
    const double found = -s.globalBestDispl * program.scale; // the report's displacement
    ASSERT_GT(found, 90.0);
    EXPECT_EQ(program.Slip * program.scale, found);
    EXPECT_EQ(program.displ * program.scale, found);
    EXPECT_GT(program.prop, 0.0);

    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    platform.answers = {Answer::No}; // not the retrodeformed beds
    NewModelForm form = NewModelOpen(program);
    EXPECT_TRUE(form.sense.thrust);
    EXPECT_EQ(Val(form.sense.slip), found);
    EXPECT_EQ(Val(form.sense.ps), 1.5);
    form.sense.ps = "1.5";
    form.sense.slip = "100";
    ModelState fresh = program;
    ASSERT_EQ(NewModelOK(fresh, DefaultsModule, form), FaultOutcome::Typed);
    EXPECT_EQ(fresh.PS_ratio, 1.5);
    EXPECT_EQ(fresh.Slip * fresh.scale, 100.0);
    EXPECT_GT(fresh.slipIncr(1), 0.0);

    EXPECT_EQ(Val(ModifyOpen(program).totalSlip), found);
    const QString status = RunStatusLine(program);
    EXPECT_TRUE(status.contains("P/S = 1.5")) << status.toStdString();
    EXPECT_FALSE(status.contains("Slip = -")) << status.toStdString();
}

// Run and Continue take the same increments, to the same points, on the installed model as on the
// search's result with its restoring signs.
TEST_F(InstalledThrustSearch, RunAndContinueMoveTheInstalledModelAsTheSearchLeftIt) {
    for (double firstSlip : {100.0, -20.0}) {
        ModelState restoring = program;
        job->ApplyResult(restoring);
        ModelState shown = program;
        InstallSearchResult(shown, job->Result());
        Integer increments[2][2] = {};
        ModelState* models[2] = {&restoring, &shown};
        for (int i = 0; i < 2; ++i) {
            ModelState& model = *models[i];
            model.firstSlip = firstSlip;
            Kinematics kin(model);
            ForwardRun run(model, kin);
            for (int pass = 0; pass < 2; ++pass) { // Run, then Continue
                if (pass == 1)
                    model.Slip = ContinuedSlip(model, run.RoundOff());
                run.Start();
                while (run.Step())
                    ++increments[i][pass];
            }
        }
        EXPECT_EQ(increments[0][0], 0) << firstSlip; // the search left the slip reached
        EXPECT_EQ(increments[1][0], 0) << firstSlip;
        EXPECT_EQ(increments[1][1], increments[0][1]) << firstSlip;
        EXPECT_EQ(increments[0][1], firstSlip < 0 ? 40 : 0) << firstSlip;
        for (Integer k = 1; k <= shown.bed(1).nVert; ++k)
            ASSERT_EQ(shown.beds(1, k), restoring.beds(1, k)) << firstSlip << " vertex " << k;
        EXPECT_EQ(shown.xyf(2), restoring.xyf(2));
    }
}

} // namespace
} // namespace ostrel
