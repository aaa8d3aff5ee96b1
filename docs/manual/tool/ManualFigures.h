#pragma once
// The manual's pictures and example outputs, made by the program itself: its main window is driven
// offscreen through the same commands, dialogs and canvas clicks that the manual tells the reader to
// use, and what the window then shows, or what the program wrote, goes into the figure folder.

#include <QImage>
#include <QString>
#include <QStringList>

namespace ostrel {
class Window1;
}

namespace ostrel::manual {

// What is drawn: every figure and text of the manual, or a few of them that still go through the
// program's drawing, its runs, a search and its files, for a build that checks the drawing code on
// a manual another build wrote.
enum class FigureSet { All, Few };

// The figures the manual shows, by file name (PNG), in the order they are made. A figure of the
// canvas is also written as a QPicture, its drawing as vectors and text, under the same name with
// ".pic" for its extension; the manual shows that one.
QStringList ManualFigureNames(FigureSet set = FigureSet::All);

// The texts the manual includes (reports, example files), by file name.
QStringList ManualTextNames(FigureSet set = FigureSet::All);

// Starts the main window offscreen (the running QApplication must exist), follows the manual's
// worked examples of set and writes each figure as a PNG and each text into folder, and the values
// they gave into kValuesName. False, with the reason, when one could not be made.
bool RenderManualFigures(const QString& folder, QString* error, FigureSet set = FigureSet::All);

// Starts the main window offscreen as the program starts it, the first time it is called (the
// running QApplication must exist), and returns it.
Window1& StartProgramWindow();

// The main window's canvas as it is painted now.
QImage GrabCanvas();

} // namespace ostrel::manual
