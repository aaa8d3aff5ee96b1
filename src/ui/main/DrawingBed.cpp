#include "ui/main/DrawingBed.h"

#include "ui/main/Window1.h"

#include <QLabel>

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

DrawingBed::DrawingBed()
    : QWidget(Window1::Existing(),
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) {
    setWindowTitle("Drawing Bed");
    setFixedSize(239, 96);
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 =
        new QLabel("Double-click at last point to stop drawing the Bed. Press the Alt Key while clicking a "
                   "vertex to make a gap before the vertex. This window will disappear automatically when "
                   "drawing is finished",
                   this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(10, 7, 209, 82);
    QFont font = Label1->font();
    font.setPointSize(11);
    Label1->setFont(font);
    connect(this, &QObject::destroyed, [] { thePalette = nullptr; });
}

void DrawingBed::Show() {
    show();
    raise();
}

} // namespace ostrel
