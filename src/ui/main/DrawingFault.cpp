/*
 * Keeps at most one fault-drawing instruction palette, a widget parented to the main window that
 * is made on first request and deleted when closed. Instance and Existing share one file-level
 * pointer, and showing the palette hands focus straight back to the main window.
 */
#include "ui/main/DrawingFault.h"

#include "ui/main/PaletteInstructions.h"
#include "ui/main/Window1.h"

namespace ostrel {

namespace {

DrawingFault* thePalette = nullptr;

} // namespace

DrawingFault& DrawingFault::Instance() {
    if (!thePalette)
        thePalette = new DrawingFault;
    return *thePalette;
}

DrawingFault* DrawingFault::Existing() {
    return thePalette;
}

DrawingFault::DrawingFault() : QWidget(Window1::Existing(), kPaletteFrame) {
    setWindowTitle("Drawing Fault");
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = MakePaletteInstructions(this,
                                     "Double-click at tip line to stop drawing the fault. This window will "
                                     "disappear automatically when drawing is finished",
                                     {239, 83}, {10, 7, 209, 56});
    // Clears the pointer on destruction, so the next Instance builds a new palette rather than
    // returning the deleted one.
    connect(this, &QObject::destroyed, [] { thePalette = nullptr; });
}

void DrawingFault::Show() {
    show();
    // The main window stays the active one: the drawing happens on its canvas.
    if (Window1* window = Window1::Existing()) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace ostrel
