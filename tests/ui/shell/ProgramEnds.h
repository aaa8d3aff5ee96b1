#pragma once
// The ways the program ends that its menu does not ask for, brought about from inside its event loop
// (RunEventLoop): a quit signal raised at this process, and exit() called as the desktop's display
// library calls it once the display is lost. A row that ends the program by exit() runs again in a
// child process of the test program, which ends there; the row here reads how it ended.

#include "Watchdog.h"
#include "ui/main/MenuItems.h"
#include "ui/main/Window1.h"
#include "ui/shell/App.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdlib>

namespace ostrel::testing {

enum class Ending { FileExit, CloseBox, Terminate, HangUp, DisplayLost };

// The display library's status when it ends the program.
inline constexpr int kDisplayLostStatus = 1;
// Set in the child process that runs a row ended by exit().
inline constexpr char kExitChildVariable[] = "OSTREL_TEST_EXIT_CHILD";

// This process is the child that runs a row ended by exit().
inline bool InExitChild() {
    return qEnvironmentVariableIsSet(kExitChildVariable);
}

// Ends the program as ending does; called inside its event loop.
inline void EndTheProgram(Ending ending) {
    switch (ending) {
    case Ending::FileExit:
        MenuItem("FileQuit")->trigger();
        break;
    case Ending::CloseBox:
        Window1::Instance().close();
        break;
    case Ending::Terminate:
    case Ending::HangUp:
        EndOnQuitSignals();
        std::raise(ending == Ending::Terminate ? SIGTERM : SIGHUP);
        break;
    case Ending::DisplayLost:
        std::exit(kDisplayLostStatus);
    }
}

// Watches the program's event loop from its making: a loop still running a hang's time later is
// ended with status 1 and the case marked hung, since an end that the watchdog forced may otherwise
// go on to quit with the status the case expects.
class LoopWatchdog {
public:
    LoopWatchdog() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            hung_ = true;
            QApplication::exit(1);
        });
        timer_.start(kHangMs);
    }
    bool Hung() const { return hung_; }

private:
    QTimer timer_;
    bool hung_ = false;
};

// How the child process that ran the current row ended.
struct ChildEnd {
    bool ended = false; // within a hang's time
    bool crashed = false;
    int status = 0;
    QString said; // its error output
};

// Runs the current test function's row in a child process of this test program, with environment
// added to its own, and waits for its end, for a hang's time at most.
inline ChildEnd RunRowInExitChild(const QProcessEnvironment& added = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kExitChildVariable, QStringLiteral("1"));
    environment.insert(added);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("%1:%2").arg(QTest::currentTestFunction(), QTest::currentDataTag())});
    ChildEnd end;
    end.ended = child.waitForFinished(kHangMs);
    if (!end.ended) {
        child.kill();
        child.waitForFinished();
    }
    end.crashed = child.exitStatus() == QProcess::CrashExit;
    end.status = child.exitCode();
    end.said = QString::fromLocal8Bit(child.readAllStandardError());
    return end;
}

} // namespace ostrel::testing
