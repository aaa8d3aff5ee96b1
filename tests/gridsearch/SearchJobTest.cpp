#include "gridsearch/SearchJob.h"
#include "Watchdog.h"
#include "gridsearch/ColumnStats.h"
#include "gridsearch/InterimFile.h"
#include "gridsearch/SearchArea.h"
#include "gridsearch/SearchFixture.h"
#include "gridsearch/SearchReport.h"
#include "io/SpecialFiles.h"
#include "model/AdHocBeds.h"
#include "model/BedBound.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ostrel {
namespace {

using testing::Bits;

// Model x and elevation of a canvas point.
double ModelX(const ModelState& m, double x) {
    return (x - m.OriginX) * m.scale;
}
double Elevation(const ModelState& m, double y) {
    return (m.OriginY - y) * m.scale;
}

// The recovery search, the default model's parameters found again from its deformed bed.
TEST(GridSearch, RecoversTheForwardModelFromItsDeformedBed) {
    ModelState m = testing::RecoveryModel();
    const Vertex deformedTip = m.xyf(2);
    EXPECT_NEAR(ModelX(m, deformedTip.x), 429.9, 0.1);
    EXPECT_NEAR(Elevation(m, deformedTip.y), 75.0, 0.1);

    GridSearchState s;
    ASSERT_EQ(SetUpSearch(testing::FixedTipEntries(m), s, m), QString());
    EXPECT_EQ(s.totalModels, 125);
    GridSearchJob job(s, m);
    job.Run();

    EXPECT_TRUE(s.suspInv);
    EXPECT_EQ(s.nModel, 125);
    EXPECT_NEAR(s.globalbestramp * -kDegPerRad, 30.0, 1e-9);
    EXPECT_NEAR(s.globalBestPS, 1.5, 1e-12);
    EXPECT_NEAR(2.0 * s.globalBestGamma * kDegPerRad, 60.0, 1e-9);
    EXPECT_NEAR(-s.globalBestDispl, 100.0, 1.0);
    EXPECT_NEAR(ModelX(m, s.globalBestX0), 300.0, 1.0);
    EXPECT_NEAR(Elevation(m, s.globalBestY0), 0.0, 1.0);
    EXPECT_NEAR(ModelX(m, s.globalbestXold), ModelX(m, deformedTip.x), 1e-9);

    // The model installed at the end holds the best parameters and the bed restored flat.
    ASSERT_TRUE(job.HasResultModel());
    const ModelState& r = job.ResultModel();
    EXPECT_EQ(Bits(r.PS_ratio), Bits(s.globalBestPS));
    EXPECT_EQ(Bits(r.ramp(1)), Bits(s.globalbestramp));
    EXPECT_EQ(Bits(r.xyf(2).x), Bits(s.globalBestX0));
    EXPECT_EQ(Bits(r.displ), Bits(s.globalBestDispl));
    EXPECT_NEAR(r.bed(1).top, 90.0, 0.5);
    EXPECT_NEAR(r.bed(1).dip, 0.0, 1e-3);
    for (Integer k = 1; k <= r.bed(1).nVert; k += 25)
        EXPECT_NEAR(Elevation(r, r.beds(1, k).y), 90.0, 1.0) << "vertex " << k;

    // Every bed point is where Kinematics::MovePt takes it in the best model's restoring increments,
    // each moving the points with the tip where it stands and then the tip back.
    ModelState ref = m;
    Kinematics kin(ref);
    ref.PS_ratio = s.globalBestPS;
    ref.gamma = s.globalBestGamma;
    ref.ramp(1) = s.globalbestramp;
    kin.RampSin(1) = std::sin(ref.ramp(1));
    kin.RampCos(1) = std::cos(ref.ramp(1));
    ref.xyf(1) = {s.globalbestXold, s.globalbestYold};
    ref.Slip = s.globalBestDispl;
    kin.TS_coordTrans();
    ref.InitModel();
    for (double k = 1.0; k <= s.globalbestk; k += 1.0) {
        for (Integer i = 1; i <= ref.nbeds; ++i)
            for (Integer j = 1; j <= ref.bed(i).nVert; ++j)
                kin.MovePt(ref.beds(i, j).x, ref.beds(i, j).y);
        kin.MoveFault();
    }
    for (Integer i = 1; i <= ref.nbeds; ++i)
        for (Integer j = 1; j <= ref.bed(i).nVert; ++j) {
            ASSERT_EQ(Bits(r.beds(i, j).x), Bits(ref.beds(i, j).x)) << "bed " << i << " vertex " << j;
            ASSERT_EQ(Bits(r.beds(i, j).y), Bits(ref.beds(i, j).y)) << "bed " << i << " vertex " << j;
        }
}

// A fold the program makes itself: the default model with another ramp, P/S ratio and full
// trishear angle, run forward by `increments` slip increments of 2, and bed keyBed (laid out at
// elevation 30 * (keyBed - 1)) digitized as the key bed.
struct Fold {
    double rampDeg, PS, angleDeg;
    Integer increments, keyBed;
};

void PrintTo(const Fold& f, std::ostream* os) {
    *os << "ramp " << f.rampDeg << ", P/S " << f.PS << ", angle " << f.angleDeg << ", " << f.increments
        << " increments, key bed " << f.keyBed;
}

ModelState ForwardFold(const Fold& f) {
    ModelState m;
    DefaultsState defaults;
    m.SetDefaultValues(defaults, testing::kCanvasHeight);
    m.ramp(1) = -f.rampDeg / kDegPerRad;
    m.gamma = f.angleDeg / kFullDegPerHalfRad;
    m.HWgamma = m.FWgamma = m.gamma;
    m.PS_ratio = f.PS;
    m.Slip = 2.0 * static_cast<double>(f.increments);
    m.SetFirstPt();
    m.SetTSBoundaries();
    m.rampSlope(1) = ModelState::RampSlopeOf(m.ramp(1));
    m.CalcIntercepts(true);
    RunForwardToEnd(m, 2.0);
    testing::TakeBedAsAdHoc(m, f.keyBed);
    return m;
}

// Folds made by the program, searched on grids of 1 degree that hold the true ramp and trishear
// angle (and the true P/S ratio): each restoring increment undoes a forward one, so the search finds
// the trishear angle to within 2 degrees and the slip to within two increments. (Restoring each
// increment's points with the tip already moved back found angles up to 6 degrees low.) One test per
// fold, so that ctest runs them side by side.
class FoldItMadeItself : public ::testing::TestWithParam<Fold> {};

TEST_P(FoldItMadeItself, FindsTheTrishearAngleAndSlip) {
    const Fold& f = GetParam();
    SCOPED_TRACE(::testing::Message() << "ramp " << f.rampDeg << ", P/S " << f.PS << ", angle " << f.angleDeg
                                      << ", " << f.increments << " increments");
    ModelState m = ForwardFold(f);
    GridSearchEntries e = testing::FixedTipEntries(m);
    e.rampMin = f.rampDeg - 2.0, e.rampMax = f.rampDeg + 2.0, e.rampStep = 1.0;
    e.PSmin = f.PS - 0.25, e.PSmax = f.PS + 0.25, e.PSstep = 0.25;
    e.TSAmin = f.angleDeg - 10.0, e.TSAmax = f.angleDeg + 10.0, e.TSAstep = 1.0;
    e.DisplMin = 0.0, e.DisplMax = 2.0 * static_cast<double>(f.increments) + 30.0, e.DisplStep = 2.0;
    GridSearchState s;
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    ASSERT_EQ(s.totalModels, 5 * 3 * 21);
    GridSearchJob job(s, m, 1);
    job.Run();
    EXPECT_NEAR(2.0 * s.globalBestGamma * kDegPerRad, f.angleDeg, 2.0 + 1e-9);
    EXPECT_NEAR(s.globalbestk, static_cast<double>(f.increments), 2.0);
}

// "Ramp20PS2p5Angle47": the fold's ramp, P/S ratio and full trishear angle.
std::string FoldName(const ::testing::TestParamInfo<Fold>& info) {
    const auto number = [](double v) {
        std::string text = ::testing::PrintToString(v);
        std::replace(text.begin(), text.end(), '.', 'p');
        return text;
    };
    const Fold& f = info.param;
    return "Ramp" + number(f.rampDeg) + "PS" + number(f.PS) + "Angle" + number(f.angleDeg);
}

INSTANTIATE_TEST_SUITE_P(GridSearch, FoldItMadeItself,
                         ::testing::Values(Fold{20.0, 2.5, 47.0, 30, 4}, Fold{25.0, 1.0, 81.0, 70, 4},
                                           Fold{30.0, 2.0, 55.0, 50, 5}, Fold{35.0, 1.25, 72.0, 60, 5},
                                           Fold{40.0, 1.75, 63.0, 40, 5}, Fold{45.0, 1.5, 50.0, 35, 4},
                                           Fold{22.0, 2.25, 77.0, 45, 4}, Fold{38.0, 1.0, 58.0, 65, 5}),
                         FoldName);

// A small rectangle search: 3 ramps, 2 x 2 tip positions, 3 P/S values and 3 trishear angles.
struct SmallSearch {
    ModelState model = testing::RecoveryModel();
    GridSearchEntries entries = testing::FixedTipEntries(model);

    SmallSearch() {
        entries.rampMin = 25, entries.rampMax = 35, entries.rampStep = 5;
        entries.PSmin = 1.25, entries.PSmax = 1.75, entries.PSstep = 0.25;
        entries.TSAmin = 50, entries.TSAmax = 70, entries.TSAstep = 10;
        entries.DisplMin = 40;
        entries.Xmax = entries.Xmin + 2.0;
        entries.Ymin = entries.Ymax - 2.0;
        entries.XYstep = 2.0;
    }

    // A fresh search state and model, set up by the form's entries.
    void SetUp(GridSearchState& s, ModelState& m) const {
        m = model;
        ASSERT_EQ(SetUpSearch(entries, s, m), QString());
    }
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

TEST(GridSearch, OneWorkerAndAllWorkersGiveTheSameSearchAndColumnFile) {
    QTemporaryDir dir;
    SmallSearch search;
    search.entries.columnText = true;
    GridSearchState results[2];
    ModelState models[2];
    QByteArray columns[2];
    for (int i = 0; i < 2; ++i) {
        GridSearchState& s = results[i];
        ModelState m;
        search.SetUp(s, m);
        EXPECT_EQ(s.totalModels, 108);
        const QString path = dir.filePath(QStringLiteral("columns%1.txt").arg(i));
        s.tout = ColumnStatsFile::Create(path);
        GridSearchJob job(s, m, i == 0 ? 1 : 8);
        EXPECT_EQ(job.Threads(), i == 0 ? 1u : 8u);
        // Small steps, as the program's timer drives the job.
        while (job.Step(5)) {
        }
        ASSERT_TRUE(s.tout->Close());
        columns[i] = ReadAll(path);
        ASSERT_TRUE(job.HasResultModel());
        models[i] = job.TakeResultModel();
        EXPECT_EQ(job.TrialsScored(), 108);
    }
    testing::ExpectSameSearchResult(results[0], results[1]);
    testing::ExpectSameModel(models[0], models[1]);
    EXPECT_EQ(Bits(models[0].ramplength(1)), Bits(models[1].ramplength(1)));
    EXPECT_EQ(results[0].kMax, results[1].kMax);
    EXPECT_EQ(columns[0], columns[1]);
    EXPECT_GT(columns[0].size(), 100000);
    EXPECT_EQ(results[0].iramp, 4);
    EXPECT_EQ(results[0].iTSA, 4);
}

// Rows of the column-statistics file after its header, each cut into its seven fields.
QList<QList<QByteArray>> ColumnRows(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    EXPECT_EQ(lines.front(), "Ramp\tTip X\tTip Y\tP/S\tZoraredo angle\tDispl\tChi^2");
    EXPECT_TRUE(lines.back().isEmpty());
    QList<QList<QByteArray>> rows;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        rows << lines[i].split('\t');
        EXPECT_EQ(rows.back().size(), 7);
    }
    return rows;
}

// Runs the search whole with its column-statistics file in dir, and gives the file's rows.
QList<QList<QByteArray>> ColumnRowsOfSearch(GridSearchState& s, ModelState& m, const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("Column Stats.txt"));
    s.tout = ColumnStatsFile::Create(path);
    GridSearchJob job(s, m, 2);
    job.Run();
    EXPECT_TRUE(s.tout->Close());
    return ColumnRows(ReadAll(path));
}

// The rows of every P/S value run to the last increment any of its trials reached: where the trials
// end on their own, and where every trial runs to the maximum displacement, which ends on the first
// whole increment at or past it when it is no whole number of increments.
TEST(GridSearch, ColumnFileHasARowPerAngleAndIncrementOfEveryPSValue) {
    const struct {
        const char* what;
        bool toMaxDispl;
        double displMax;
        std::optional<double> lastIncrement; // of every trial
    } cases[] = {
        {"trials that end on their own", false, 150, std::nullopt},
        {"\"always search to max displ.\", the maximum 299.6 increments of 0.5", true, 149.8, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        SmallSearch search;
        search.entries.rampMax = 25;               // one ramp
        search.entries.Xmax = search.entries.Xmin; // one tip position
        search.entries.Ymin = search.entries.Ymax;
        search.entries.columnText = true;
        search.entries.toMaxDispl = c.toMaxDispl;
        search.entries.DisplMax = c.displMax;
        GridSearchState s;
        ModelState m;
        search.SetUp(s, m);
        ASSERT_EQ(s.totalModels, 9);
        const auto rows = ColumnRowsOfSearch(s, m, dir);

        // The trials again, one by one, for their last increments and chi-squares (with the window of
        // the search: its final pass has set its own).
        EXPECT_EQ(s.theRange, 0.0);
        s.theRange = 50.0;
        TrialScorer scorer(m, s, true);
        const SearchLoops loops(s, m);
        qsizetype row = 0;
        for (Integer p = 1; p <= 3; ++p) {
            TrialResult trial[4];
            Integer kMax = 0;
            for (Integer t = 1; t <= 3; ++t) {
                LoopCounters lc;
                lc.iPS = p;
                lc.iTSA = t;
                scorer.PlanarFit(loops.ParamsOf(lc), trial[t]);
                kMax = std::max(kMax, static_cast<Integer>(trial[t].k));
                if (c.lastIncrement) {
                    EXPECT_EQ(trial[t].k, *c.lastIncrement);
                }
            }
            for (Integer t = 1; t <= 3; ++t)
                for (Integer k = 80; k <= kMax; ++k, ++row) {
                    ASSERT_LT(row, rows.size());
                    const auto& f = rows[row];
                    EXPECT_EQ(f[0], "25");
                    EXPECT_EQ(Val(f[3].toStdString()), loops.PSOf(p));
                    // A row missing or one too many puts every row after it out of place.
                    ASSERT_EQ(f[4], QByteArray::number(40 + 10 * t)) << "P/S " << p << ", increment " << k;
                    ASSERT_EQ(Val(f[5].toStdString()), -0.5 * k) << "P/S " << p << ", angle " << t;
                    if (k <= trial[t].k)
                        EXPECT_EQ(Val(f[6].toStdString()), trial[t].chi[static_cast<size_t>(k - 80)])
                            << p << t << k;
                    else
                        EXPECT_TRUE(f[6].isEmpty()) << "increment " << k << " was not reached";
                }
        }
        EXPECT_EQ(row, rows.size());
    }
}

// The grid's values in the file as the grid gives them, whatever the round-off of their sums; the
// displacements and chi-squares as computed.
TEST(ColumnFile, GridValuesAreWrittenAsTheGridGivesThem) {
    const struct {
        double value, min, step;
        const char* text;
    } cases[] = {
        {31.0 - 3.5e-15, 26, 1, "31"},          // a ramp's trip to radians and back
        {1 * 0.1 + 1.3, 1.3, 0.1, "1.4"},       // 1.4000000000000001
        {3 * 0.1 + -0.3, -0.3, 0.1, "0"},       // 5.551115123125783e-17
        {2 * 0.1 + -0.2, -0.2, 0.1, "0"},       // the same below zero: no "-0"
        {2 * 0.1 + 429.9, 429.9, 0.1, "430.1"}, // 430.09999999999997
        {4 * 2.5e-7 + 1e-7, 1e-7, 2.5e-7, "0.0000011"},
        {20, 20, 10, "20"},                                 // an exact value as it always was
        {1.0 / 3.0, 1.0 / 3.0, 0.25, "0.3333333333333333"}, // a grid of as many digits keeps them
        {-2.5, -5, 2.5, "-2.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridValueText(c.value, GridDecimals(c.min, c.step)), c.text) << c.value;
    // Values from no typed grid (a search along a line) keep all their digits.
    EXPECT_EQ(GridValueText(30.999999999999996, std::nullopt), "30.999999999999996");

    // A search whose ramps, tip positions and P/S values all carry round-off.
    QTemporaryDir dir;
    SmallSearch search;
    GridSearchEntries& e = search.entries;
    e.rampMin = 30, e.rampMax = 31, e.rampStep = 1;
    e.PSmin = 1.3, e.PSmax = 1.4, e.PSstep = 0.1;
    e.TSAmin = e.TSAmax = 60, e.TSAstep = 0;
    e.Xmin = 429.9 - search.model.OriginX, e.Xmax = e.Xmin + 0.2, e.XYstep = 0.1;
    e.Ymin = e.Ymax;
    e.columnText = true;
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    ASSERT_EQ(s.totalModels, 2 * 3 * 2);
    const SearchLoops loops(s, m);
    LoopCounters noisy;
    noisy.iramp = 2, noisy.iXloop = 3, noisy.iPS = 2;
    ASSERT_EQ(StrStd(loops.RampOf(noisy) * -kDegPerRad), "30.999999999999996");
    ASSERT_EQ(StrStd(loops.TipOf(noisy).x), "430.09999999999997");
    ASSERT_EQ(StrStd(loops.PSOf(2)), "1.4000000000000001");
    const auto rows = ColumnRowsOfSearch(s, m, dir);
    ASSERT_FALSE(rows.isEmpty());
    const QByteArray tipY = QByteArray::fromStdString(StrStd(loops.TipOf({}).y));
    for (const auto& f : rows) {
        EXPECT_TRUE(f[0] == "30" || f[0] == "31") << f[0].toStdString();
        EXPECT_TRUE(f[1] == "429.9" || f[1] == "430" || f[1] == "430.1") << f[1].toStdString();
        EXPECT_EQ(f[2], tipY);
        EXPECT_TRUE(f[3] == "1.3" || f[3] == "1.4") << f[3].toStdString();
        EXPECT_EQ(f[4], "60");
        const double increments = Val(f[5].toStdString()) / m.slipIncr(1);
        EXPECT_EQ(f[5], QByteArray::fromStdString(StrStd(m.slipIncr(1) * std::round(increments))));
    }
    EXPECT_EQ(rows.back()[0], "31");
    EXPECT_EQ(rows.back()[1], "430.1");
    EXPECT_EQ(rows.back()[3], "1.4");
}

TEST(GridSearch, ResumedColumnFileLeavesAnglesNotTriedEmpty) {
    QTemporaryDir dir;
    SmallSearch search;
    search.entries.columnText = true;
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    s.resumeInversion = true; // resumed at P/S 2, angle 2 of the first position
    s.ResetGlobalBest();
    s.iPS_1 = 2;
    s.iTSA_1 = 2;
    const QString path = dir.filePath(QStringLiteral("Column Stats.txt"));
    s.tout = ColumnStatsFile::Create(path);
    GridSearchJob job(s, m, 1);
    while (s.nModel < 5)
        ASSERT_TRUE(job.Step(1)); // angles 2 and 3 of P/S 2, all of P/S 3
    job.RequestSuspend();
    job.Run();
    ASSERT_TRUE(s.tout->Close());
    const auto rows = ColumnRows(ReadAll(path));
    ASSERT_FALSE(rows.isEmpty());
    const QByteArray firstPS = rows.front()[3];
    bool sawEmptyAngle = false;
    for (const auto& f : rows) {
        if (f[3] == firstPS && f[4].isEmpty()) {
            sawEmptyAngle = true;
            EXPECT_TRUE(f[6].isEmpty());
        } else {
            EXPECT_FALSE(f[4].isEmpty());
        }
    }
    EXPECT_TRUE(sawEmptyAngle);
    EXPECT_EQ(rows.back()[3], "1.75");
}

TEST(GridSearch, ColumnFileIsAskedForAtTheLaunchAndPutInPlaceAtTheEnd) {
    QTemporaryDir dir;
    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    GridSearchState s;
    s.Automate.columnText = true;
    OpenColumnStats(s); // cancelled: the search runs without the file
    EXPECT_EQ(platform.lastDefaultName, QStringLiteral("Column Stats.txt"));
    EXPECT_FALSE(s.Automate.columnText);
    EXPECT_EQ(s.tout, nullptr);

    const QString path = dir.filePath(QStringLiteral("stats.txt"));
    platform.saveFiles.push_back(path);
    s.Automate.columnText = true;
    OpenColumnStats(s);
    ASSERT_NE(s.tout, nullptr);
    EXPECT_FALSE(QFile::exists(path)); // written whole when the search ends
    EXPECT_TRUE(CloseColumnStats(s));
    EXPECT_EQ(ReadAll(path), "Ramp\tTip X\tTip Y\tP/S\tZoraredo angle\tDispl\tChi^2\n");

    EXPECT_TRUE(platform.messages.isEmpty()); // a cancel is not a failure

    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/stats.txt"));
    platform.saveFiles.push_back(nowhere);
    s.Automate.columnText = true;
    OpenColumnStats(s);
    EXPECT_FALSE(s.Automate.columnText);
    EXPECT_EQ(
        platform.messages,
        QStringList{QStringLiteral("The column statistics file \"%1\" could not be created: there is no "
                                   "such file or folder. The search runs without it.")
                        .arg(nowhere)});
}

TEST(GridSearch, FilesOfTheSearchLeaveAPipeAtTheirNameAsItWas) {
    filetest::Fifo fifo;
    ASSERT_TRUE(fifo.Made());
    QTemporaryDir dir;
    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    const QString pipe = fifo.Path();

    // Chosen for the column statistics file at the launch, and for the interim file at a suspend.
    GridSearchState s;
    s.Automate.columnText = true;
    platform.saveFiles = {pipe, pipe};
    OpenColumnStats(s);
    EXPECT_FALSE(s.Automate.columnText);
    s.WriteInterim(InterimModel(-0.5, 1.0));
    EXPECT_FALSE(fifo.Rescued());

    // Put at the column file's name while the search runs: the file is not put in place over it.
    const QString stats = dir.filePath(QStringLiteral("stats.txt"));
    platform.saveFiles = {stats};
    s.Automate.columnText = true;
    OpenColumnStats(s);
    ASSERT_NE(s.tout, nullptr);
    ASSERT_EQ(std::rename(QFile::encodeName(pipe).constData(), QFile::encodeName(stats).constData()), 0);
    EXPECT_FALSE(CloseColumnStats(s));

    EXPECT_EQ(
        platform.messages,
        (QStringList{QStringLiteral("The column statistics file \"%1\" could not be created: it is not a "
                                    "regular file. The search runs without it.")
                         .arg(pipe),
                     QStringLiteral("The file \"%1\" could not be written: it is not a regular file. "
                                    "Nothing was saved.")
                         .arg(pipe),
                     QStringLiteral("The column statistics file \"%1\" could not be written: it is not a "
                                    "regular file. Nothing was saved.")
                         .arg(stats)}));
    EXPECT_EQ(filetest::KindAt(stats), S_IFIFO);
    // Back where its rescuer looks for it.
    ASSERT_EQ(std::rename(QFile::encodeName(stats).constData(), QFile::encodeName(pipe).constData()), 0);
}

// The search loops of the grid search written out one inside the other, scoring with Kinematics.
GridSearchState ReferenceSearch(const SmallSearch& search) {
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    s.ResetGlobalBest();
    TrialScorer scorer(m, s, false);
    TrialResult r;
    for (Integer ir = 1; ir <= s.nRamp; ++ir)
        for (Integer ix = 1; ix <= s.nX; ++ix)
            for (Integer iy = 1; iy <= s.nY; ++iy)
                for (Integer ip = 1; ip <= s.nPS; ++ip)
                    for (Integer it = 1; it <= s.nTSA; ++it) {
                        const TrialParams p{-((ir - 1) * s.rampStep + s.rampMin) / kDegPerRad,
                                            (ix - 1) * s.XYstep + s.XminGS, (iy - 1) * s.XYstep + s.YminGS,
                                            (ip - 1) * s.PSstep + s.PSmin, (it - 1) * s.TSAstep + s.TSAmin};
                        scorer.PlanarFit(p, r, false);
                        ++s.nModel;
                        if (r.bestChi2 < s.globalBestchi2) {
                            s.globalBestchi2 = r.bestChi2;
                            s.globalbestk = r.bestK;
                            s.globalbestramp = r.bestRamp;
                            s.globalbestXold = r.bestXold;
                            s.globalbestYold = r.bestYold;
                            s.globalBestPS = r.bestPS;
                            s.globalBestGamma = r.bestGamma;
                            s.globalBestX0 = r.bestX0;
                            s.globalBestY0 = r.bestY0;
                        }
                    }
    return s;
}

TEST(GridSearch, BestModelIsTheFirstLowestChiSquareInLoopOrder) {
    SmallSearch search;
    const GridSearchState expected = ReferenceSearch(search);
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    GridSearchJob job(s, m, 3);
    job.Run();
    EXPECT_EQ(s.nModel, expected.nModel);
    for (auto v :
         {&GridSearchState::globalBestchi2, &GridSearchState::globalbestk, &GridSearchState::globalbestramp,
          &GridSearchState::globalbestXold, &GridSearchState::globalbestYold, &GridSearchState::globalBestPS,
          &GridSearchState::globalBestGamma, &GridSearchState::globalBestX0, &GridSearchState::globalBestY0})
        EXPECT_EQ(Bits(s.*v), Bits(expected.*v));
}

// Suspends a search after `stopAfter` trials, keeps it in an interim file, resumes it from the file
// in a fresh state on the model the stopped search left, and compares with an uninterrupted search.
class SuspendAndResume : public ::testing::TestWithParam<int> {};

TEST_P(SuspendAndResume, ResumedSearchEqualsUninterruptedSearchAndScoresEveryTrialOnce) {
    const int stopAfter = GetParam();
    QTemporaryDir dir;
    const QString interim = dir.filePath(QStringLiteral("suspended inversion.txt"));
    SmallSearch search;

    GridSearchState whole;
    ModelState wholeModel;
    search.SetUp(whole, wholeModel);
    GridSearchJob wholeJob(whole, wholeModel, 4);
    wholeJob.Run();

    GridSearchState first;
    ModelState program;
    search.SetUp(first, program);
    Integer scored = 0;
    {
        GridSearchJob job(first, program, 4);
        while (first.nModel < stopAfter)
            ASSERT_TRUE(job.Step(1));
        job.RequestSuspend();
        job.Run();
        EXPECT_EQ(job.TrialsScored(), stopAfter);
        scored += job.TrialsScored();
        if (job.HasResultModel())
            program = job.TakeResultModel(); // the program installs the best model so far
    }
    EXPECT_EQ(first.nModel, stopAfter);
    ASSERT_TRUE(WriteInterimFile(interim, first, program));

    GridSearchState resumed; // as in a program started afresh
    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    platform.openFiles.push_back(interim);
    ASSERT_TRUE(PrepareResume(resumed, program));
    EXPECT_TRUE(platform.messages.isEmpty());
    resumed.Automate.columnText = false;
    GridSearchJob job(resumed, program, 4);
    job.Run();
    scored += job.TrialsScored();

    EXPECT_EQ(scored, whole.totalModels);
    EXPECT_EQ(resumed.nModel, whole.totalModels);
    testing::ExpectSameSearchResult(resumed, whole);
    ASSERT_TRUE(job.HasResultModel());
    testing::ExpectSameModel(job.ResultModel(), wholeJob.ResultModel());
}

// Inside a P/S block, at the end of a P/S block, at the end of a tip position, after the first trial
// and before the last.
INSTANTIATE_TEST_SUITE_P(GridSearch, SuspendAndResume, ::testing::Values(4, 3, 9, 18, 1, 107));

// Six tip positions in a row, each with two P/S values and one angle, every trial restoring the key
// bed to the maximum displacement in 750 increments: long enough that the merge, stepping without
// waiting, catches up with the workers and finds the next trial still being scored.
struct TipRowSearch {
    ModelState model = testing::RecoveryModel();
    GridSearchEntries entries = testing::FixedTipEntries(model);

    TipRowSearch() {
        entries.rampMin = entries.rampMax = 30, entries.rampStep = 1;
        entries.PSmin = 1.25, entries.PSmax = 1.75, entries.PSstep = 0.5;
        entries.TSAmin = entries.TSAmax = 60, entries.TSAstep = 20;
        entries.DisplMin = 0, entries.DisplMax = 150, entries.DisplStep = 0.2;
        entries.toMaxDispl = true;
        entries.Xmin -= 8.0;
        entries.Xmax = entries.Xmin + 10.0;
        entries.XYstep = 2.0;
    }
    void SetUp(GridSearchState& s, ModelState& m) const {
        m = model;
        ASSERT_EQ(SetUpSearch(entries, s, m), QString());
        ASSERT_EQ(s.totalModels, 12);
    }
};

// Where Suspend lands, counted by the trials merged (nModel): before the search's first step; between
// two steps that each merged a trial; in flight, when a step found the next trial still held by a
// worker (the trials after it with it) and returned without it.
enum class SuspendAt { BeforeFirstStep, BetweenMerges, InFlight };
struct SuspendPoint {
    SuspendAt at;
    Integer merged;
};

// Runs a search as the program's window does, a worker scoring and the caller only merging, until
// Suspend lands at `stop`, and ends it as the program does: its best model installed and its interim
// file written. Adds the trials it scored to scored, and keeps the model it installed in best. Whether
// the suspend landed where it was meant to: a step in flight needs the worker to hold that trial.
bool SuspendAndKeep(GridSearchState& s, ModelState& program, SuspendPoint stop, const QString& interim,
                    Integer& scored, std::optional<ModelState>& best) {
    GridSearchJob job(s, program, 1, GridSearchJob::Caller::MergesOnly);
    if (stop.at == SuspendAt::BetweenMerges) {
        while (s.nModel < stop.merged)
            EXPECT_TRUE(job.Step(1, std::chrono::hours(1)));
    } else if (stop.at == SuspendAt::InFlight) {
        for (;;) {
            const Integer before = s.nModel;
            if (before > stop.merged || before == s.totalModels)
                return false; // every step found its trial scored
            EXPECT_TRUE(job.Step(1, std::chrono::steady_clock::duration::zero()));
            if (s.nModel == before && before == stop.merged)
                break;
        }
    }
    job.RequestSuspend();
    job.Run();
    scored += job.TrialsScored();
    if (job.HasResultModel())
        best = job.ResultModel();
    InstallSearchOutcome(job, s, program);
    EXPECT_TRUE(WriteInterimFile(interim, s, InterimModel(job.Ramp1(), job.SlipIncr1())));
    return true;
}

// A search suspended wherever Suspend lands, between merges or with trials in flight, once or again
// in the search resumed, then resumed from its interim file, scores every
// trial exactly once and ends on the search that was never suspended, bit for bit.
TEST(GridSearch, ResumeScoresEveryTrialOnceWhereverSuspendLands) {
    using enum SuspendAt;
    const struct {
        const char* what;
        std::vector<SuspendPoint> stops; // the second in the search resumed from the first
    } cases[] = {
        {"before its first trial", {{BeforeFirstStep, 0}}},
        {"with its first trial in flight", {{InFlight, 0}}},
        {"between two P/S values of a tip position", {{BetweenMerges, 5}}},
        {"between two tip positions", {{BetweenMerges, 6}}},
        {"with the second P/S value of a tip position in flight", {{InFlight, 5}}},
        {"with the first trial of a tip position in flight", {{InFlight, 6}}},
        {"after the last merge", {{BetweenMerges, 12}}},
        {"in flight, then in flight again in the search resumed", {{InFlight, 6}, {InFlight, 10}}},
        {"in flight, then before the resumed search's first trial", {{InFlight, 6}, {BeforeFirstStep, 0}}},
    };
    TipRowSearch search;
    GridSearchState whole;
    ModelState wholeModel;
    search.SetUp(whole, wholeModel);
    GridSearchJob wholeJob(whole, wholeModel, 2, GridSearchJob::Caller::MergesOnly);
    wholeJob.Run();
    ASSERT_TRUE(wholeJob.HasResultModel());
    QTemporaryDir dir;
    const QString interim = dir.filePath(QStringLiteral("suspended inversion.txt"));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The workers may have scored the trial before the merge reached it: the search is run again
        // until Suspend lands with it in flight.
        bool landed = false;
        for (int attempt = 0; attempt < 50 && !landed; ++attempt) {
            GridSearchState s;
            ModelState program;
            search.SetUp(s, program);
            Integer scored = 0;
            std::optional<ModelState> best; // the best restoration installed last
            landed = true;
            for (const SuspendPoint& stop : c.stops) {
                landed = SuspendAndKeep(s, program, stop, interim, scored, best);
                if (!landed)
                    break;
                EXPECT_EQ(s.nModel, scored);
                EXPECT_EQ(LeavesTrialsToResume(s), scored < s.totalModels);
                // As the end of the search leaves it.
                s.suspInv = false;
                s.resumeInversion = false;
                ScriptedPlatform platform;
                ScopedPlatform scoped(platform);
                platform.openFiles.push_back(interim);
                ASSERT_TRUE(PrepareResume(s, program));
                ASSERT_TRUE(platform.messages.isEmpty());
            }
            if (!landed)
                continue;
            GridSearchJob job(s, program, 2, GridSearchJob::Caller::MergesOnly);
            job.Run();
            scored += job.TrialsScored();
            EXPECT_EQ(scored, whole.totalModels);
            EXPECT_FALSE(LeavesTrialsToResume(s));
            testing::ExpectSameSearchResult(s, whole);
            // A resume left no trial to score has no model of its own: the search's best restoration
            // is the one the suspended search installed.
            if (job.HasResultModel())
                best = job.ResultModel();
            ASSERT_TRUE(best.has_value());
            testing::ExpectSameModel(*best, wholeJob.ResultModel());
        }
        EXPECT_TRUE(landed) << "the workers never held the trial when the merge reached it";
    }
}

// A search along a line with a tip step of one unit, set up as the program sets it up: the form's
// entries with a ramp minimum of 20 degrees, which such a line takes for its ramp, then a line of four
// tip positions dragged on the canvas from the deformed fault's tip.
void SetUpLineOfTipStepOne(GridSearchState& s, ModelState& m) {
    m = testing::RecoveryModel();
    const Vertex tip = m.xyf(m.nr + 1);
    GridSearchEntries e = testing::FixedTipEntries(m);
    e.PSmin = 1.25, e.PSmax = 1.75, e.PSstep = 0.25;
    e.TSAmin = 50, e.TSAmax = 70, e.TSAstep = 10;
    e.mouseRegion = true;
    e.rectRegion = false;
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    ASSERT_EQ(s.XYstep, 1.0);
    const int x = static_cast<int>(tip.x), y = static_cast<int>(tip.y);
    ASSERT_EQ(SetSearchArea(s, m, x, y, x + 3, y - 2, 0, 0), SearchArea::Set);
    ASSERT_EQ(s.totalModels, 4 * 3 * 3);
}

// A rectangle search typed with 1.2345678901234567e-307 in every ramp, P/S, displacement-minimum and
// tip field, on a model whose origin is the canvas corner: its interim file writes each of those
// numbers, and the best values made of them, with all their zeros.
void SetUpTinyNumbers(GridSearchState& s, ModelState& m) {
    m = testing::RecoveryModel();
    m.OriginX = 0;
    m.OriginY = 0;
    GridSearchEntries e = testing::FixedTipEntries(m);
    const double tiny = 1.2345678901234567e-307;
    e.rampMin = e.rampMax = e.rampStep = tiny;
    e.PSmin = e.PSmax = e.PSstep = tiny;
    e.DisplMin = tiny;
    e.Xmin = e.Xmax = e.Ymin = e.Ymax = e.XYstep = tiny;
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    ASSERT_EQ(s.totalModels, 5);
}

// A search whose first fitted increment, 3000 of 0.02, lies far past where a trial stops that does
// not search to the maximum displacement, as the program sets it up from the default model run with
// a slip increment of 1 and all its beds taken as ad hoc beds: ramp 30, P/S 1.5, angle 60,
// displacement 60 to 150 by 0.02 with "always search to max displ.", tip x 420 to 440 by 2 at
// elevation 74, reverse, ad hoc bed 4 the key bed.
void SetUpFarFirstFit(GridSearchState& s, ModelState& m) {
    m = testing::DeformedDefaultModel(1.0);
    ASSERT_TRUE(ForwardToAdHoc(m, false, 0));
    GridSearchEntries e;
    e.rampMin = e.rampMax = 30, e.rampStep = 1;
    e.PSmin = e.PSmax = 1.5, e.PSstep = 0.5;
    e.TSAmin = e.TSAmax = 60, e.TSAstep = 20;
    e.DisplMin = 60, e.DisplMax = 150, e.DisplStep = 0.02;
    e.toMaxDispl = true;
    e.Xmin = 420, e.Xmax = 440, e.Ymin = e.Ymax = 74, e.XYstep = 2;
    e.reverse = true;
    e.keyBedRow = 3;
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    ASSERT_EQ(s.kmin, 3000);
    ASSERT_EQ(s.totalModels, 11);
}

// The search of a user's report on the worked fold: the default model run with a slip increment of 1
// and all its beds taken as ad hoc beds, then searched with a slip increment of 4: ramp 30, P/S 1.5,
// angles 50 to 70 by 10, displacement 30 to 98 by 4 with "always search to max displ.", the tip fixed
// at x 429.904, elevation 75, reverse, ad hoc bed 4 the key bed. Every trial runs to increment 25, a
// displacement of 100: 98 is no whole number of increments.
void SetUpMaximumBetweenIncrements(GridSearchState& s, ModelState& m) {
    m = testing::DeformedDefaultModel(1.0);
    ASSERT_TRUE(ForwardToAdHoc(m, false, 0));
    m.slipIncr(1) = 4.0;
    GridSearchEntries e;
    e.rampMin = e.rampMax = 30, e.rampStep = 1;
    e.PSmin = e.PSmax = 1.5, e.PSstep = 0.5;
    e.TSAmin = 50, e.TSAmax = 70, e.TSAstep = 10;
    e.DisplMin = 30, e.DisplMax = 98, e.DisplStep = 4;
    e.toMaxDispl = true;
    e.Xmin = e.Xmax = 429.904, e.Ymin = e.Ymax = 75, e.XYstep = 1;
    e.reverse = true;
    e.keyBedRow = 3;
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    ASSERT_EQ(s.totalModels, 3);
}

// Every interim file the program writes resumes: the search is suspended in the middle through its
// job, its best model installed, its file written as the program writes it and resumed, by the program
// that wrote it or from a search state that another search, or none, left, and the resumed search ends
// as the search that was never suspended, as does the file the version before wrote.
TEST(GridSearch, InterimFilesTheProgramWritesResumeWhereTheSearchStopped) {
    const struct {
        const char* what;
        void (*setUp)(GridSearchState&, ModelState&);
        Integer stopAfter;
        qsizetype leastBytes; // of the file
        // Resumed from a search state with this ramp minimum and nothing else set, else from the
        // search that wrote the file.
        std::optional<double> startRampMin;
        // The last increment its trials reach: the file's line 19 gives it as the last column row of
        // the P/S value under way, and the resumed search's column rows end there.
        std::optional<Integer> lastRow = std::nullopt;
    } cases[] = {
        {"a line search with a tip step of one unit", SetUpLineOfTipStepOne, 14, 0, std::nullopt},
        {"the same, resumed by a program just started", SetUpLineOfTipStepOne, 14, 0, 0.0},
        {"the same, resumed after another search of ramps from 35 degrees", SetUpLineOfTipStepOne, 14, 0,
         35.0},
        {"a search of numbers written with 300 zeros", SetUpTinyNumbers, 2, 6000, std::nullopt},
        {"a search to the maximum displacement, suspended at once and resumed by a program just started",
         SetUpFarFirstFit, 0, 0, 0.0},
        {"the same, suspended after three models", SetUpFarFirstFit, 3, 0, 0.0},
        {"a search to a maximum displacement between two increments, suspended inside its P/S value and "
         "resumed by a program just started",
         SetUpMaximumBetweenIncrements, 1, 0, 0.0, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridSearchState whole;
        ModelState wholeModel;
        c.setUp(whole, wholeModel);
        ASSERT_FALSE(HasFatalFailure());
        GridSearchJob wholeJob(whole, wholeModel, 4);
        wholeJob.Run();
        if (whole.Automate.mouseRegion && !whole.Automate.rectRegion) {
            // A line search not resumed follows the ramp minimum, not the fault's ramp.
            EXPECT_NE(Bits(wholeModel.ramp(1)), Bits(wholeJob.Ramp1()));
            EXPECT_EQ(Bits(wholeJob.Ramp1()), Bits(-whole.rampMin / kDegPerRad));
        }

        QTemporaryDir dir;
        const QString interim = dir.filePath(QStringLiteral("suspended inversion.txt"));
        GridSearchState s; // the program's search, from its set-up to its resume
        ModelState program;
        c.setUp(s, program);
        {
            GridSearchJob job(s, program, 4);
            while (s.nModel < c.stopAfter)
                ASSERT_TRUE(job.Step(1));
            job.RequestSuspend();
            job.Run();
            // Suspended before its first trial, a search has fitted nothing and installs nothing.
            ASSERT_EQ(SearchFoundFit(s), c.stopAfter > 0);
            EXPECT_EQ(InstallSearchOutcome(job, s, program), c.stopAfter > 0);
            ASSERT_TRUE(WriteInterimFile(interim, s, InterimModel(job.Ramp1(), job.SlipIncr1())));
        }
        EXPECT_GE(QFileInfo(interim).size(), c.leastBytes);
        const QByteArray written = ReadAll(interim);
        std::vector<QByteArray> files = {written};
        if (c.lastRow) {
            QList<QByteArray> lines = written.split('\n');
            QList<QByteArray> line19 = lines[18].split('\t');
            EXPECT_EQ(line19[1], QByteArray::number(*c.lastRow));
            // The file as the version before wrote it, its rows ending an increment short of the maximum:
            // it resumes the same.
            line19[1] = QByteArray::number(*c.lastRow - 1);
            lines[18] = line19.join('\t');
            files.push_back(lines.join('\n'));
        }
        s.suspInv = false; // as the end of the search leaves it
        s.resumeInversion = false;
        if (c.startRampMin) {
            s = GridSearchState{};
            s.rampMin = *c.startRampMin;
        }

        std::optional<QByteArray> resumedColumns;
        for (const QByteArray& file : files) {
            GridSearchState resumed = s;
            ModelState resumedProgram = program;
            {
                QFile f(interim);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(file);
            }
            ScriptedPlatform platform;
            ScopedPlatform scoped(platform);
            platform.openFiles.push_back(interim);
            ASSERT_TRUE(PrepareResume(resumed, resumedProgram)) << platform.messages.join(' ').toStdString();
            EXPECT_TRUE(platform.messages.isEmpty());
            const QString columnsPath = dir.filePath(QStringLiteral("Column Stats.txt"));
            if (c.lastRow) {
                resumed.Automate.columnText = true;
                resumed.tout = ColumnStatsFile::Create(columnsPath);
            }
            GridSearchJob job(resumed, resumedProgram, 4);
            job.Run();
            EXPECT_EQ(resumed.nModel, whole.totalModels);
            if (c.startRampMin) {
                // A line file holds no ramp range and no rectangle: the loops a line search does not
                // run end at the counts of the state it resumed from.
                EXPECT_EQ(resumed.iramp, resumed.nRamp + 1);
                resumed.iramp = whole.iramp, resumed.iXloop = whole.iXloop, resumed.iYloop = whole.iYloop;
            }
            ASSERT_TRUE(SearchFoundFit(whole));
            testing::ExpectSameSearchResult(resumed, whole);
            ASSERT_TRUE(job.HasResultModel());
            testing::ExpectSameModel(job.ResultModel(), wholeJob.ResultModel());
            if (c.lastRow) {
                ASSERT_TRUE(resumed.tout->Close());
                const QByteArray columns = ReadAll(columnsPath);
                EXPECT_EQ(ColumnRows(columns).back()[5],
                          QByteArray::fromStdString(
                              StrStd(static_cast<double>(*c.lastRow) * resumedProgram.slipIncr(1))));
                if (resumedColumns) {
                    EXPECT_EQ(columns, *resumedColumns);
                }
                resumedColumns = columns;
            }
        }
    }
}

// The model a search is set up on: five beds of which one is shown, two ad hoc beds, a fault of two
// segments with an asymmetric zone, none of which a search keeps.
ModelState ModelToSearch() {
    ModelState m = testing::RecoveryModel();
    m.nbeds = 1;
    m.nDbeds = 2;
    m.dBed(2).nVert = m.bed(5).nVert;
    for (Integer k = 1; k <= m.bed(5).nVert; ++k)
        m.defBeds(2, k) = m.beds(5, k);
    m.nr = 2;
    m.xyf(3) = {m.xyf(2).x + 60.0, m.xyf(2).y - 30.0};
    m.ramp(2) = -0.45;
    m.AsymmTS = true;
    m.HWpercent = 0.25;
    return m;
}

void SetUpByForm(GridSearchState& s, ModelState& m) {
    ASSERT_EQ(SetUpSearch(testing::FixedTipEntries(m), s, m), QString());
}

// A search resumed from the file of a search that fitted nothing yet and whose first fitted increment,
// 300, lies past the 20 increments its trials take: set-up refuses such ranges now.
void ResumeUnreachedMinimum(GridSearchState& s, ModelState& m) {
    GridSearchState written;
    ModelState copy = m;
    ASSERT_EQ(SetUpSearch(testing::FixedTipEntries(copy), written, copy), QString());
    written.iPS = written.iTSA = written.iramp = written.iXloop = written.iYloop = 1;
    written.DisplMin = 150.0;
    written.kmin = 300;
    written.DisplMax = 10.0;
    written.ResetGlobalBest();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unreached.txt"));
    ASSERT_TRUE(WriteInterimFile(path, written, InterimModel(copy)));
    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    platform.openFiles.push_back(path);
    ASSERT_TRUE(PrepareResume(s, m));
}

// A search that restores nothing installs nothing: the model is as it was before the search was set
// up, whatever the set-up changed (the model beds taken from the ad hoc beds, the fault cut to its
// first segment and put back to its start, its sense, the slip increment, the asymmetric zone), and
// the report says that no model restored the key bed instead of giving best values.
TEST(GridSearch, SearchThatRestoresNothingLeavesTheModelAsItWas) {
    const struct {
        const char* what;
        void (*setUp)(GridSearchState&, ModelState&);
        bool onePointKeyBed, suspend;
    } cases[] = {
        {"suspended before its first trial", SetUpByForm, false, true},
        {"a key bed of one point, to which no line is fitted", SetUpByForm, true, false},
        {"resumed from a file whose first fitted increment no trial reaches", ResumeUnreachedMinimum, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelState before = ModelToSearch();
        if (c.onePointKeyBed)
            before.dBed(1).nVert = 1;
        ModelState program = before;
        GridSearchState s;
        c.setUp(s, program);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(program == before); // the set-up changed it
        GridSearchJob job(s, program, 2);
        if (c.suspend)
            job.RequestSuspend();
        job.Run();
        EXPECT_FALSE(SearchFoundFit(s));
        EXPECT_FALSE(InstallSearchOutcome(job, s, program));
        EXPECT_TRUE(program == before);
        EXPECT_EQ(program.nr, 2);
        EXPECT_EQ(program.xyf(2), before.xyf(2));
        EXPECT_EQ(program.nbeds, 1);
        EXPECT_EQ(program.beds(2, 3), before.beds(2, 3));

        EXPECT_EQ(SearchReportTexts(s, 1)[1], QStringLiteral("\n") + kNoModelRestored);
        for (const auto& row : SearchReportRows(s, program, 1))
            EXPECT_EQ(row[2], QStringLiteral("--")) << row[1].toStdString();
    }
}

// A model of one long bed, as a file may hold it, and the most ad hoc beds: the search's beds take
// as many rows as there are ad hoc beds, which at the long bed's row length would pass the bound of
// a model's bed points. The bed arrays stay within it while the search runs and after it, and the
// long bed comes back whole.
TEST(GridSearch, ASearchOverAModelOfOneLongBedKeepsTheBedArraysWithinTheBound) {
    constexpr Integer kLong = kLargestModelBedPoints / kBedBound + 1;
    ModelState before = ModelToSearch();
    before.beds = Array2<Vertex>(1, kLong);
    before.bed(1).nVert = kLong;
    for (Integer k = 1; k <= kLong; ++k)
        before.beds(1, k) = {static_cast<double>(k) / 100.0, 500.0};
    for (Integer i = before.nDbeds + 1; i <= before.dBed.ub(); ++i) {
        before.dBed(i).nVert = 2;
        before.defBeds(i, 1) = {100.0, 400.0 - static_cast<double>(i)};
        before.defBeds(i, 2) = {500.0, 400.0 - static_cast<double>(i)};
    }
    before.nDbeds = before.dBed.ub();
    ModelState program = before;
    GridSearchState s;
    SetUpByForm(s, program);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(program.nbeds, before.nDbeds);
    EXPECT_LE(BedPoints(program.beds.ub1(), program.beds.ub2()), kLargestModelBedPoints);
    GridSearchJob job(s, program, 2);
    job.RequestSuspend();
    job.Run();
    EXPECT_FALSE(InstallSearchOutcome(job, s, program));
    EXPECT_LE(BedPoints(program.beds.ub1(), program.beds.ub2()), kLargestModelBedPoints);
    EXPECT_EQ(program.nbeds, 1);
    EXPECT_EQ(program.bed(1).nVert, kLong);
    EXPECT_EQ(program.beds(1, kLong), before.beds(1, kLong));
}

TEST(GridSearch, StopAtTheHeadOfAPassLeavesThatPassToTheResume) {
    SmallSearch search;
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    GridSearchJob job(s, m, 2);
    // Trials 1-4: P/S 1 with its three angles, then P/S 2 with angle 1; ramp 1, tip (1, 1).
    while (s.nModel < 4)
        ASSERT_TRUE(job.Step(1));
    job.RequestSuspend();
    job.Run();
    EXPECT_EQ(s.nModel, 4);
    EXPECT_EQ(s.iramp, 1);
    EXPECT_EQ(s.iXloop, 1);
    EXPECT_EQ(s.iYloop, 1);
    EXPECT_EQ(s.iPS, 2);
    EXPECT_EQ(s.iTSA, 2);
}

TEST(GridSearch, StopAfterATipPositionLeavesItsInnerLoopsEnded) {
    SmallSearch search;
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    GridSearchJob job(s, m, 1);
    while (s.nModel < 9)
        ASSERT_TRUE(job.Step(1));
    job.RequestSuspend();
    job.Run();
    EXPECT_EQ(s.iYloop, 1);
    EXPECT_EQ(s.iPS, 4);
    EXPECT_EQ(s.iTSA, 4);
}

// The search copies only its fields and beds: installing its result in the program's model gives
// the whole result model, and the strain markers and particle paths stay as they were.
TEST(GridSearch, ResultInstalledInTheModelEqualsTheWholeResultModel) {
    ModelState m = testing::RecoveryModel();
    GridSearchState s;
    ASSERT_EQ(SetUpSearch(testing::FixedTipEntries(m), s, m), QString());
    ASSERT_GT(m.n_ellipse, 0);
    m.PP(3, 7) = {123.25, 456.5};
    GridSearchJob job(s, m, 4);
    job.Run();
    ASSERT_TRUE(job.HasResultModel());
    ModelState installed = m;
    job.ApplyResult(installed);
    testing::ExpectSameModel(installed, job.ResultModel());
    EXPECT_EQ(Bits(installed.ramplength(1)), Bits(job.ResultModel().ramplength(1)));
    EXPECT_NE(Bits(installed.beds(1, 1).y), Bits(m.beds(1, 1).y)); // the bed was restored
    for (const ModelState* r : {static_cast<const ModelState*>(&installed), &job.ResultModel()}) {
        EXPECT_EQ(r->ellipse(m.n_ellipse, 3), m.ellipse(m.n_ellipse, 3));
        EXPECT_EQ(r->PP(3, 7), (Vertex{123.25, 456.5}));
        EXPECT_EQ(r->defBeds(1, 9), m.defBeds(1, 9));
    }
}

TEST(GridSearch, SearchThatScoredNoTrialLeavesNoModel) {
    SmallSearch search;
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    s.globalBestchi2 = 5.0; // left from an earlier search
    GridSearchJob job(s, m);
    job.RequestSuspend();
    job.Run();
    EXPECT_EQ(s.nModel, 0);
    EXPECT_TRUE(s.suspInv);
    EXPECT_EQ(s.globalBestchi2, kNoFit);
    EXPECT_FALSE(job.HasResultModel());
}

TEST(GridSearch, KeyBedWithoutAFitLeavesNoModel) {
    // A key bed of one point: every chi-square is not a number, and none is ever a best.
    SmallSearch search;
    search.model.dBed(1).nVert = 1;
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    GridSearchJob job(s, m, 2);
    job.Run();
    EXPECT_EQ(s.nModel, 108);
    EXPECT_EQ(s.globalBestchi2, kNoFit);
    EXPECT_FALSE(job.HasResultModel());
}

TEST(GridSearch, RefusesASearchItCannotRun) {
    SmallSearch search;
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    ModelState noIncrement = m;
    noIncrement.slipIncr(1) = 0.0;
    EXPECT_THROW(GridSearchJob(s, noIncrement), std::invalid_argument);
    s.kb = 2;
    EXPECT_THROW(GridSearchJob(s, m), std::invalid_argument);
}

// A search of one trial that restores the key bed over `increments` increments of 0.5 all the way
// to the maximum displacement, with ad hoc beds 1 to `beds` (bed 4 the key bed, of keyPoints
// points). slow: the sine velocity field, which the trials move point by point, so that a trial
// lasts seconds.
void SetUpLongTrial(GridSearchState& s, ModelState& m, double increments, Integer beds, bool slow,
                    Integer keyPoints = 0) {
    m = testing::DeformedDefaultModel();
    m.dbeds = true;
    m.nDbeds = beds;
    for (Integer i = 1; i <= beds; ++i) {
        m.dBed(i).nVert = m.bed(i).nVert;
        for (Integer k = 1; k <= m.bed(i).nVert; ++k)
            m.defBeds(i, k) = m.beds(i, k);
    }
    m.NormVelField = !slow;
    if (keyPoints > 0)
        m.dBed(std::min<Integer>(beds, 4)).nVert = keyPoints;
    GridSearchEntries e = testing::FixedTipEntries(m);
    e.rampMin = e.rampMax = 30, e.rampStep = 0;
    e.PSmin = e.PSmax = 1.5, e.PSstep = 0;
    e.TSAmin = e.TSAmax = 60, e.TSAstep = 0;
    e.DisplMin = 0, e.DisplMax = 0.5 * increments, e.DisplStep = 0.5;
    e.toMaxDispl = true;
    e.keyBedRow = std::min<Integer>(beds, 4) - 1;
    ASSERT_EQ(SetUpSearch(e, s, m), QString());
    ASSERT_EQ(s.totalModels, 1);
}

using Clock = std::chrono::steady_clock;
using testing::kHang;
constexpr auto kBudget = std::chrono::milliseconds(20);

// Steps the job as the program's window does. A step that held the caller until the trial or the
// pass ended shows in what the job has done when it returns (a trial scored, the job finished); one
// that never returns is a hang.
bool TimedStep(GridSearchJob& job) {
    const auto start = Clock::now();
    const bool more = job.Step(GridSearchJob::kDefaultBatch, kBudget);
    EXPECT_LT(Clock::now() - start, kHang);
    return more;
}

TEST(GridSearch, LongTrialNeverHoldsTheCallerAndSuspendAbandonsIt) {
    GridSearchState s;
    ModelState m;
    SetUpLongTrial(s, m, kMaxRunIncrements, 1, true);
    GridSearchJob job(s, m, 2, GridSearchJob::Caller::MergesOnly);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(TimedStep(job));
    EXPECT_EQ(s.nModel, 0); // the trial is under way

    job.RequestSuspend();
    const auto start = Clock::now();
    while (TimedStep(job)) {
    }
    EXPECT_LT(Clock::now() - start, kHang);
    // The stop met the trial's pass: it is left to a resume, as a stop at the head of a pass is.
    EXPECT_EQ(s.nModel, 0);
    EXPECT_EQ(job.TrialsScored(), 0);
    EXPECT_EQ(s.iPS, 1);
    EXPECT_EQ(s.iTSA, 1);
    EXPECT_TRUE(s.suspInv);
    EXPECT_FALSE(job.HasResultModel());
}

// Quitting answers the final pass as it answers a trial: it is abandoned within an increment, and
// no model is left to install. Suspend pressed while the pass runs (a second press) changes nothing:
// the pass runs to its end and leaves the model of the search that was not suspended.
TEST(GridSearch, FinalPassNeverHoldsTheCallerAndOnlyCancelAbandonsIt) {
    // The trial restores 20 points of one bed, the final pass every point of five.
    GridSearchState whole;
    ModelState wholeModel;
    SetUpLongTrial(whole, wholeModel, 2.0e5, 5, false, 20);
    GridSearchJob wholeJob(whole, wholeModel, 2);
    wholeJob.Run();
    ASSERT_TRUE(wholeJob.HasResultModel());

    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "Suspend");
        GridSearchState s;
        ModelState m;
        SetUpLongTrial(s, m, 2.0e5, 5, false, 20);
        GridSearchJob job(s, m, 2, GridSearchJob::Caller::MergesOnly);
        while (job.TrialsScored() == 0)
            ASSERT_TRUE(TimedStep(job));
        EXPECT_EQ(s.nModel, 1);
        ASSERT_TRUE(TimedStep(job)); // the final pass under way
        EXPECT_FALSE(job.Finished());

        if (cancel) {
            const auto start = Clock::now();
            job.Cancel();
            EXPECT_LT(Clock::now() - start, kHang);
            EXPECT_FALSE(job.HasResultModel());
        } else {
            job.RequestSuspend();
            while (TimedStep(job)) {
            }
            ASSERT_TRUE(job.HasResultModel());
            testing::ExpectSameSearchResult(s, whole);
            testing::ExpectSameModel(job.ResultModel(), wholeJob.ResultModel());
            EXPECT_EQ(Bits(job.ResultModel().ramplength(1)), Bits(wholeJob.ResultModel().ramplength(1)));
        }
        EXPECT_TRUE(job.Finished());
        EXPECT_TRUE(s.suspInv);
        EXPECT_FALSE(job.Step());
    }
}

// A best increment past the last one any trial takes (a hand-edited interim file, which the reader
// refuses) is never reached: the final pass stops where the longest trial stops and installs nothing,
// instead of stepping on for ever.
TEST(GridSearch, FinalPassGoesNoFurtherThanTheLongestTrial) {
    SmallSearch search;
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    // Resumed at the last trial with a best that no trial beats.
    s.resumeInversion = true;
    s.iramp_1 = s.nRamp;
    s.iXloop_1 = s.nX;
    s.iYloop_1 = s.nY;
    s.iPS_1 = s.nPS;
    s.iTSA_1 = s.nTSA;
    s.nModel = s.totalModels - 1;
    s.globalBestchi2 = 0.0;
    s.globalbestk = 1.0e15;
    GridSearchJob job(s, m, 2);
    const auto start = Clock::now();
    while (TimedStep(job))
        ASSERT_LT(Clock::now() - start, kHang);
    EXPECT_EQ(job.TrialsScored(), 1);
    EXPECT_EQ(s.globalbestk, 1.0e15);
    EXPECT_FALSE(job.HasResultModel());
}

// The line search: tip positions along the ramp from the lower left corner of the region.
TEST(GridSearch, LineSearchStepsAlongTheRampFromTheLowerCorner) {
    SmallSearch search;
    GridSearchState s;
    ModelState m;
    search.SetUp(s, m);
    s.Automate.mouseRegion = true;
    s.Automate.rectRegion = false;
    m.ramp(1) = -30.0 / kDegPerRad;
    s.nXY = 3;
    s.totalModels = 3 * s.nPS * s.nTSA;
    GridSearchJob job(s, m, 4);
    job.Run();
    EXPECT_EQ(s.nModel, s.totalModels);
    EXPECT_EQ(s.iXYloop, 4);
    EXPECT_EQ(Bits(s.globalbestramp), Bits(m.ramp(1)));
    // The best tip is one of the three positions along the ramp.
    const double along = std::hypot(s.globalbestXold - s.XminGS, s.globalbestYold - s.YmaxGS) / s.XYstep;
    EXPECT_NEAR(along, std::round(along), 1e-9);
    EXPECT_LE(along, 2.0);
    EXPECT_NEAR(std::atan2(s.globalbestYold - s.YmaxGS, s.globalbestXold - s.XminGS) +
                    (along == 0 ? m.ramp(1) : 0),
                m.ramp(1), 1e-9);
}

} // namespace
} // namespace ostrel
