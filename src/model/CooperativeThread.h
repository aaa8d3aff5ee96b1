#pragma once
// A long job run in slices on the user-interface thread. Start arms a zero-interval timer; each
// timeout runs whole steps of the job until its slice time has passed (or the job asks to give
// way), then returns to the event loop, so windows repaint and stay responsive between slices. No
// operating-system thread touches the model.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace ostrel {

class CooperativeThread : public QObject {
public:
    // One step of the job; returns false when the job is done.
    using Step = std::function<bool()>;

    // A slice runs steps until slice has passed: at least one step, however long it takes.
    explicit CooperativeThread(QObject* parent = nullptr,
                               std::chrono::nanoseconds slice = std::chrono::milliseconds(10));

    // Starts the job unless one is running; false, with the running job kept, when one is.
    bool Start(Step step);
    bool IsRunning() const { return running_; }
    // Drops the job; the step that is running (when called from it) is its last.
    void Stop();
    // Ends the current slice after the running step: the job gives way to the interface.
    void Yield() { yieldNow_ = true; }
    // Runs the job's remaining steps now, without the event loop.
    void RunToEnd();

private:
    void RunSlice();
    // Runs one step; false when the job has ended (done, stopped, or failed and reported).
    bool RunStep();

    QTimer timer_;
    qint64 sliceNs_;
    Step step_;
    bool running_ = false;
    bool yieldNow_ = false;
};

} // namespace ostrel
