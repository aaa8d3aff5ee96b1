#pragma once
// The model text file: the whole model as tab-separated text, written in version 4.0 and read in
// versions 4.0 and 2.7. Coordinates are internal units; the file holds the scale and origin that
// relate them to model units.

#include "io/OpenFile.h"
#include "model/BedBound.h"
#include "model/ModelState.h"
#include "model/Platform.h"

#include <QString>
#include <QStringList>

namespace ostrel {

inline const QString kModelHeader40 = QStringLiteral("ZorAredo.dat_4.0");
inline const QString kModelHeader27 = QStringLiteral("ZorAredo.dat_2.7");
inline const QString kModelDefaultName = QStringLiteral("Ostrel Model.txt");
inline const QString kModelNotFinite = QStringLiteral(
    "The model holds a value that is not a finite number and cannot be saved. Nothing was saved.");
// A model whose file the reader would refuse, for the reason it gives (%1), or for counts that do not
// fit a model's arrays.
inline const QString kModelNotReadBack =
    QStringLiteral("The model cannot be saved: its file would not read back, as %1. Nothing was saved.");
inline const QString kModelNotReadBackWhole =
    QStringLiteral("The model cannot be saved: its file would not read back whole. Nothing was saved.");

// The lines of the largest model text file, of each kind: its head, 7 lines of at most 17 numbers in
// either layout; the fault of the most segments with its kinks, lines of at most 6 numbers; and lines
// of at most two numbers: each bed's top and dip, label and count and its points (the largest model's
// bed points at most), then the strain markers, the particle paths, the old faults and the growth
// surface at the bounds of their arrays, with their labels and counts.
inline constexpr qint64 kModelFileHeadNumbers = 17;
inline constexpr qint64 kModelFileHeadLines = 7;
inline constexpr qint64 kModelFileFaultLines = 2 * kFaultVertexBound + 2;
inline constexpr qint64 kModelFilePointLines =
    3 * kLargestModelBeds + kLargestModelBedPoints + kEllipseBound * (kEllipsePointBound + 1) +
    kPathBound * (kPathPointBound + 2) + kOldFaultBound * (kOldFaultPoints + 2) + kSurfaceBound + 2;
inline constexpr qint64 kModelFileWrittenLines =
    kModelFileHeadLines + kModelFileFaultLines + kModelFilePointLines;
// The most lines of a text read: those of the largest model text file, and a sixteenth more for what
// an editor adds (empty lines, a line cut in two). A text of more lines is no model text file.
inline constexpr qint64 kLargestModelFileLines = kModelFileWrittenLines + kModelFileWrittenLines / 16;
// The size of the largest model text file, each number of its lines written in full. A file much
// larger is no model text file. Its text, twice its size, is the largest piece its reader holds.
inline constexpr qint64 kLargestModelFileBytes = TextFileBytes(kModelFileHeadLines, kModelFileHeadNumbers) +
                                                 TextFileBytes(kModelFileFaultLines, 6) +
                                                 TextFileBytes(kModelFilePointLines, 2);
static_assert(2 * kLargestModelFileBytes < (qint64(512) << 20));

// The longest line of a text read. The longest line of a model text file is a head line of its most
// numbers (the old layout's 17), each at its longest: TextLineBytes(kModelFileHeadNumbers), 5576
// bytes. A line may be many times as long, padded by an editor, and still cost no more than a few
// megabytes while it is cut into values.
inline constexpr qint64 kLongestModelFileLine = 65536;
static_assert(kLongestModelFileLine >= 10 * TextLineBytes(kModelFileHeadNumbers));

// Check marks of the Plot menu that the text files store or set.
struct PlotMarks {
    bool PlotLNFEs = false;
    bool PlotEllipses = false;
    bool PlotDigitizedBeds = false;
};

// The model text file of a model (version 4.0). Line 5 holds the tip as its tip scalars x0 and y0,
// as they stand after an export.
QString ForwardModelText(const ModelState& model, const PlotMarks& marks);

// Reads a model text file, lines[0] being its header ("ZorAredo.dat_2.7" in any letter case selects
// the old layout, anything else version 4.0), into the model and into the LNFEs and Ellipses marks.
// The file is read into a copy of the model, so a value the file lacks keeps the model's; the copy
// replaces the model only when the file is whole, its counts fit the model's arrays and its beds are
// within the bound of a model's bed points. Returns false, with the model and the marks unchanged,
// when the file is refused; reason, when given, then receives why in the user's words where the reader
// can say it (a bound passed, a value that is not a number named by its line and place, a value no
// model holds), and is left as it was otherwise; notANumber, when given, is set when the file was
// refused for a value that is not a finite number.
bool ImportForwardModel(ModelState& model, PlotMarks& marks, const QStringList& lines,
                        const DefaultsState& styles = DefaultsModule, QString* reason = nullptr,
                        bool* notANumber = nullptr);

// File > Export > Forward Model: asks for a file (text type, "Ostrel Model.txt") and writes the
// model to it. Returns false when the dialog is cancelled (nothing written, nothing changed), true
// once a file was chosen. After a successful write x0 and y0 are the tip; when the file cannot be
// written, or the model holds a value that is not a finite number (no text reads back as it), the
// user is told, any existing file is left as it was and the model is unchanged.
bool ExportForwardModel(ModelState& model, const PlotMarks& marks, PlatformSeam& ui = Platform());

} // namespace ostrel
