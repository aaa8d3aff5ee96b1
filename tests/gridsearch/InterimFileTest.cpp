#include "gridsearch/InterimFile.h"
#include "gridsearch/SearchFixture.h"
#include "gridsearch/SearchLoops.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace ostrel {
namespace {

using testing::Bits;

// Every Double of the search that an interim file holds.
constexpr double GridSearchState::*kWrittenDoubles[] = {
    &GridSearchState::rampMin,         &GridSearchState::rampMax,         &GridSearchState::rampStep,
    &GridSearchState::XminGS,          &GridSearchState::XmaxGS,          &GridSearchState::YminGS,
    &GridSearchState::YmaxGS,          &GridSearchState::XYstep,          &GridSearchState::PSmin,
    &GridSearchState::PSmax,           &GridSearchState::PSstep,          &GridSearchState::TSAmin,
    &GridSearchState::TSAmax,          &GridSearchState::TSAstep,         &GridSearchState::DisplMin,
    &GridSearchState::DisplMax,        &GridSearchState::DisplStep,       &GridSearchState::globalBestchi2,
    &GridSearchState::globalBestX0,    &GridSearchState::globalBestY0,    &GridSearchState::globalbestk,
    &GridSearchState::globalBestProp,  &GridSearchState::globalBestDispl, &GridSearchState::globalBestPS,
    &GridSearchState::globalBestGamma, &GridSearchState::globalbestramp,  &GridSearchState::globalbestXold,
    &GridSearchState::globalbestYold};

// A model with three ad hoc beds to resume on.
ModelState ResumeModel() {
    ModelState m;
    m.dbeds = true;
    m.nDbeds = 3;
    for (Integer i = 1; i <= 3; ++i) {
        m.dBed(i).nVert = 10;
        for (Integer k = 1; k <= 10; ++k)
            m.defBeds(i, k) = {100.0 + 5.0 * k, 400.0 - 30.0 * i};
    }
    m.CenterConc = 1.0;
    m.HWpercent = 0.5;
    m.slipIncr(1) = 2.0;
    m.nr = 3;
    m.AsymmTS = true;
    return m;
}

// A stopped rectangle search with values whose text is easily lost.
GridSearchState StoppedSearch() {
    GridSearchState s;
    s.rampMin = -0.0, s.rampMax = 40.0, s.rampStep = 0.1 + 0.2;
    s.iramp = 2, s.nRamp = 3;
    s.XminGS = 459.9000000000001, s.XmaxGS = 470.0, s.YminGS = 475.0, s.YmaxGS = 480.0, s.XYstep = 2.5;
    s.iXloop = 1, s.iYloop = 3, s.nX = 5, s.nY = 2;
    s.PSmin = 1.0, s.PSmax = 2.0, s.PSstep = 0.25, s.iPS = 5, s.nPS = 5;
    s.TSAmin = 40.0 / kFullDegPerHalfRad, s.TSAmax = 80.0 / kFullDegPerHalfRad,
    s.TSAstep = 10.0 / kFullDegPerHalfRad;
    s.iTSA = 6, s.nTSA = 5;
    s.DisplMin = 0.0, s.DisplMax = 500.0, s.DisplStep = 0.5; // 250 increments of 2, 5000 of 0.1
    s.globalBestchi2 = 1.0e12;
    s.globalBestX0 = 1.0 / 3.0, s.globalBestY0 = 5e-324, s.globalbestk = 199.0;
    s.globalBestProp = -149.25, s.globalBestDispl = -99.5, s.globalBestPS = 1.5;
    s.globalBestGamma = 30.0 / kDegPerRad, s.globalbestramp = -0.0;
    s.globalbestXold = 1.0e300, s.globalbestYold = -123456.789e-10;
    s.nModel = 70, s.totalModels = 750;
    s.kb = 2, s.kMax = 250, s.kmin = 0;
    return s;
}

TEST(InterimFile, RectangleFileReadsBackEveryValueBitForBit) {
    const GridSearchState s = StoppedSearch();
    ModelState written = ResumeModel();
    written.slipIncr(1) = -0.1;
    const QByteArray text = InterimText(s, written);
    EXPECT_EQ(text.count('\n'), 20);
    EXPECT_TRUE(text.startsWith("TrishearSuspendedInversion2\n"));

    ModelState m = ResumeModel();
    const auto f = ParseInterim(text, m);
    ASSERT_TRUE(f.has_value());
    GridSearchState r;
    ApplyInterim(*f, r, m);

    for (auto v : kWrittenDoubles)
        EXPECT_EQ(Bits(r.*v), Bits(s.*v)) << r.*v << " read for " << s.*v;
    EXPECT_EQ(Bits(m.slipIncr(1)), Bits(-0.1));
    // The counters at the stop become the loops' start values.
    EXPECT_EQ(r.iramp_1, 2);
    EXPECT_EQ(r.iXloop_1, 1);
    EXPECT_EQ(r.iYloop_1, 3);
    EXPECT_EQ(r.iPS_1, 5);
    EXPECT_EQ(r.iTSA_1, 6);
    EXPECT_EQ(r.nRamp, 3);
    EXPECT_EQ(r.nX, 5);
    EXPECT_EQ(r.nY, 2);
    EXPECT_EQ(r.nPS, 5);
    EXPECT_EQ(r.nTSA, 5);
    EXPECT_EQ(r.nModel, 70);
    EXPECT_EQ(r.totalModels, 750);
    EXPECT_EQ(r.kb, 2);
    EXPECT_EQ(r.kMax, 250);
    EXPECT_EQ(r.kmin, 0);
    EXPECT_EQ(r.iii, 1);
    // What every resumed search starts from.
    EXPECT_TRUE(r.resumeInversion);
    EXPECT_FALSE(r.suspInv);
    EXPECT_TRUE(r.Automate.rectRegion);
    EXPECT_EQ(r.bestK, 1000.0);
    EXPECT_EQ(r.theRange, 50.0);
    EXPECT_EQ(m.nr, 1);
    EXPECT_FALSE(m.AsymmTS);
    EXPECT_EQ(m.neg, 1); // a ramp range from 0 degrees
    EXPECT_EQ(r.globalBestCCconc, 1.0);
    EXPECT_EQ(r.globalBestAsymm, 0.5);
}

TEST(InterimFile, LineFileKeepsTheFaultRampAndMakesALineSearch) {
    GridSearchState s = StoppedSearch();
    s.Automate.mouseRegion = true;
    s.iXYloop = 4;
    s.nXY = 9;
    ModelState written = ResumeModel();
    written.ramp(1) = 0.5; // a normal fault's ramp, dipping the other way
    written.slipIncr(1) = 2.0;
    const QByteArray text = InterimText(s, written);
    const QList<QByteArray> lines = text.split('\n');
    EXPECT_EQ(lines[0], "TrishearSuspendedInversion1");
    EXPECT_EQ(lines[1], "0.5");
    EXPECT_EQ(lines[2].split('\t').size(), 7);

    ModelState m = ResumeModel();
    const auto f = ParseInterim(text, m);
    ASSERT_TRUE(f.has_value());
    GridSearchState r;
    r.nRamp = 7; // a line file leaves the ramp range as memory holds it
    ApplyInterim(*f, r, m);
    EXPECT_EQ(m.ramp(1), 0.5);
    EXPECT_EQ(m.neg, -1);
    EXPECT_EQ(r.iXYloop_1, 4);
    EXPECT_EQ(r.nXY, 9);
    EXPECT_EQ(r.nRamp, 7);
    EXPECT_TRUE(r.Automate.mouseRegion);
    EXPECT_FALSE(r.Automate.rectRegion);
}

TEST(InterimFile, HeaderIsReadWithoutRegardToCaseAndIntegersAreTruncated) {
    const GridSearchState s = StoppedSearch();
    const ModelState m = ResumeModel();
    QList<QByteArray> lines = InterimText(s, m).split('\n');
    lines[0] = "trishearsuspendedINVERSION2";
    lines[17] = "70.9\t750";
    lines[18] = "2\t-2.9\t0";
    const auto f = ParseInterim(lines.join('\n'), m);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->nModel, 70);
    EXPECT_EQ(f->kMax, -2);
    // Line ends of either kind.
    EXPECT_TRUE(ParseInterim(InterimText(s, m).replace("\n", "\r\n"), m).has_value());
    // Runs of blanks in place of TABs, as a copy out of a document gives them, read the same values.
    QByteArray blanks = InterimText(s, m);
    blanks.replace('\t', "   ");
    const auto spaced = ParseInterim(blanks, m);
    const auto tabbed = ParseInterim(InterimText(s, m), m);
    ASSERT_TRUE(spaced.has_value());
    GridSearchState fromSpaced, fromTabbed;
    ModelState m1 = m, m2 = m;
    ApplyInterim(*spaced, fromSpaced, m1);
    ApplyInterim(*tabbed, fromTabbed, m2);
    EXPECT_EQ(InterimText(fromSpaced, m1), InterimText(fromTabbed, m2));
}

// The file of the stopped rectangle search, made once: a model takes a while to build.
const QByteArray& StoppedFile() {
    static const QByteArray text = InterimText(StoppedSearch(), ResumeModel());
    return text;
}

// A well-formed file with one line replaced: of the stopped rectangle search, or of base.
QByteArray WithLine(int line, const QByteArray& text, const QByteArray& base = StoppedFile()) {
    QList<QByteArray> lines = base.split('\n');
    if (line < 0)
        lines.insert(lines.size() - 1, text); // one line more
    else if (text == "<drop>")
        lines.removeAt(line);
    else
        lines[line] = text;
    return lines.join('\n');
}

// "always search to max displ." goes with the file, so that a search resumed in a program started
// afresh runs its trials as the suspended search did; a file written before the option was kept
// leaves it as the search last set up in the program has it.
TEST(InterimFile, KeepsAlwaysSearchToMaxDisplAndAFileWithoutItLeavesItAsSet) {
    const struct {
        const char* what;
        bool written;             // by the stopped search
        bool withoutOption;       // the displacement line as files were written before the option was kept
        bool inMemory;            // in the search state the file is resumed into
        bool afterABlank = false; // after a blank instead of a TAB, as an editor may leave it
    } cases[] = {
        {"on, resumed where it is off", true, false, false},
        {"off, resumed where it is on", false, false, true},
        {"a file without it, resumed where it is on", false, true, true},
        {"a file without it, resumed where it is off", true, true, false},
        {"on after a blank, resumed where it is off", true, false, false, true},
        {"off after a blank, resumed where it is on", false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridSearchState s = StoppedSearch();
        s.Automate.toMaxDispl = c.written;
        const ModelState written = ResumeModel();
        QByteArray text = InterimText(s, written);
        EXPECT_EQ(text.split('\n')[5], c.written ? "0\t500\t0.5\t1" : "0\t500\t0.5\t0");
        if (c.withoutOption)
            text = WithLine(5, "0\t500\t0.5", text);
        if (c.afterABlank)
            text = WithLine(5, c.written ? "0\t500\t0.5 1" : "0\t500\t0.5 0", text);
        ModelState m = ResumeModel();
        const auto f = ParseInterim(text, m);
        ASSERT_TRUE(f.has_value());
        GridSearchState r;
        r.Automate.toMaxDispl = c.inMemory;
        ApplyInterim(*f, r, m);
        EXPECT_EQ(r.Automate.toMaxDispl, c.withoutOption ? c.inMemory : c.written);
    }
}

// A hand-edited file whose counts each pass but whose trials, 10^23, are more than an Integer holds;
// with countsOfX 1 and 1 there are 10^13.
QByteArray ManyTrials(const QByteArray& countsOfX = "100000\t100000") {
    return "TrishearSuspendedInversion2\n20\t40\t1\t100000\t5\n300\t400\t400\t500\t1\t1\t" + countsOfX +
           "\t1\n1\t2\t1\t100000\t0.25\n0.3\t0.7\t1\t1000\t0.1\n0\t100\t1\n1000000000000\n" +
           QByteArray("0\n").repeated(10) + "0\t5\n1\t0\t0\n-1\n";
}

// The stopped search as a search along a line.
QByteArray LineFile() {
    GridSearchState s = StoppedSearch();
    s.Automate.mouseRegion = true;
    s.iXYloop = 4;
    s.nXY = 9;
    return InterimText(s, ResumeModel());
}

// The stopped search, or base, with a fit found at its loops' trial c and increment 100 of 2: best
// values a search can have found.
GridSearchState Fitted(const LoopCounters& c, GridSearchState s = StoppedSearch()) {
    ModelState m = ResumeModel();
    const SearchLoops loops(s, m);
    const TrialParams p = loops.ParamsOf(c);
    s.globalBestchi2 = 0.5;
    s.globalbestramp = p.ramp;
    s.globalbestXold = p.tipX;
    s.globalbestYold = p.tipY;
    s.globalBestPS = p.PS;
    s.globalBestGamma = p.gamma;
    s.globalbestk = 100;
    s.globalBestDispl = 100 * m.slipIncr(1);
    s.globalBestProp = s.globalBestDispl * p.PS;
    s.globalBestX0 = p.tipX + std::cos(p.ramp) * s.globalBestProp;
    s.globalBestY0 = p.tipY + std::sin(p.ramp) * s.globalBestProp;
    return s;
}

QByteArray FittedFile(const LoopCounters& c = {.iramp = 2, .iXloop = 5, .iYloop = 1, .iPS = 4, .iTSA = 5}) {
    return InterimText(Fitted(c), ResumeModel());
}

TEST(InterimFile, RefusesAFileThatDoesNotFit) {
    const ModelState m = ResumeModel();
    ASSERT_TRUE(ParseInterim(WithLine(17, "70\t750"), m).has_value());
    // Values a search writes: the slip increment of 2 reaches the maximum displacement of 500 at
    // increment 250.
    const struct {
        const char* what;
        QByteArray text;
    } accepted[] = {
        {"suspended before its first trial was scored", WithLine(9, "0")},
        {"best at the last increment of the longest trial", WithLine(9, "250")},
        {"best chi-square 0", WithLine(6, "0", FittedFile())},
        {"a fit at the first trial", FittedFile({})},
        {"a fit at the last trial", FittedFile({.iramp = 3, .iXloop = 5, .iYloop = 2, .iPS = 5, .iTSA = 5})},
        {"a fit of a line file on its line",
         [] {
             GridSearchState s = StoppedSearch();
             s.Automate.mouseRegion = true;
             s.iXYloop = 4;
             s.nXY = 9;
             return InterimText(Fitted({.iXYloop = 9, .iPS = 2}, s), ResumeModel());
         }()},
        {"10^13 trials", ManyTrials("1\t1")},
        {"a line file", LineFile()},
        // The slip increment 2, not 0: read as the value it is wholly.
        {"white space other than blanks around a value", WithLine(19, "\v2\f")},
        // As an editor may save it.
        {"a UTF-8 byte-order mark before the header", "\xEF\xBB\xBF" + StoppedFile()},
        {"one empty line at its end", StoppedFile() + "\n"},
        {"CRLF line ends and one empty line at its end",
         QByteArray(StoppedFile()).replace("\n", "\r\n") + "\r\n"},
        {"a byte-order mark, CRLF line ends and one empty line",
         "\xEF\xBB\xBF" + QByteArray(StoppedFile()).replace("\n", "\r\n") + "\r\n"},
        {"no line end after its last line", StoppedFile().chopped(1)},
        {"\"always search to max displ.\" on", WithLine(5, "0\t500\t0.5\t1")},
        {"\"always search to max displ.\" off", WithLine(5, "0\t500\t0.5\t0")},
        {"no \"always search to max displ.\", as files were written before it was kept",
         WithLine(5, "0\t500\t0.5")},
    };
    for (const auto& c : accepted)
        EXPECT_TRUE(ParseInterim(c.text, m).has_value()) << c.what;
    // Why each is refused, naming the line as an editor numbers it (WithLine counts from 0).
    const QString lines21 = kInterimLineCountRefusal.arg(20).arg(21);
    const auto values = [](int line, const char* count, int holds) {
        return kInterimValueCountRefusal.arg(line).arg(QLatin1String(count)).arg(holds);
    };
    const auto empty = [](int line, int value) { return kInterimEmptyValueRefusal.arg(line).arg(value); };
    const auto notANumber = [](int line, int value) {
        return kInterimNotANumberRefusal.arg(line).arg(value);
    };
    const QString option = kInterimOptionRefusal, best = kInterimBestRefusal;
    const struct {
        const char* what;
        QByteArray text;
        QString reason = {}; // none for a file that is no interim file, its first line no header
    } cases[] = {
        {"blank before the header", WithLine(0, " TrishearSuspendedInversion2")},
        {"other header", WithLine(0, "ZorAredo.dat_4.0")},
        {"a line missing", WithLine(12, "<drop>"), kInterimLineCountRefusal.arg(20).arg(19)},
        {"a line more", WithLine(-1, "0"), lines21},
        {"a field missing", WithLine(3, "1\t2\t5\t5"), values(4, "5", 4)},
        {"a field more", WithLine(5, "0\t500\t0.5\t1\t1"), option},
        {"a field more after \"always search to max displ.\" 0", WithLine(5, "0\t500\t0.5\t0\t0"), option},
        {"\"always search to max displ.\" 2", WithLine(5, "0\t500\t0.5\t2"), option},
        {"\"always search to max displ.\" 1.7", WithLine(5, "0\t500\t0.5\t1.7"), option},
        {"\"always search to max displ.\" 0.4", WithLine(5, "0\t500\t0.5\t0.4"), option},
        {"\"always search to max displ.\" -1", WithLine(5, "0\t500\t0.5\t-1"), option},
        {"\"always search to max displ.\" not a number", WithLine(5, "0\t500\t0.5\tnan"), option},
        // Text that the lenient parse of the file's numbers reads as 0 or 1 from its start.
        {"\"always search to max displ.\" abc", WithLine(5, "0\t500\t0.5\tabc"), option},
        {"\"always search to max displ.\" yes", WithLine(5, "0\t500\t0.5\tyes"), option},
        {"\"always search to max displ.\" on", WithLine(5, "0\t500\t0.5\ton"), option},
        {"\"always search to max displ.\" 0x1", WithLine(5, "0\t500\t0.5\t0x1"), option},
        {"\"always search to max displ.\" 1x", WithLine(5, "0\t500\t0.5\t1x"), option},
        // After a blank, which parts the step from what follows it as a TAB does.
        {"\"always search to max displ.\" abc after a blank", WithLine(5, "0\t500\t0.5 abc"), option},
        {"\"always search to max displ.\" 2 after a blank", WithLine(5, "0\t500\t0.5 2"), option},
        {"a displacement step missing", WithLine(5, "0\t500"), values(6, "3 or 4", 2)},
        {"no ramp angle", WithLine(1, "0\t40\t1\t0\t1"), kInterimLoopRefusal.arg(2)},
        {"no tip y", WithLine(2, "459.9\t470\t475\t480\t1\t1\t5\t0\t2.5"), kInterimLoopRefusal.arg(3)},
        {"no P/S value", WithLine(3, "1\t2\t1\t0\t0.25"), kInterimLoopRefusal.arg(4)},
        {"ramp counter past its end", WithLine(1, "0\t40\t5\t3\t10"), kInterimLoopRefusal.arg(2)},
        {"tip x counter 0", WithLine(2, "459.9\t470\t475\t480\t0\t1\t5\t2\t2.5"), kInterimLoopRefusal.arg(3)},
        {"angle counter past its end", WithLine(4, "0.3\t0.7\t7\t5\t0.08"), kInterimLoopRefusal.arg(5)},
        {"more models than the total", WithLine(17, "751\t750"), kInterimModelCountRefusal},
        {"no models", WithLine(17, "0\t0"), kInterimModelCountRefusal},
        {"no key bed", WithLine(18, "0\t250\t0"), kInterimKeyBedRefusal},
        {"key bed not digitized", WithLine(18, "4\t250\t0"), kInterimKeyBedRefusal},
        {"slip increment 0", WithLine(19, "0"), kInterimSlipRefusal},
        {"negative first fitted increment", WithLine(18, "2\t250\t-3"), kInterimFirstIncrementRefusal},
        {"maximum displacement not a number", WithLine(5, "0\tnan\t0.5"), notANumber(6, 2)},
        {"infinite maximum displacement", WithLine(5, "0\tinf\t0.5"), notANumber(6, 2)},
        {"a displacement step not wholly a number", WithLine(5, "0\t500\t0.5x"), notANumber(6, 3)},
        {"a maximum displacement not wholly a number", WithLine(5, "0\t500abc\t0.5\t1"), notANumber(6, 2)},
        {"more trishear angles than a table holds", WithLine(4, "0.3\t0.7\t1\t1000000000\t0.08"),
         kInterimAngleCountRefusal.arg(kMaxTrishearAngles)},
        {"best chi-square past a Double", WithLine(6, "1e999"), notANumber(7, 1)},
        {"best tip written as INF", WithLine(7, "INF"), notANumber(8, 1)},
        {"best tip written as -inf", WithLine(8, "-inf"), notANumber(9, 1)},
        {"ramp step written as NAN", WithLine(1, "0\t40\t1\t3\tNAN"), notANumber(2, 5)},
        {"infinite P/S minimum", WithLine(3, "-1e400\t2\t1\t5\t0.25"), notANumber(4, 1)},
        {"more trials than an Integer holds", ManyTrials(), kInterimTrialCountRefusal},
        {"more trials along a line than an Integer holds",
         WithLine(2, "459.9\t470\t475\t480\t4\t4000000000000000000\t2.5", LineFile()),
         kInterimTrialCountRefusal},
        {"negative best chi-square", WithLine(6, "-1"), best},
        {"best increment past the longest trial", WithLine(9, "251"), best},
        {"best increment far past the longest trial", WithLine(9, "1000000000000000"), best},
        {"negative best increment", WithLine(9, "-1"), best},
        // A fit whose best values lie outside the ranges the file states, or are not those its best
        // increment gives; the model the final pass installed from them lost its beds.
        {"best P/S 1e300, its range 1 to 2", WithLine(12, "1e300", FittedFile()), best},
        {"best P/S past its last value", WithLine(12, "2.125", FittedFile()), best},
        {"best ramp 1e300", WithLine(14, "1e300", FittedFile()), best},
        {"best trishear angle 0", WithLine(13, "0", FittedFile()), best},
        {"best tip x past the region", WithLine(15, "1e300", FittedFile()), best},
        {"best tip y above the region", WithLine(16, "474", FittedFile()), best},
        {"best restored tip far from its tip", WithLine(7, "1e300", FittedFile()), best},
        {"best displacement not that of its increment", WithLine(11, "150", FittedFile()), best},
        {"best propagation not that of its increment", WithLine(10, "1e300", FittedFile()), best},
        {"a fit at increment 0", WithLine(9, "0", FittedFile()), best},
        {"a line file's best ramp off its line",
         [] {
             GridSearchState s = StoppedSearch();
             s.Automate.mouseRegion = true;
             s.iXYloop = 4;
             s.nXY = 9;
             s = Fitted({.iXYloop = 9, .iPS = 2}, s);
             s.globalbestramp = -0.5;
             return InterimText(s, ResumeModel());
         }(),
         best},
        // Values that read as no value: an empty line, and a field between two TABs.
        {"an empty line for the best P/S", WithLine(12, ""), kInterimOneValueRefusal.arg(13)},
        {"a value missing between two TABs", WithLine(3, "1\t\t5\t5\t0.25"), empty(4, 2)},
        // A TAB ends a value wherever it stands: values are not passed over to make up the count.
        {"the displacement step erased between two TABs", WithLine(5, "0\t500\t\t1"), empty(6, 3)},
        {"TABs doubled and at the ends of a line", WithLine(3, "\t1\t2\t\t5\t5\t0.25\t"), empty(4, 1)},
        {"a TAB at the end of a line", WithLine(3, "1\t2\t5\t5\t0.25\t"), empty(4, 6)},
        {"a TAB at the start of a line", WithLine(17, "\t70\t750"), empty(18, 1)},
        // Every line read whole: no number is taken from the start of a value, and none is dropped.
        {"a ramp step followed by letters", WithLine(1, "0\t40\t2\t3\t0.5abc"), notANumber(2, 5)},
        {"a P/S step followed by letters", WithLine(3, "1\t2\t5\t5\t0.25abc"), notANumber(4, 5)},
        {"a line file's ramp followed by letters", WithLine(1, "0.5abc", LineFile()), notANumber(2, 1)},
        {"a ramp step and a number after a blank", WithLine(1, "0\t40\t2\t3\t0.1 7"), values(2, "5", 6)},
        {"a P/S step and a number after a blank", WithLine(3, "1\t2\t5\t5\t0.1 7"), values(4, "5", 6)},
        {"a best chi-square and a number after a blank", WithLine(6, "1000000000000 7"),
         kInterimOneValueRefusal.arg(7)},
        {"a model count past an Integer", WithLine(17, "1e30\t750"), notANumber(18, 1)},
        {"empty", QByteArray()},
        // What an editor may add beyond a byte-order mark and one empty line at the end.
        {"two empty lines at its end", StoppedFile() + "\n\n", lines21},
        {"two empty lines at its end after CRLF line ends",
         QByteArray(StoppedFile()).replace("\n", "\r\n") + "\r\n\r\n", lines21},
        {"a blank line at its end", StoppedFile() + " \n", lines21},
        {"an empty line before the header", "\n" + StoppedFile()},
        {"a byte-order mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF" + StoppedFile()},
        {"a UTF-16 byte-order mark", "\xFF\xFE" + StoppedFile()},
        {"a byte-order mark after a blank", " \xEF\xBB\xBF" + StoppedFile()},
        {"an empty line between two lines", WithLine(5, "0\t500\t0.5\n"), lines21},
        {"only a byte-order mark", "\xEF\xBB\xBF"},
    };
    for (const auto& c : cases) {
        QString reason;
        EXPECT_FALSE(ParseInterim(c.text, m, &reason).has_value()) << c.what;
        EXPECT_EQ(reason.toStdString(), c.reason.toStdString()) << c.what;
    }
}

// A file with everything an editor may add that the reader takes, at its most (a byte-order mark, a
// carriage return before each line end, the empty lines after the last line), and `more` empty lines
// beyond.
QByteArray AsAnEditorKeepsIt(const QByteArray& text, int more = 0) {
    return kUtf8ByteOrderMark + QByteArray(text).replace("\n", "\r\n") +
           QByteArray("\r\n").repeated(static_cast<int>(kInterimEmptyLinesAfter) + more);
}

// The reader takes every file the program writes as an editor may keep it, and no more: the longest,
// every number written at its longest, with all that an editor may add, is exactly the bound of what
// is read.
TEST(InterimFile, SizeBoundIsTheLongestFileTheProgramWritesAsAnEditorKeepsIt) {
    const ModelState m = ResumeModel();
    EXPECT_EQ(StoppedFile().count('\n'), kInterimLines);
    EXPECT_TRUE(ParseInterim(AsAnEditorKeepsIt(StoppedFile()), m).has_value());
    EXPECT_FALSE(ParseInterim(AsAnEditorKeepsIt(StoppedFile(), 1), m).has_value());

    const double longest = -7.9820936816683451e-309; // 308 zeros after the point, then 16 digits
    const Integer longestInteger = std::numeric_limits<Integer>::min();
    ASSERT_EQ(Str(longest).size() + 1, kLongestNumberBytes);
    ASSERT_EQ(QByteArray::number(static_cast<qlonglong>(longestInteger)).size(), kLongestIntegerText);
    GridSearchState s;
    for (auto v : kWrittenDoubles)
        s.*v = longest;
    for (auto v :
         {&GridSearchState::iramp, &GridSearchState::nRamp, &GridSearchState::iXloop,
          &GridSearchState::iYloop, &GridSearchState::nX, &GridSearchState::nY, &GridSearchState::iXYloop,
          &GridSearchState::nXY, &GridSearchState::iPS, &GridSearchState::nPS, &GridSearchState::iTSA,
          &GridSearchState::nTSA, &GridSearchState::nModel, &GridSearchState::totalModels,
          &GridSearchState::kb, &GridSearchState::kMax, &GridSearchState::kmin})
        s.*v = longestInteger;
    const QByteArray rectangle = InterimText(s, InterimModel(longest, longest));
    s.Automate.mouseRegion = true;
    EXPECT_LT(InterimText(s, InterimModel(longest, longest)).size(), rectangle.size()); // a line file
    EXPECT_EQ(AsAnEditorKeepsIt(rectangle).size(), kInterimFileBytes);
}

TEST(InterimFile, ResumeCommandRefusesAWrongFileAndKeepsTheSearch) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WithLine(19, "0"));
    }
    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    platform.openFiles.push_back(path);
    GridSearchState s = StoppedSearch();
    const GridSearchState before = s;
    ModelState m = ResumeModel();
    EXPECT_FALSE(PrepareResume(s, m));
    // Refused by its name and the line at fault.
    EXPECT_EQ(platform.messages,
              QStringList{QStringLiteral("The file \"%1\" could not be read: its line 20 must "
                                         "hold a slip increment other than 0.")
                              .arg(QDir::toNativeSeparators(path))});
    EXPECT_EQ(s.nModel, before.nModel);
    EXPECT_EQ(s.iramp_1, before.iramp_1);
    EXPECT_EQ(Bits(s.globalBestchi2), Bits(before.globalBestchi2));
    EXPECT_FALSE(s.resumeInversion);
    // The file is checked before the beds are touched: the model beds are as they were.
    const ModelState untouched = ResumeModel();
    EXPECT_EQ(m.nbeds, untouched.nbeds);
    EXPECT_EQ(m.beds(2, 10), untouched.beds(2, 10));
    EXPECT_EQ(m.xyf(2), untouched.xyf(2));

    // Cancelled, a file that cannot be opened, or one that is no interim file: the model is
    // unchanged too.
    const QString modelPath = dir.filePath(QStringLiteral("model.txt"));
    {
        QFile f(modelPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WithLine(0, "ZorAredo.dat_4.0"));
    }
    platform.messages.clear();
    platform.openFiles.push_back(QString());
    platform.openFiles.push_back(dir.filePath(QStringLiteral("missing.txt")));
    platform.openFiles.push_back(modelPath);
    EXPECT_FALSE(PrepareResume(s, m));
    EXPECT_FALSE(PrepareResume(s, m));
    EXPECT_FALSE(PrepareResume(s, m));
    EXPECT_EQ(platform.messages,
              (QStringList{FileNotReadMessage(dir.filePath(QStringLiteral("missing.txt")),
                                              QStringLiteral("there is no such file or folder")),
                           kNotCorrectFormat}));
    EXPECT_EQ(m.nbeds, untouched.nbeds);
    EXPECT_EQ(m.beds(2, 10), untouched.beds(2, 10));

    // A file refused for its line 6 says so, by its name.
    const QString optionPath = dir.filePath(QStringLiteral("option 1.7.txt"));
    {
        QFile f(optionPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WithLine(5, "0\t500\t0.5\t1.7"));
    }
    platform.messages.clear();
    platform.openFiles.push_back(optionPath);
    EXPECT_FALSE(PrepareResume(s, m));
    EXPECT_EQ(platform.messages,
              QStringList{QStringLiteral("The file \"%1\" could not be read: its line 6 may hold only 0 or 1 "
                                         "after the minimum, maximum and step of the displacement (\"always "
                                         "search to max displ.\" off or on).")
                              .arg(QDir::toNativeSeparators(optionPath))});
    EXPECT_FALSE(s.resumeInversion);
    EXPECT_EQ(s.nModel, before.nModel);
    EXPECT_EQ(m.nbeds, untouched.nbeds);
    EXPECT_EQ(m.beds(2, 10), untouched.beds(2, 10));

    // No ad hoc beds: only the message.
    ScriptedPlatform none;
    ScopedPlatform scopedNone(none);
    ModelState empty;
    EXPECT_FALSE(PrepareResume(s, empty));
    EXPECT_EQ(none.messages, QStringList{kNoDeformedBeds});
    EXPECT_EQ(empty.nbeds, 0);
}

// A file whose trials would take more increments than a trial may is refused with its own message
// before anything changes; one at the bound resumes.
TEST(InterimFile, ResumeRefusesTrialsLongerThanTheBound) {
    QTemporaryDir dir;
    const auto file = [&](const char* name, int line, const QByteArray& text, int line2,
                          const QByteArray& text2) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QList<QByteArray> lines = WithLine(line, text).split('\n');
        lines[line2] = text2;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join('\n'));
        return path;
    };
    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    platform.openFiles = {file("tiny increment.txt", 5, "0\t1e300\t0.5", 19, "1e-300"),
                          file("long trials.txt", 5, "0\t150\t0.5", 19, "-1e-5"),
                          file("at the bound.txt", 5, "0\t500000\t0.5", 19, "-0.5")};
    const ModelState untouched = ResumeModel();
    for (int i = 0; i < 2; ++i) {
        GridSearchState s = StoppedSearch();
        ModelState m = ResumeModel();
        EXPECT_FALSE(PrepareResume(s, m));
        EXPECT_FALSE(s.resumeInversion);
        EXPECT_EQ(s.nModel, StoppedSearch().nModel);
        EXPECT_EQ(m.nbeds, untouched.nbeds);
        EXPECT_EQ(m.nr, untouched.nr);
        EXPECT_EQ(m.slipIncr(1), untouched.slipIncr(1));
    }
    EXPECT_EQ(platform.messages, (QStringList{kInterimTrialTooLong, kInterimTrialTooLong}));
    GridSearchState s;
    ModelState m = ResumeModel();
    EXPECT_TRUE(PrepareResume(s, m));
    EXPECT_EQ(s.DisplMax / -m.slipIncr(1), kMaxRunIncrements);
}

TEST(InterimFile, WriterAsksForTheFileAndWritesNothingWhenCancelled) {
    QTemporaryDir dir;
    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    const GridSearchState s = StoppedSearch();
    const ModelState m = ResumeModel();
    s.WriteInterim(m); // cancelled
    EXPECT_EQ(platform.lastDefaultName, QStringLiteral("suspended inversion.txt"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    platform.saveFiles.push_back(path);
    EXPECT_TRUE(s.WriteInterim(m));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), InterimText(s, m));
    EXPECT_TRUE(platform.messages.isEmpty());
}

// A place where the file cannot be written loses nothing: the user is told why and asked again,
// until the file is written or the dialog is cancelled.
TEST(InterimFile, WriterAsksAgainAfterAPlaceWhereTheFileCannotBeWritten) {
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString nowhere = dir.filePath(QStringLiteral("plain.txt/suspended inversion.txt"));
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    const GridSearchState s = StoppedSearch();
    const ModelState m = ResumeModel();
    ScriptedPlatform platform;
    ScopedPlatform scoped(platform);
    platform.saveFiles = {nowhere, nowhere, kept};
    EXPECT_TRUE(s.WriteInterim(m));
    ASSERT_EQ(platform.messages.size(), 2);
    EXPECT_TRUE(platform.messages[0].contains(QStringLiteral("could not be written")))
        << platform.messages[0].toStdString();
    EXPECT_TRUE(platform.saveFiles.empty());
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), InterimText(s, m));

    // Declined after a failure: nothing more is asked or written.
    platform.messages.clear();
    platform.saveFiles = {nowhere};
    EXPECT_FALSE(s.WriteInterim(m));
    EXPECT_EQ(platform.messages.size(), 1);
}

} // namespace
} // namespace ostrel
