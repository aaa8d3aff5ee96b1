#pragma once
// File > Import Text File: the first line of the chosen file, compared without regard to letter
// case, tells a model text file from an ad hoc bed file.

#include "io/ModelTextFile.h"

#include <QByteArray>

#include <optional>

namespace ostrel {

inline const QString kNotCorrectFormat = QStringLiteral("File chosen is not the correct format");

enum class TextFileKind {
    None,         // nothing was read into the model
    ForwardModel, // the model and the LNFEs and Ellipses marks were replaced
    AdHocBeds,    // the ad hoc beds were replaced and the Ad Hoc Beds mark set
};

// Reads the whole of a text file the user chose, of at most maxBytes bytes. nullopt when it is not
// read, the user told, by the file's name, why (FileNotReadMessage): it is missing or no regular file
// (a named pipe, a folder), it cannot be read, it is larger than maxBytes (refused before it is
// read) or too large for the memory there is.
std::optional<QByteArray> ReadChosenTextFile(const QString& path, qint64 maxBytes, PlatformSeam& ui);

// The kind of file a first line announces; None for any other line.
TextFileKind TextFileKindOf(const QString& firstLine);

// Reads a whole text file into the model and marks by the kind its first line announces. Returns
// None, with nothing changed, for an unknown first line, a text of more lines, or of a longer line,
// than a model text file holds (kLargestModelFileLines, kLongestModelFileLine: cut into lines and
// values, it would take many times its size), or a file its reader refuses. reason, when given,
// receives which bound a text refused for its shape, or a model past the bound of its bed points,
// passes; it is left as it was for any other refusal.
TextFileKind ImportText(QString text, ModelState& model, PlotMarks& marks,
                        const DefaultsState& styles = DefaultsModule, QString* reason = nullptr);

struct ImportResult {
    bool chosen = false;                    // a file was chosen: the command was handled
    TextFileKind read = TextFileKind::None; // what changed, for the window to refresh
};

// File > Import Text File: asks for a text file and reads it. When a model was read the window sets
// the LNFEs and Ellipses check marks from marks, refills the bed and strain tables and repaints;
// when ad hoc beds were read it checks Plot > Ad Hoc Beds and repaints. A file that cannot be
// opened, has an unknown first line or is refused by its reader is reported to the user and
// changes nothing; so is, by its name and the bound it passes, a file larger than the largest model
// text file (refused before it is read), of more or longer lines than it, or whose model has more
// bed points than a model holds, and by its name a file too large for the memory there is.
ImportResult ImportTextFile(ModelState& model, PlotMarks& marks, PlatformSeam& ui = Platform(),
                            const DefaultsState& styles = DefaultsModule);

} // namespace ostrel
