#include "ui/main/DrawingBed.h"

#include "ui/main/Window1.h"

#include <QLabel>

#include <algorithm>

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
    Label1 = MakeInstructions(this,
                              "Double-click at last point to stop drawing the Bed. Press the Alt Key while "
                              "clicking a vertex to make a gap before the vertex. This window will disappear "
                              "automatically when drawing is finished",
                              {239, 96}, {10, 7, 209, 82});
    connect(this, &QObject::destroyed, [] { thePalette = nullptr; });
}

QLabel* DrawingBed::MakeInstructions(QWidget* palette, const QString& text, QSize size, QRect place) {
    auto* label = new QLabel(text, palette);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    font.setPixelSize(11); // the size the palettes were laid out for
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
    const int extra = std::max(0, label->heightForWidth(place.width()) - place.height());
    label->setGeometry(place.adjusted(0, 0, 0, extra));
    palette->setFixedSize(size.width(), size.height() + extra);
    return label;
}

void DrawingBed::Show() {
    show();
    raise();
}

} // namespace ostrel
