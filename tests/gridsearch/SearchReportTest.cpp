#include "gridsearch/SearchReport.h"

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
    EXPECT_EQ(SearchReportTexts(s, 3),
              (QStringList{"\n\nGrid Search #3",
                           "\nBest Fitting restoration of key bed 2 from grid search of 60 models",
                           "\n     runtime = 1.5 minutes. Seconds/model = 1.5",
                           "\n     Chi^2  = 0.25     (see results below)"}));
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

} // namespace
} // namespace ostrel
