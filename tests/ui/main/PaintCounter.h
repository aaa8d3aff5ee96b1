#pragma once
// Counts the paints of a widget it is installed on as an event filter.

#include <QEvent>
#include <QObject>

namespace ostrel::testing {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace ostrel::testing
