#pragma once
// The grid-search interim file: a stopped search's ranges, counts, loop counters, best model, model
// counts, key bed, slip increment and whether its trials run to the maximum displacement, 20 lines
// of TAB-separated numbers after a header that says whether the search ran along a line or over a
// rectangle of tip positions. The file holds no model geometry: a resumed search works on the ad hoc
// beds in memory.
//
// Every Double is written in a form that reads back as the same value, bit for bit.

#include "gridsearch/GridSearchState.h"
#include "io/LineSplit.h"       // the refusal of a value that is not a number
#include "io/TextImport.h"      // the messages of a file that cannot be read
#include "model/NumberFormat.h" // the longest text of a number

#include <QByteArray>
#include <QString>

#include <optional>

namespace ostrel {

inline const QString kInterimLineHeader = QStringLiteral("TrishearSuspendedInversion1");
inline const QString kInterimRectangleHeader = QStringLiteral("TrishearSuspendedInversion2");
inline const QString kInterimDefaultName = QStringLiteral("suspended inversion.txt");
inline const QString kNoDeformedBeds =
    QStringLiteral("Enter the deformed beds using the \"Import\" command first");
inline const QString kInterimTrialTooLong = QStringLiteral(
    "The search in this file cannot resume: each of its trials would take more than 1000000 slip "
    "increments (its maximum displacement divided by its slip increment). Nothing was changed.");

// Why an interim file is refused, as FileNotReadMessage gives it with the file's name; a file whose
// first line is no header is none, and is refused with kNotCorrectFormat alone. A line is named by
// its number as an editor shows it, the header's line 1, and a value by its place on its line,
// counted from 1.
inline const QString kInterimLineCountRefusal =
    QStringLiteral("it must have %1 lines, its header among them, and has %2");
inline const QString kInterimOneValueRefusal =
    QStringLiteral("its line %1 must hold one number and nothing else");
inline const QString kInterimValueCountRefusal =
    QStringLiteral("its line %1 must hold %2 numbers, separated by TABs or blanks, and holds %3");
inline const QString kInterimEmptyValueRefusal = QStringLiteral(
    "value %2 of its line %1 is empty (two TABs together, or a TAB at the start or end of the line)");
inline const QString kInterimNotANumberRefusal = kValueNotANumberRefusal;
// Line 6 holds after the displacement's step nothing but the one 0 or 1 of "always search to max
// displ.".
inline const QString kInterimOptionRefusal =
    QStringLiteral("its line 6 may hold only 0 or 1 after the minimum, maximum and step of the displacement "
                   "(\"always search to max displ.\" off or on)");
inline const QString kInterimLoopRefusal = QStringLiteral(
    "its line %1 must hold counts of at least 1 and, for each, the one reached from 1 to one past the count");
inline const QString kInterimAngleCountRefusal =
    QStringLiteral("its line 5 holds more than %1 Zoraredo angles, the most a search can try");
inline const QString kInterimTrialCountRefusal =
    QStringLiteral("its counts give more trial models than a search can count");
inline const QString kInterimModelCountRefusal = QStringLiteral(
    "its line 18 must hold the models scored, from 0 to the total, then a total of at least 1");
inline const QString kInterimKeyBedRefusal =
    QStringLiteral("its line 19 must begin with the key bed, the number of one of the ad hoc beds in memory");
inline const QString kInterimFirstIncrementRefusal =
    QStringLiteral("its line 19 must end with a first scored increment of at least 0");
inline const QString kInterimSlipRefusal =
    QStringLiteral("its line 20 must hold a slip increment other than 0");
inline const QString kInterimBestRefusal =
    QStringLiteral("its lines 7 to 17 hold a best model that its own ranges and slip increment cannot give");

// The lines of an interim file, its header among them.
inline constexpr qint64 kInterimLines = 20;
// What an editor may add to an interim file, which the reader takes: a UTF-8 byte-order mark before
// it, a carriage return before each line end, and this many empty lines after its last line.
inline constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
inline constexpr qint64 kInterimEmptyLinesAfter = 1;
// Those additions at their most: each empty line is a carriage return and a line end.
inline constexpr qint64 kInterimEditorBytes =
    qint64{sizeof kUtf8ByteOrderMark - 1} + kInterimLines + 2 * kInterimEmptyLinesAfter;

// The longest text the file gives an Integer.
inline constexpr qint64 kLongestIntegerText = 20;
// The most bytes of an interim file that is read: the longest file the program writes (a rectangle
// file, whose header line is followed by 29 Doubles and 15 Integers, each at its longest and each
// followed by a TAB or its line's end, and the one digit of the search-to-maximum option with its
// line's end; kLongestNumberBytes counts a Double with its separator), with room for what an editor
// may add and the reader takes.
inline constexpr qint64 kInterimFileBytes =
    (27 + 1) + 29 * kLongestNumberBytes + 15 * (kLongestIntegerText + 1) + (1 + 1) + kInterimEditorBytes;

// The values an interim file holds.
struct InterimContents {
    bool lineFile = false;
    double ramp1 = 0.0; // line file: ramp(1) of the fault, the ramp its line search follows
    double rampMin = 0.0, rampMax = 0.0, rampStep = 0.0;
    Integer iramp = 0, nRamp = 0;
    double XminGS = 0.0, XmaxGS = 0.0, YminGS = 0.0, YmaxGS = 0.0, XYstep = 0.0;
    Integer iXloop = 0, iYloop = 0, nX = 0, nY = 0; // rectangle file
    Integer iXYloop = 0, nXY = 0;                   // line file
    double PSmin = 0.0, PSmax = 0.0, PSstep = 0.0;
    Integer iPS = 0, nPS = 0;
    double TSAmin = 0.0, TSAmax = 0.0, TSAstep = 0.0;
    Integer iTSA = 0, nTSA = 0;
    double DisplMin = 0.0, DisplMax = 0.0, DisplStep = 0.0;
    // "always search to max displ." of the stopped search, after the displacement step; a file
    // written before the option was kept has none, and its resume keeps the option as it was set.
    std::optional<bool> toMaxDispl;
    double globalBestchi2 = 0.0, globalBestX0 = 0.0, globalBestY0 = 0.0, globalbestk = 0.0;
    double globalBestProp = 0.0, globalBestDispl = 0.0, globalBestPS = 0.0, globalBestGamma = 0.0;
    double globalbestramp = 0.0, globalbestXold = 0.0, globalbestYold = 0.0;
    Integer nModel = 0, totalModels = 0;
    Integer kb = 0, kMax = 0, kmin = 0;
    double slipIncr1 = 0.0;
};

// Whether a search that has ended leaves trials to a resume, and so is worth an interim file: it
// counted fewer models than its total, and the loops, started where its counters stopped, have
// trials left to score. A search whose loops ran to their end leaves none, whatever it counted.
bool LeavesTrialsToResume(const GridSearchState& search);

// The text of the interim file of a stopped search.
QByteArray InterimText(const GridSearchState& search, const InterimModel& model);
// Writes the interim file whole. Returns false when it could not be written; reason, when given, then
// receives why.
bool WriteInterimFile(const QString& path, const GridSearchState& search, const InterimModel& model,
                      QString* reason = nullptr);

// Reads an interim file. A file is refused (nullopt) unless it has the header and its kInterimLines
// lines (with what an editor may add, kInterimEditorBytes, where it left it), each line read whole
// and strictly: its values cut at TABs and at runs of blanks alike, an empty value between two TABs
// refused rather than passed over, exactly the values of its kind (on the displacement line with or
// without the search-to-maximum option, 0 or 1, after its step), each wholly a finite number, an
// Integer's truncated toward zero. Its values must then be ones a search can have written and the
// model can resume on: counts of at least 1 (and no more trishear angles than a chi-square table
// can hold in memory) whose product, the trials of the loops, fits an Integer, loop counters from 1
// to their count + 1 (a loop that has run to its end holds count + 1), a model count within the
// total, a slip increment other than 0, a first fitted increment of at least 0, a key bed that is
// one of model's ad hoc beds, and a best model a search can have found: a chi-square of at least 0
// and a best increment from 0 to the last one the longest trial takes (LongestTrialIncrements);
// once a fit is found (a chi-square below kNoFit), a ramp, tip, P/S and trishear angle within the
// ranges its loops try, an increment from the first fitted one, and the displacement, propagation
// and restored tip that increment gives. The loops are those the resume runs, which the file alone
// decides: a line search follows the ramp of the file's second line, whatever its tip step and
// whatever search ran before. reason, when given, receives why a file with the header is refused,
// naming the line at fault where there is one (one of the kInterim...Refusal texts, for
// FileNotReadMessage), and is left as it was for a file without it, which is no interim file.
std::optional<InterimContents> ParseInterim(const QByteArray& text, const ModelState& model,
                                            QString* reason = nullptr);

// Puts a file's values into the search state and the model and marks the search as resumed: one
// fault segment, symmetric trishear, the fault sense of the saved ramp, the restoration window of
// every search, the best concentration and asymmetry of the model, and "always search to max
// displ." as the stopped search had it (kept as it was when the file does not say).
void ApplyInterim(const InterimContents& file, GridSearchState& search, ModelState& model);

// Makes the ad hoc beds the model beds the search restores (their vertices and counts).
void CopyAdHocBedsToModelBeds(ModelState& model);

// The Resume Grid Search command up to the launch: asks for an interim file, reads and checks it,
// sets the search up to resume and takes the ad hoc beds as the model beds. Returns false when it
// stopped (no ad hoc beds, dialog cancelled, a file that cannot be opened or is refused, trials
// longer than kMaxRunIncrements: each but the cancel with its message); the search state and the
// model are then unchanged. The caller
// launches the search when it returns true.
bool PrepareResume(GridSearchState& search, ModelState& model);

} // namespace ostrel
