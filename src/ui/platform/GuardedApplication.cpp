#include "ui/platform/GuardedApplication.h"

#include "model/Platform.h"

#include <QtGlobal>

namespace ostrel {

namespace {

// While one failure is being reported, a handler that fails again from inside the message box's own
// loop (a timer, a repaint) is not reported on top of it.
bool reporting = false;

void Report(const QString& text) {
    if (reporting) {
        qWarning("%s", qPrintable(text));
        return;
    }
    reporting = true;
    try {
        Platform().MsgBox(text);
    } catch (...) {
        qWarning("%s", qPrintable(text));
    }
    reporting = false;
}

} // namespace

QString EventFailureMessage(const std::exception& e) {
    return QStringLiteral("The operation could not be completed: ") + FailureText(e) + QLatin1Char('.');
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Report(EventFailureMessage(e));
    } catch (...) {
        Report(QStringLiteral("The operation could not be completed."));
    }
    return false;
}

} // namespace ostrel
