#pragma once
// The floating instruction palette shown while an ad hoc bed is digitized with the mouse. The
// canvas closes it when the bed is finished.

#include <QWidget>

class QLabel;

namespace ostrel {

class DrawingBed : public QWidget {
public:
    // The palette, created on first use.
    static DrawingBed& Instance();
    // The palette when it exists, else nullptr.
    static DrawingBed* Existing();

    QLabel* Label1 = nullptr;

    // Shows the palette, or brings the one palette to the front.
    void Show();

    // The frame both drawing palettes share: floating, a title and a minimise box, no close box.
    static constexpr Qt::WindowFlags kPaletteFrame =
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
    // A palette's one instruction text, at 11 pixels, left-aligned and wrapped in `place`. The palette
    // takes `size`; a text that the platform's font makes longer than the place grows the label and
    // the palette downwards so that the whole text shows.
    static QLabel* MakeInstructions(QWidget* palette, const QString& text, QSize size, QRect place);

private:
    DrawingBed();
};

} // namespace ostrel
