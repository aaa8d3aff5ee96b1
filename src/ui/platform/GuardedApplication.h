#pragma once
// The program's application object: every event the program handles (a menu command, a button of a
// dialog, a keystroke in the palette, a mouse event on the canvas, a timer) is delivered through it,
// so a failure that escapes a handler, a request for memory that cannot be met included, ends as
// one message box instead of ending the program.

#include <QApplication>

namespace ostrel {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The message shown for a failure that escaped an event handler.
QString EventFailureMessage(const std::exception& e);

} // namespace ostrel
