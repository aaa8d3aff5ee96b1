#include "ui/main/DrawingFault.h"

#include "ui/main/Window1.h"

#include <QLabel>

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

DrawingFault::DrawingFault() : QWidget(Window1::Existing(), Qt::Tool) {
    setWindowTitle("Drawing Fault");
    setFixedSize(239, 83);
    setAttribute(Qt::WA_DeleteOnClose);
    StaticText1 = new QLabel("Double-click at tip line to stop drawing the fault. This window will disappear "
                             "automatically when drawing is finished",
                             this);
    StaticText1->setWordWrap(true);
    StaticText1->setGeometry(12, 8, 215, 67);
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
