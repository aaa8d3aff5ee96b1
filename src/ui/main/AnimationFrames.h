#pragma once
// The frames of an animation being recorded, drawn and written off the window's thread. A frame is
// taken of the model and the view as they stand: the window hands over copies of them, and a worker
// builds the plot from its copies, draws the shape group on white at the canvas's size and writes
// it as a JPEG file, the picture a paint at that moment draws for its frame. The run goes on
// meanwhile. A frame of a large model takes several times as long as an increment of it (a thousand
// beds of a thousand points: some 100 ms against 20 ms), so a few are drawn at once, each in a place
// of its own. A place keeps its copies and its plot from one frame to the next, until Release, since
// fresh memory for them can cost more than the drawing, and a new place is first filled by a worker
// from one in use, so that the window's thread copies into fresh memory only once. There are only
// so many places, which bounds the memory the frames hold: taking a frame waits while every place is
// in use, and PlaceFreed says when one is free again. Whatever the number of workers, the files are
// the same, and their outcomes are looked at in the order the frames were taken.

#include "model/ModelState.h"
#include "ui/main/PaintPace.h"
#include "ui/main/ViewState.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ostrel {

class AnimationFrames {
public:
    // A frame that could not be written: its file, and why.
    struct Failure {
        QString path;
        QString reason;
    };

    AnimationFrames();
    // Waits for the frames still being drawn.
    ~AnimationFrames();
    AnimationFrames(const AnimationFrames&) = delete;
    AnimationFrames& operator=(const AnimationFrames&) = delete;

    // The clock the frames are timed on, in nanoseconds; QDeadlineTimer::current's unless a test
    // sets its own. It is read on the window's thread only.
    std::function<qint64()> Clock;
    // How soon a frame that need not be kept is due: each frame rests the recording for three times
    // the time from its taking to its being seen written, however long, so that such frames take
    // at most a quarter of the run's time.
    PaintPace pace{std::numeric_limits<qint64>::max()};

    // Called on the window's thread each time a worker has done with a place: a frame may have been
    // written, and a place may be free again.
    std::function<void()> PlaceFreed;
    // Passed by the worker of each frame taken while it is set, before it draws the frame: a test
    // holds the workers there until it lets them go, so that the frames still being drawn are the
    // ones it chooses, however fast the machine draws. Unset in the program.
    std::function<void()> WorkerGate;

    // A frame can be taken now without waiting.
    bool PlaceFree() const;
    // Takes a frame of model, styles and view (with the grid-search area being dragged, as a
    // rectangle when rectRegion) on a canvas of width x height, to be written at path. Waits first
    // while every place is in use. The plot holds about `shapes` shapes (as many as the canvas's
    // last), which a place new to them makes room for at once.
    void Take(const ModelState& model, const DefaultsState& defaults, const ViewState& view,
              bool draggingMouseForGridSearch, bool rectRegion, int width, int height, const QString& path,
              std::size_t shapes);
    // The frames seen written now, in the order they were taken: those that could not be written.
    std::vector<Failure> Collect();
    // Waits for every frame taken, then collects them.
    std::vector<Failure> Finish();
    // Gives back the memory of the places no frame is being drawn in.
    void Release();
    // Waits for every frame taken, collects them, and gives back the memory of the places and the
    // workers' threads: nothing of the frames goes on after it.
    std::vector<Failure> End();
    // How many places hold a frame's copies and plot.
    std::size_t PlacesHeld() const;
    // Every frame taken has been collected.
    bool Idle() const;

private:
    struct Place;
    struct Outcome {
        bool saved = false;
        QString path;
        QString reason;
    };
    // Draws and writes the frame a place holds, on a worker.
    static Outcome Make(Place& place);
    // How many places frames of a plot of that many shapes may be drawn in.
    unsigned PlacesFor(std::size_t shapes) const;
    // A place no task uses, made anew when there is none yet; nullptr when every place is in use.
    // mutex_ must be held.
    Place* FreePlace();
    // Tasks have done with these places, which is said. mutex_ must be held.
    void Leave(std::initializer_list<Place*> left);

    const unsigned workers_;           // the threads that draw, and the most places
    qint64 taken_ = 0;                 // frames taken so far
    qint64 collected_ = 0;             // of them, those collected, which are the first ones
    std::map<qint64, qint64> takenAt_; // frames not yet collected: when each was taken
    mutable std::mutex mutex_;
    std::condition_variable placeFree_;
    std::vector<std::unique_ptr<Place>> places_; // up to PlacesFor the plot (mutex_)
    std::map<qint64, Outcome> finished_;         // frames written, not yet collected (mutex_)
    QObject windowThread_;                       // where PlaceFreed is called
    QThreadPool pool_;                           // last: its end waits for the frames being drawn
};

} // namespace ostrel
