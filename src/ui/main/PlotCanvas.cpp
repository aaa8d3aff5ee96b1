/*
 * Forwards each event on the canvas to the window's Canvas1_ handlers, and paints go wholly to
 * Canvas1_Paint. Two pieces of state are kept between events: whether the last press was taken,
 * which gates drags and the release, and the modifiers of the last mouse or wheel event, read back
 * through EventModifiers.
 */
#include "ui/main/PlotCanvas.h"

#include "ui/main/Window1.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace ostrel {

PlotCanvas::PlotCanvas(Window1& window, QWidget* parent) : QWidget(parent), window_(window) {
    // The paint covers every pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    // With tracking on, moves with no button held reach the canvas, and so Canvas1_MouseMove.
    setMouseTracking(true);
}

void PlotCanvas::paintEvent(QPaintEvent*) {
    QPainter g(this);
    window_.Canvas1_Paint(g);
}

void PlotCanvas::mousePressEvent(QMouseEvent* event) {
    modifiers_ = event->modifiers();
    const QPoint p = event->position().toPoint();
    pressTaken_ = window_.Canvas1_MouseDown(p.x(), p.y(), event->button(), event->modifiers());
}

void PlotCanvas::mouseMoveEvent(QMouseEvent* event) {
    modifiers_ = event->modifiers();
    const QPoint p = event->position().toPoint();
    // A drag reaches the window only after a taken press. Moves with a button held after a refused
    // press go nowhere.
    if (event->buttons() != Qt::NoButton && pressTaken_)
        window_.Canvas1_MouseDrag(p.x(), p.y());
    else if (event->buttons() == Qt::NoButton)
        window_.Canvas1_MouseMove(p.x(), p.y());
}

void PlotCanvas::mouseReleaseEvent(QMouseEvent* event) {
    modifiers_ = event->modifiers();
    const QPoint p = event->position().toPoint();
    if (pressTaken_)
        window_.Canvas1_MouseUp(p.x(), p.y());
    // Cleared on every release, so the next drag needs a new taken press.
    pressTaken_ = false;
}

void PlotCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    modifiers_ = event->modifiers();
    const QPoint p = event->position().toPoint();
    // The second press of a double click is a press as well.
    pressTaken_ = window_.Canvas1_MouseDown(p.x(), p.y(), event->button(), event->modifiers());
    window_.Canvas1_DoubleClick(p.x(), p.y());
}

void PlotCanvas::enterEvent(QEnterEvent*) {
    window_.Canvas1_MouseEnter();
}

void PlotCanvas::keyPressEvent(QKeyEvent* event) {
    // A key the window does not handle goes to QWidget's own handling, which leaves it to the
    // parent widgets.
    if (!window_.Canvas1_KeyDown(event->text(), event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

void PlotCanvas::wheelEvent(QWheelEvent* event) {
    modifiers_ = event->modifiers();
    const QPoint p = event->position().toPoint();
    // An ignored wheel event goes on to the parent widget.
    if (window_.Canvas1_MouseWheel(p.x(), p.y(), event->angleDelta().x(), event->angleDelta().y()))
        event->accept();
    else
        event->ignore();
}

} // namespace ostrel
