#include "gridsearch/InterimFile.h"

#include "gridsearch/GridSearchSetup.h"
#include "gridsearch/SearchLoops.h"
#include "io/FileTypes.h"
#include "io/LineSplit.h"
#include "io/SaveFile.h"
#include "model/BedBound.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace ostrel {

namespace {

// The default number text, except that a negative zero keeps its sign: a ramp of 0 degrees is held
// as -0.0, and the kinematics tell it from +0.0.
QByteArray Num(double v) {
    if (v == 0.0 && std::signbit(v))
        return "-0";
    return QByteArray::fromStdString(StrStd(v));
}

QByteArray Num(Integer v) {
    return QByteArray::number(static_cast<qlonglong>(v));
}

class LineWriter {
public:
    void Header(const QString& header) {
        text_.append(header.toLatin1());
        text_.append('\n');
    }
    template <class... T> void Line(T... values) {
        bool first = true;
        (Field(values, first), ...);
        text_.append('\n');
    }
    QByteArray Take() { return std::move(text_); }

private:
    template <class T> void Field(T value, bool& first) {
        if (!first)
            text_.append('\t');
        first = false;
        text_.append(Num(value));
    }
    QByteArray text_;
};

// Refuses the file, saying why.
[[noreturn]] void Refuse(const QString& reason) {
    throw NotCorrectFormat{reason};
}

// The values of a line, cut at each TAB, as the program writes them, and at runs of blanks, where a
// copy out of a document turned each TAB into blanks or an editor typed one. A TAB always ends a
// value, so two TABs together, or one at either end of the line, leave an empty value in its place:
// passed over, the values after it would each be read as the one before, as a step erased from
// "0<TAB>150<TAB>0.5<TAB>1" would leave the option to be read as the step. Blanks beside a TAB, or
// at either end of the line, are no value.
QStringList LineFields(const QString& line) {
    const QStringList pieces = line.split(QLatin1Char('\t'));
    QStringList fields;
    for (const QString& piece : pieces) {
        const QStringList words = piece.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() && pieces.size() > 1)
            fields << QString();
        fields << words;
    }
    return fields;
}

// One value, wholly a number and finite; an Integer's truncated toward zero and within its range, as
// every Integer of the program's files. False for anything else. The value is the one WholeNumber
// reads: white space other than blanks around it (a vertical tab, a no-break space), which it passes
// over, would make a lenient parse of the same text read 0.
bool ReadNumber(const QString& field, double& target) {
    const std::optional<double> whole = WholeNumber(field);
    if (!whole || !std::isfinite(*whole))
        return false;
    target = *whole;
    return true;
}

bool ReadNumber(const QString& field, Integer& target) {
    double whole = 0.0;
    if (!ReadNumber(field, whole))
        return false;
    const std::optional<Integer> truncated = TruncatedInteger(whole);
    if (!truncated)
        return false;
    target = *truncated;
    return true;
}

// "always search to max displ.", 0 or 1, after the displacement's step; a file written before the
// option was kept lacks it. Not the number at the start of the text: "on" or "abc" would be 0.
bool ReadNumber(const QString& field, std::optional<bool>& option) {
    const std::optional<double> whole = WholeNumber(field);
    if (!whole || (*whole != 0.0 && *whole != 1.0))
        return false;
    option = *whole == 1.0;
    return true;
}

// A value a line may end without: the option of the displacement line.
template <class T> constexpr bool kOptionalValue = std::is_same_v<T, std::optional<bool>>;

template <class T> void ReadValue(const QStringList& fields, int line, qsizetype k, T& target) {
    if (k >= fields.size())
        return; // an optional value the line ends without
    if (!ReadNumber(fields[k], target))
        Refuse(kOptionalValue<T> ? kInterimOptionRefusal : kInterimNotANumberRefusal.arg(line).arg(k + 1));
}

// Line `line` of the file (the header's is 1) read whole into its targets: exactly one value for
// each (the optional last one aside), each wholly a number. Anything else refuses the file, naming
// the line and what is wrong with it.
template <class... T> void ReadLine(const QList<QByteArray>& lines, int line, T&... targets) {
    const QStringList fields = LineFields(QString::fromLatin1(lines[line - 1]));
    for (qsizetype k = 0; k < fields.size(); ++k)
        if (fields[k].isEmpty())
            Refuse(kInterimEmptyValueRefusal.arg(line).arg(k + 1));
    constexpr qsizetype most = sizeof...(T);
    constexpr qsizetype least = most - (qsizetype{kOptionalValue<T>} + ...);
    // After the values it must hold, a line may hold its optional one alone.
    if (least < most && fields.size() > most)
        Refuse(kInterimOptionRefusal);
    if (most == 1 && fields.size() != 1)
        Refuse(kInterimOneValueRefusal.arg(line));
    if (fields.size() < least || fields.size() > most) {
        const QString count =
            least == most ? QString::number(most) : QStringLiteral("%1 or %2").arg(least).arg(most);
        Refuse(kInterimValueCountRefusal.arg(line).arg(count).arg(fields.size()));
    }
    qsizetype k = 0;
    (ReadValue(fields, line, k++, targets), ...);
}

bool CounterFits(Integer counter, Integer count) {
    return counter >= 1 && counter <= count + 1;
}

// The sums of a trial's increments drift from the products of their count by round-off alone.
constexpr double kSumSlack = 1e-6;

bool Within(double v, double a, double b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

bool Near(double v, double product) {
    return std::abs(v - product) <= kSumSlack * std::abs(product);
}

// The ranges, counts and start values of a file in the search state, marked as resumed, as the resume
// puts them there.
void ApplyInterimSearch(const InterimContents& f, GridSearchState& s);

// Whether the best model of a file is one the search its resume runs can have found. Until a fit is
// found it holds start values; a fit holds the ramp, present-day tip, P/S and trishear angle of a
// trial its loops try (between those of their first and their last trial), an increment from the
// first that is fitted, and the displacement, propagation and restored tip that increment gives. The
// loops are those of the resumed search, which depend on the file alone: a line search follows the
// file's ramp.
bool BestIsOfItsSearch(const InterimContents& f) {
    if (!(f.globalBestchi2 < kNoFit))
        return true;
    // Only the values the loops read: a search state holds no model and no table until a search
    // sizes them.
    GridSearchState search;
    ApplyInterimSearch(f, search);
    const SearchLoops loops(search, f.ramp1);
    LoopCounters last;
    last.iramp = std::max<Integer>(f.nRamp, 1);
    last.iXloop = std::max<Integer>(f.nX, 1);
    last.iYloop = std::max<Integer>(f.nY, 1);
    last.iXYloop = std::max<Integer>(f.nXY, 1);
    last.iPS = f.nPS;
    last.iTSA = f.nTSA;
    const TrialParams a = loops.ParamsOf({});
    const TrialParams b = loops.ParamsOf(last);
    const bool tried = Within(f.globalbestramp, a.ramp, b.ramp) && Within(f.globalbestXold, a.tipX, b.tipX) &&
                       Within(f.globalbestYold, a.tipY, b.tipY) && Within(f.globalBestPS, a.PS, b.PS) &&
                       Within(f.globalBestGamma, a.gamma, b.gamma);
    const double k = f.globalbestk;
    const double displ = k * f.slipIncr1;
    const double prop = displ * f.globalBestPS;
    // The tip moves back along the ramp by the propagation.
    const double reach = std::abs(prop) * (1.0 + kSumSlack);
    const bool restored = k >= std::max<double>(1.0, static_cast<double>(f.kmin)) &&
                          Near(f.globalBestDispl, displ) && Near(f.globalBestProp, prop) &&
                          std::abs(f.globalBestX0 - f.globalbestXold) <= reach &&
                          std::abs(f.globalBestY0 - f.globalbestYold) <= reach;
    return tried && restored;
}

} // namespace

bool LeavesTrialsToResume(const GridSearchState& s) {
    if (s.nModel >= s.totalModels)
        return false;
    LoopCounters stoppedAt;
    stoppedAt.iramp = s.iramp;
    stoppedAt.iXloop = s.iXloop;
    stoppedAt.iYloop = s.iYloop;
    stoppedAt.iXYloop = s.iXYloop;
    stoppedAt.iPS = s.iPS;
    stoppedAt.iTSA = s.iTSA;
    // Only the counts and the kind of search matter here, not the ramp a line follows.
    const SearchLoops loops(s, 0.0);
    return loops.IndexFrom(stoppedAt) < loops.End();
}

QByteArray InterimText(const GridSearchState& s, const InterimModel& model) {
    const bool lineFile = s.Automate.mouseRegion && !s.Automate.rectRegion;
    LineWriter w;
    w.Header(lineFile ? kInterimLineHeader : kInterimRectangleHeader);
    if (lineFile) {
        w.Line(model.ramp1);
        w.Line(s.XminGS, s.XmaxGS, s.YminGS, s.YmaxGS, s.iXYloop, s.nXY, s.XYstep);
    } else {
        w.Line(s.rampMin, s.rampMax, s.iramp, s.nRamp, s.rampStep);
        w.Line(s.XminGS, s.XmaxGS, s.YminGS, s.YmaxGS, s.iXloop, s.iYloop, s.nX, s.nY, s.XYstep);
    }
    w.Line(s.PSmin, s.PSmax, s.iPS, s.nPS, s.PSstep);
    w.Line(s.TSAmin, s.TSAmax, s.iTSA, s.nTSA, s.TSAstep);
    w.Line(s.DisplMin, s.DisplMax, s.DisplStep, Integer{s.Automate.toMaxDispl ? 1 : 0});
    for (double v : {s.globalBestchi2, s.globalBestX0, s.globalBestY0, s.globalbestk, s.globalBestProp,
                     s.globalBestDispl, s.globalBestPS, s.globalBestGamma, s.globalbestramp, s.globalbestXold,
                     s.globalbestYold})
        w.Line(v);
    w.Line(s.nModel, s.totalModels);
    w.Line(s.kb, s.kMax, s.kmin);
    w.Line(model.slipIncr1);
    return w.Take();
}

bool WriteInterimFile(const QString& path, const GridSearchState& search, const InterimModel& model,
                      QString* reason) {
    return SaveTextFile(path, InterimText(search, model), reason);
}

bool GridSearchState::WriteInterim(const InterimModel& model) const {
    // The file is all that keeps a suspended search: after a place where it cannot be written (a
    // full disk, a read-only folder) the user is asked for another, until it is written or declined.
    for (;;) {
        const QString path = Platform().GetSaveFile(DialogTypes({&FileTypes1.Text()}), kInterimDefaultName);
        if (path.isEmpty())
            return false;
        QString reason;
        if (WriteInterimFile(path, *this, model, &reason))
            return true;
        Platform().MsgBox(FileNotWrittenMessage(path, reason));
    }
}

namespace {

// The values of lines 2 to 20 of a file that has the header and its kInterimLines lines.
InterimContents ReadValues(const QList<QByteArray>& lines, bool lineFile) {
    InterimContents f;
    f.lineFile = lineFile;
    if (f.lineFile) {
        ReadLine(lines, 2, f.ramp1);
        ReadLine(lines, 3, f.XminGS, f.XmaxGS, f.YminGS, f.YmaxGS, f.iXYloop, f.nXY, f.XYstep);
    } else {
        ReadLine(lines, 2, f.rampMin, f.rampMax, f.iramp, f.nRamp, f.rampStep);
        ReadLine(lines, 3, f.XminGS, f.XmaxGS, f.YminGS, f.YmaxGS, f.iXloop, f.iYloop, f.nX, f.nY, f.XYstep);
    }
    ReadLine(lines, 4, f.PSmin, f.PSmax, f.iPS, f.nPS, f.PSstep);
    ReadLine(lines, 5, f.TSAmin, f.TSAmax, f.iTSA, f.nTSA, f.TSAstep);
    ReadLine(lines, 6, f.DisplMin, f.DisplMax, f.DisplStep, f.toMaxDispl);
    int line = 7;
    for (double* v : {&f.globalBestchi2, &f.globalBestX0, &f.globalBestY0, &f.globalbestk, &f.globalBestProp,
                      &f.globalBestDispl, &f.globalBestPS, &f.globalBestGamma, &f.globalbestramp,
                      &f.globalbestXold, &f.globalbestYold})
        ReadLine(lines, line++, *v);
    ReadLine(lines, 18, f.nModel, f.totalModels);
    ReadLine(lines, 19, f.kb, f.kMax, f.kmin);
    ReadLine(lines, 20, f.slipIncr1);
    return f;
}

// Refuses values no search can have written, or that the model cannot resume on, naming the line
// that holds them. The best model comes last: its test runs the loops the counts give.
void CheckValues(const InterimContents& f, const ModelState& model) {
    if (f.lineFile) {
        if (!(f.nXY >= 1 && CounterFits(f.iXYloop, f.nXY)))
            Refuse(kInterimLoopRefusal.arg(3));
    } else {
        if (!(f.nRamp >= 1 && CounterFits(f.iramp, f.nRamp)))
            Refuse(kInterimLoopRefusal.arg(2));
        if (!(f.nX >= 1 && f.nY >= 1 && CounterFits(f.iXloop, f.nX) && CounterFits(f.iYloop, f.nY)))
            Refuse(kInterimLoopRefusal.arg(3));
    }
    if (!(f.nPS >= 1 && CounterFits(f.iPS, f.nPS)))
        Refuse(kInterimLoopRefusal.arg(4));
    if (!(f.nTSA >= 1 && CounterFits(f.iTSA, f.nTSA)))
        Refuse(kInterimLoopRefusal.arg(5));
    if (f.nTSA > kMaxTrishearAngles)
        Refuse(kInterimAngleCountRefusal.arg(kMaxTrishearAngles));
    // The loops must be able to count their trials, as the search that wrote the file did.
    const Integer trials =
        f.lineFile ? ModelCount({f.nXY, f.nPS, f.nTSA}) : ModelCount({f.nRamp, f.nX, f.nY, f.nPS, f.nTSA});
    if (trials == 0)
        Refuse(kInterimTrialCountRefusal);
    if (!(f.totalModels >= 1 && f.nModel >= 0 && f.nModel <= f.totalModels))
        Refuse(kInterimModelCountRefusal);
    if (!(model.dbeds && f.kb >= 1 && f.kb <= model.nDbeds && f.kb <= model.dBed.ub() &&
          model.dBed(f.kb).nVert >= 1))
        Refuse(kInterimKeyBedRefusal);
    // Increments are counted from 1 up to the maximum displacement.
    if (f.kmin < 0)
        Refuse(kInterimFirstIncrementRefusal);
    if (f.slipIncr1 == 0.0)
        Refuse(kInterimSlipRefusal);
    // A chi-square is a sum of squares (the start value 1.0e12 until a trial scores), and no trial
    // reaches an increment past the longest trial's: the final pass would never reach it.
    const bool best = f.globalBestchi2 >= 0.0 && f.globalbestk >= 0.0 &&
                      f.globalbestk <= LongestTrialIncrements(f.DisplMax, f.slipIncr1);
    if (!best || !BestIsOfItsSearch(f))
        Refuse(kInterimBestRefusal);
}

} // namespace

std::optional<InterimContents> ParseInterim(const QByteArray& text, const ModelState& model,
                                            QString* reason) {
    // What an editor may have added (kInterimEditorBytes counts it): a byte-order mark before the
    // header, a carriage return before each line end, and empty lines after the last line.
    const QByteArray bom(kUtf8ByteOrderMark);
    QList<QByteArray> lines = (text.startsWith(bom) ? text.mid(bom.size()) : text).split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // The end of the last line, then the empty lines.
    for (qint64 end = 0; end < 1 + kInterimEmptyLinesAfter && !lines.isEmpty() && lines.back().isEmpty();
         ++end)
        lines.removeLast();

    // A file without the header is no interim file, and nothing more is said of it.
    const QString header = lines.isEmpty() ? QString() : QString::fromLatin1(lines[0]);
    const bool lineFile = header.compare(kInterimLineHeader, Qt::CaseInsensitive) == 0;
    if (!lineFile && header.compare(kInterimRectangleHeader, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    try {
        if (lines.size() != kInterimLines)
            Refuse(kInterimLineCountRefusal.arg(kInterimLines).arg(lines.size()));
        const InterimContents f = ReadValues(lines, lineFile);
        CheckValues(f, model);
        return f;
    } catch (const NotCorrectFormat& refused) {
        if (reason)
            *reason = refused.reason;
        return std::nullopt;
    }
}

namespace {

void ApplyInterimSearch(const InterimContents& f, GridSearchState& s) {
    if (f.lineFile) {
        s.iXYloop_1 = f.iXYloop;
        s.nXY = f.nXY;
        s.Automate.mouseRegion = true;
        s.Automate.rectRegion = false;
    } else {
        s.rampMin = f.rampMin;
        s.rampMax = f.rampMax;
        s.iramp_1 = f.iramp;
        s.nRamp = f.nRamp;
        s.rampStep = f.rampStep;
        s.iXloop_1 = f.iXloop;
        s.iYloop_1 = f.iYloop;
        s.nX = f.nX;
        s.nY = f.nY;
        s.Automate.rectRegion = true;
    }
    s.XminGS = f.XminGS;
    s.XmaxGS = f.XmaxGS;
    s.YminGS = f.YminGS;
    s.YmaxGS = f.YmaxGS;
    s.XYstep = f.XYstep;
    s.PSmin = f.PSmin;
    s.PSmax = f.PSmax;
    s.iPS_1 = f.iPS;
    s.nPS = f.nPS;
    s.PSstep = f.PSstep;
    s.TSAmin = f.TSAmin;
    s.TSAmax = f.TSAmax;
    s.iTSA_1 = f.iTSA;
    s.nTSA = f.nTSA;
    s.TSAstep = f.TSAstep;
    s.DisplMin = f.DisplMin;
    s.DisplMax = f.DisplMax;
    s.DisplStep = f.DisplStep;
    if (f.toMaxDispl)
        s.Automate.toMaxDispl = *f.toMaxDispl;
    s.resumeInversion = true;
}

} // namespace

void ApplyInterim(const InterimContents& f, GridSearchState& s, ModelState& model) {
    ApplyInterimSearch(f, s);
    if (f.lineFile) {
        model.ramp(1) = f.ramp1;
        // The fault sense of the line's ramp, as the canvas drag sets it.
        model.neg = f.ramp1 > 0.0 ? -1 : 1;
    } else {
        // The fault sense of the ramp range, as the parameter form sets it.
        model.neg = f.rampMin < 0.0 ? -1 : 1;
    }
    s.globalBestchi2 = f.globalBestchi2;
    s.globalBestX0 = f.globalBestX0;
    s.globalBestY0 = f.globalBestY0;
    s.globalbestk = f.globalbestk;
    s.globalBestProp = f.globalBestProp;
    s.globalBestDispl = f.globalBestDispl;
    s.globalBestPS = f.globalBestPS;
    s.globalBestGamma = f.globalBestGamma;
    s.globalbestramp = f.globalbestramp;
    s.globalbestXold = f.globalbestXold;
    s.globalbestYold = f.globalbestYold;
    // The file keeps no concentration or asymmetry: the model's stand for the saved best.
    s.globalBestCCconc = model.CenterConc;
    s.globalBestAsymm = model.HWpercent;
    s.nModel = f.nModel;
    s.totalModels = f.totalModels;
    s.kb = f.kb;
    s.kMax = f.kMax;
    s.kmin = f.kmin;
    s.iii = s.kmin == 0 ? 1 : 0;
    model.slipIncr(1) = f.slipIncr1;

    s.bestK = kNoBestIncrement;
    s.theRange = kRestorationWindow;
    s.suspInv = false;
    s.nAsymm = 1;
    s.nCConc = 1;
    model.AsymmTS = false;
    model.nr = 1;
    if (s.nRamp > 1 || s.nX > 1 || s.nY > 1)
        s.Automate.slice2D = false;
}

void CopyAdHocBedsToModelBeds(ModelState& model) {
    Integer maxVert = 0;
    for (Integer i = 1; i <= model.nDbeds; ++i)
        maxVert = std::max(maxVert, model.dBed(i).nVert);
    GrowBedArraysWithinBound(model, model.nDbeds, maxVert);
    model.nbeds = model.nDbeds;
    for (Integer i = 1; i <= model.nbeds; ++i) {
        const Integer nv = model.dBed(i).nVert;
        model.bed(i).nVert = nv;
        for (Integer j = 1; j <= nv; ++j)
            model.beds(i, j) = model.defBeds(i, j);
    }
}

bool PrepareResume(GridSearchState& search, ModelState& model) {
    if (!model.dbeds) {
        Platform().MsgBox(kNoDeformedBeds);
        return false;
    }
    // The file is read and checked before the model changes, so a cancel or a refusal keeps it.
    const QString path = Platform().GetOpenFile(DialogTypes({&FileTypes1.Text()}));
    if (path.isEmpty())
        return false;
    // A file larger than any the program writes is none, and is not read.
    const std::optional<QByteArray> bytes = ReadChosenTextFile(path, kInterimFileBytes, Platform());
    if (!bytes)
        return false;
    QString reason;
    const std::optional<InterimContents> contents = ParseInterim(*bytes, model, &reason);
    if (!contents) {
        Platform().MsgBox(reason.isEmpty() ? kNotCorrectFormat : FileNotReadMessage(path, reason));
        return false;
    }
    if (!IncrementsFit(contents->DisplMax, contents->slipIncr1)) {
        Platform().MsgBox(kInterimTrialTooLong);
        return false;
    }
    search.modelBefore = std::make_shared<const ModelBeforeSearch>(model);
    ApplyInterim(*contents, search, model);
    CopyAdHocBedsToModelBeds(model);
    model.InitModel();
    return true;
}

} // namespace ostrel
