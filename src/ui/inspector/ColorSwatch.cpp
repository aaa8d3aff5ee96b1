/*
 * Paints a filled rectangle inside a two-coloured bevel border and passes mouse presses to the
 * MouseDown handler. A release is sent to MouseUp only after MouseDown took the press. Fill colour
 * and border changes repaint at once.
 */
#include "ui/inspector/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace ostrel {

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ColorSwatch::SetFillColor(Color color) {
    // Only the low 24 bits are kept, so FillColor() returns 0x123456 after
    // SetFillColor(0xFF123456).
    fillColor_ = color & 0xFFFFFFu;
    update();
}

void ColorSwatch::SetBorder(int width, const QColor& topLeft, const QColor& bottomRight) {
    borderWidth_ = width;
    topLeft_ = topLeft;
    bottomRight_ = bottomRight;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter g(this);
    const int w = width();
    const int h = height();
    const int b = borderWidth_;
    g.fillRect(rect(), QColor::fromRgb(fillColor_));
    // Top and left edges in one colour, bottom and right in the other, meeting on the diagonal.
    g.setPen(Qt::NoPen);
    g.setBrush(topLeft_);
    g.drawPolygon(QPolygon(
        {QPoint(0, 0), QPoint(w, 0), QPoint(w - b, b), QPoint(b, b), QPoint(b, h - b), QPoint(0, h)}));
    g.setBrush(bottomRight_);
    g.drawPolygon(QPolygon({QPoint(w, h), QPoint(0, h), QPoint(b, h - b), QPoint(w - b, h - b),
                            QPoint(w - b, b), QPoint(w, 0)}));
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // With no handler set, the press counts as not taken.
    pressTaken_ = MouseDown && MouseDown(*this, at.x(), at.y());
    // A press that is not taken is left unaccepted, so Qt passes it on to the parent.
    event->setAccepted(pressTaken_);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressTaken_)
        return;
    // Cleared before MouseUp runs, so each taken press gets one MouseUp call.
    pressTaken_ = false;
    const QPoint at = event->position().toPoint();
    if (MouseUp)
        MouseUp(*this, at.x(), at.y());
}

} // namespace ostrel
