/*
 * Keeps at most one bed-drawing instruction palette, a widget parented to the main window that is
 * made on first request and deleted when closed. Instance and Existing both read the same
 * file-level pointer, which is set only when the palette is built.
 */
#include "ui/main/DrawingBed.h"

#include "ui/main/PaletteInstructions.h"
#include "ui/main/Window1.h"

namespace ostrel {

namespace {

DrawingBed* thePalette = nullptr;

} // namespace

DrawingBed& DrawingBed::Instance() {
    if (!thePalette)
        thePalette = new DrawingBed;
    return *thePalette;
}

DrawingBed* DrawingBed::Existing() {
    return thePalette;
}

DrawingBed::DrawingBed() : QWidget(Window1::Existing(), kPaletteFrame) {
    setWindowTitle("Drawing Bed");
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = MakePaletteInstructions(
        this,
        "Double-click at last point to stop drawing the Bed. Press the Alt Key while "
        "clicking a vertex to make a gap before the vertex. This window will disappear "
        "automatically when drawing is finished",
        {239, 96}, {10, 7, 209, 82});
    // Without this reset, Instance and Existing would hand back a deleted widget once the palette
    // is closed.
    connect(this, &QObject::destroyed, [] { thePalette = nullptr; });
}

void DrawingBed::Show() {
    show();
    raise();
}

} // namespace ostrel
