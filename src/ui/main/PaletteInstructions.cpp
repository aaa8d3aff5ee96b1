/*
 * Builds the palette's one label: wrapped, top-left, black, at 11 pixels. The label and the
 * palette are then lengthened by any height the wrapped text needs beyond the place.
 */
#include "ui/main/PaletteInstructions.h"

#include <QLabel>

#include <algorithm>

namespace ostrel {

QLabel* MakePaletteInstructions(QWidget* palette, const QString& text, QSize size, QRect place) {
    auto* label = new QLabel(text, palette);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    font.setPixelSize(11); // the size the palettes were laid out for
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
    // For example, a place 200 high whose text wraps to 230 adds 30 to both. A shorter text adds
    // 0: nothing shrinks.
    const int extra = std::max(0, label->heightForWidth(place.width()) - place.height());
    label->setGeometry(place.adjusted(0, 0, 0, extra));
    palette->setFixedSize(size.width(), size.height() + extra);
    return label;
}

} // namespace ostrel
