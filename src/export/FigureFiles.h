#pragma once
// What the two figure exports share around the drawing: the writing of the finished figure to the
// file the user chose.

#include <QByteArray>
#include <QString>

namespace ostrel {

// The message shown when a figure could not be written to path, saying why.
QString FigureNotWrittenMessage(const QString& path, const QString& reason);

// Puts bytes in place as the whole file at path. On failure the user is told, naming the file and
// why, any file already there is left as it was, and the result is false.
bool WriteFigureFile(const QString& path, const QByteArray& bytes);

} // namespace ostrel
