#pragma once
// The model text file: the whole model as tab-separated text, written in version 4.0 and read in
// versions 4.0 and 2.7. Coordinates are internal units; the file holds the scale and origin that
// relate them to model units.

#include "io/OpenFile.h"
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

// The most beds a model holds: New Model, Add Beds and Ad Hoc->Forward make no more, and the reader
// of a model text file takes no more, so that every model the program makes or reads is read back
// from its own model text file. The largest such file is read without a single request for memory
// above 512 MB: its text takes twice its size.
inline constexpr Integer kLargestModelBeds = 2500;
// The most room the bed arrays take (they are rectangular, index 0 included): the largest model's
// beds of kBedVertexBound points, as New Model lays them out, or as many points in fewer, longer beds
// a file may hold. 40 MB of points.
inline constexpr Integer kLargestBedCells = (kLargestModelBeds + 1) * (kBedVertexBound + 1);

// The lines of the largest model text file, of each kind: its head, 7 lines of at most 17 numbers in
// either layout; the fault of the most segments with its kinks, lines of at most 6 numbers; and lines
// of at most two numbers: each bed's top and dip, label and count and its points, then the strain
// markers, the particle paths, the old faults and the growth surface at the bounds of their arrays,
// with their labels and counts.
inline constexpr qint64 kModelFileHeadNumbers = 17;
inline constexpr qint64 kModelFileHeadLines = 7;
inline constexpr qint64 kModelFileFaultLines = 2 * kFaultVertexBound + 2;
inline constexpr qint64 kModelFilePointLines =
    3 * kLargestModelBeds + kLargestBedCells + kEllipseBound * (kEllipsePointBound + 1) +
    kPathBound * (kPathPointBound + 2) + kOldFaultBound * (kOldFaultPoints + 2) + kSurfaceBound + 2;
inline constexpr qint64 kLargestModelFileLines =
    kModelFileHeadLines + kModelFileFaultLines + kModelFilePointLines;
// The size of the largest model text file, each number of those lines written in full. A file much
// larger, or of more lines, is no model text file.
inline constexpr qint64 kLargestModelFileBytes = TextFileBytes(kModelFileHeadLines, kModelFileHeadNumbers) +
                                                 TextFileBytes(kModelFileFaultLines, 6) +
                                                 TextFileBytes(kModelFilePointLines, 2);

// The longest line of a model text file: a head line, of the most numbers, each at its longest.
inline constexpr qint64 kLongestModelFileLine = TextLineBytes(kModelFileHeadNumbers);

// Whether a model's bed arrays, grown to hold nBeds beds of nVert points as GrowBedArrays grows
// them, stay those of a model the program holds: at most kLargestModelBeds beds in at most
// kLargestBedCells cells.
bool BedArraysWithinBound(const ModelState& m, Integer nBeds, Integer nVert);
// Whether there is room for nBeds beds of nVert points that replace every bed of the model: grown
// within the bound, or arrays that grew for longer beds started afresh at the length these need.
bool RoomForNewBeds(const ModelState& m, Integer nBeds, Integer nVert);
// Makes that room; the beds' points are then all to be written anew.
void MakeRoomForNewBeds(ModelState& m, Integer nBeds, Integer nVert);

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
// replaces the model only when the file is whole and its counts fit the model's arrays. Returns
// false, with the model and the marks unchanged, when the file is refused.
bool ImportForwardModel(ModelState& model, PlotMarks& marks, const QStringList& lines,
                        const DefaultsState& styles = DefaultsModule);

// File > Export > Forward Model: asks for a file (text type, "Ostrel Model.txt") and writes the
// model to it. Returns false when the dialog is cancelled (nothing written, nothing changed), true
// once a file was chosen. After a successful write x0 and y0 are the tip; when the file cannot be
// written, or the model holds a value that is not a finite number (no text reads back as it), the
// user is told, any existing file is left as it was and the model is unchanged.
bool ExportForwardModel(ModelState& model, const PlotMarks& marks, PlatformSeam& ui = Platform());

} // namespace ostrel
