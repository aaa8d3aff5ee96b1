#pragma once
// The manual's pictures, drawn by the program itself on its default model.

#include <QImage>
#include <QPicture>
#include <QString>
#include <QStringList>

namespace ostrel::manual {

// The figures the manual shows, by file name, in the order they are made.
QStringList ManualFigureNames();

// Starts the main window offscreen on the default model (the running QApplication must exist) and
// writes each figure as a PNG into folder, each canvas also as a QPicture of the same name with
// ".pic" for its extension. False, with the reason, when one could not be written.
bool RenderManualFigures(const QString& folder, QString* error);

// The main window's canvas as it is painted now.
QImage GrabCanvas();

// The main window's canvas painted now into a QPicture: the same drawing, as vectors and text.
QPicture RecordCanvas();

} // namespace ostrel::manual
