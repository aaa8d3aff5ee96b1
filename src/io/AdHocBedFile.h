#pragma once
// The ad hoc bed file: the digitized beds as text, a count line per bed followed by its points.
// Points are internal units; no scale, origin or style is stored.

#include "io/ModelTextFile.h"

namespace ostrel {

inline const QString kAdHocHeader = QStringLiteral("VadUzeroVivIzov.dat");
inline const QString kAdHocDefaultName = QStringLiteral("Ad Hoc beds.txt");

// The ad hoc bed file of a model.
QString DigitizedBedsText(const ModelState& model);

// Reads an ad hoc bed file (lines[0] is its header) into the model's ad hoc beds: each bed takes the
// ad hoc bed colour, dbeds and the Ad Hoc Beds mark are set. A point value the file lacks keeps the
// model's. Returns false, with the model and the marks unchanged, when the file ends early or holds
// more beds or points than the ad hoc bed arrays.
bool ImportDigBeds(ModelState& model, PlotMarks& marks, const QStringList& lines,
                   const DefaultsState& styles = DefaultsModule);

// File > Export > Ad Hoc Beds: asks for a file (text type, "Ad Hoc beds.txt") and writes the ad hoc
// beds to it. Returns false when the dialog is cancelled, true once a file was chosen; when the file
// cannot be written the user is told and any existing file is left as it was.
bool ExportDigitizedBeds(const ModelState& model, PlatformSeam& ui = Platform());

} // namespace ostrel
