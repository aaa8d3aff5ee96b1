/*
 * Runs a job's steps in timed slices on the interface thread. Start stores the step and arms the
 * timer. Each timeout calls RunSlice, which calls RunStep until the slice time passes or Yield is
 * asked. A step that throws stops the job and is reported in a message box.
 */
#include "model/CooperativeThread.h"

#include "model/Platform.h"

#include <QElapsedTimer>
#include <exception>

namespace ostrel {

CooperativeThread::CooperativeThread(QObject* parent, std::chrono::nanoseconds slice)
    : QObject(parent), sliceNs_(slice.count()) {
    // With a zero interval the timer fires whenever the event loop is idle, so one slice follows
    // another.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { RunSlice(); });
}

bool CooperativeThread::Start(Step step) {
    if (running_)
        return false;
    step_ = std::move(step);
    running_ = true;
    yieldNow_ = false;
    timer_.start();
    return true;
}

void CooperativeThread::Stop() {
    timer_.stop();
    running_ = false;
}

void CooperativeThread::RunToEnd() {
    // The timer is stopped first, so no slice runs while the loop runs or after it ends.
    timer_.stop();
    while (RunStep()) {
    }
}

bool CooperativeThread::RunStep() {
    if (!running_)
        return false;
    bool more = false;
    try {
        more = step_();
    } catch (const std::exception& e) {
        // The job cannot go on; the model keeps what its finished steps did.
        Stop();
        Platform().MsgBox(QString("The operation stopped on an internal error: ") + FailureText(e));
        return false;
    }
    // The check on running_ catches a Stop called from inside the step.
    if (!more || !running_) {
        Stop();
        return false;
    }
    return true;
}

void CooperativeThread::RunSlice() {
    QElapsedTimer clock;
    clock.start();
    // A Yield asked outside a slice does not end the next slice early.
    yieldNow_ = false;
    while (RunStep()) {
        if (yieldNow_ || clock.nsecsElapsed() >= sliceNs_)
            break;
    }
    yieldNow_ = false;
}

} // namespace ostrel
