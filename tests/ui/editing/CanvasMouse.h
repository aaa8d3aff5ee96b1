#pragma once
// Mouse events for the main window's canvas, given as model points (internal units, y down) and
// sent in the order the window system sends them: a click is a press and a release, a drag moves
// with the button held between them, and a double click is press, release, double-click, release.
// They are sent to the canvas itself, wherever the point lies, as the canvas receives a drag held
// beyond its edges; ClickOnWindow sends a click where the window shows the point instead.

#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <initializer_list>

namespace ostrel::testing {

class CanvasMouse {
public:
    explicit CanvasMouse(Window1& window) : window_(window) {}

    // Modifiers held for the events that follow.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    void Move(double x, double y) { Send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton); }
    void Press(double x, double y) { Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton); }
    void DragTo(double x, double y) { Send(QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton); }
    void Release(double x, double y) { Send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton); }
    void Click(double x, double y) {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }
    // Press at the first point, drag through the others, release at the last.
    void Drag(std::initializer_list<QPointF> path) {
        const QPointF first = *path.begin();
        Move(first.x(), first.y());
        Press(first.x(), first.y());
        for (const QPointF& p : path)
            DragTo(p.x(), p.y());
        const QPointF last = *(path.end() - 1);
        Release(last.x(), last.y());
    }
    void DoubleClick(double x, double y) {
        Click(x, y);
        Send(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton);
        Release(x, y);
    }
    // A click given to the window where the point shows on the canvas, and taken, as a user's click
    // is, by the widget that lies there: a scroll bar over the canvas's edge takes it, not the canvas.
    void ClickOnWindow(double x, double y) {
        window_.UpdateScrollOffsets();
        const QPoint local = QPointF(x + window_.View().dx, y + window_.View().dy).toPoint();
        QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, modifiers,
                          window_.Canvas1->mapTo(&window_, local));
    }

private:
    void Send(QEvent::Type type, double x, double y, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* canvas = window_.Canvas1;
        window_.UpdateScrollOffsets();
        const QPointF local(x + window_.View().dx, y + window_.View().dy);
        QMouseEvent event(type, local, canvas->mapToGlobal(local), button, buttons, modifiers);
        QApplication::sendEvent(canvas, &event);
    }

    Window1& window_;
};

} // namespace ostrel::testing
