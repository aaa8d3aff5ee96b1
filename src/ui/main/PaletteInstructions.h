#pragma once
// What the instruction palettes share (the drawing palettes and the grid search's tip palette):
// their frame and their one instruction text.

#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;

namespace ostrel {

// Floating, a title and a minimise box, no close box.
inline constexpr Qt::WindowFlags kPaletteFrame =
    Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;

// A palette's one instruction text, at 11 pixels, left-aligned and wrapped in `place`. The palette
// takes `size`; a text that the platform's font makes longer than the place grows the label and the
// palette downwards so that the whole text shows.
QLabel* MakePaletteInstructions(QWidget* palette, const QString& text, QSize size, QRect place);

} // namespace ostrel
