#include "ui/main/AnimationFrames.h"

#include "io/SaveFile.h"
#include "model/Platform.h"
#include "session/PlotLayers.h"
#include "ui/main/PlotRenderer.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <exception>

namespace ostrel {

namespace {

// Enough workers to keep up with a large model that takes a frame at every increment, as far as the
// cores allow with the window's thread left its own.
constexpr int kMostWorkers = 6;
// The most shapes the places may hold between them, some 600 MB with their copies of the model: the
// plot of a thousand beds of a thousand points is drawn in six places at most, one three times as
// large in two.
constexpr std::size_t kShapesInHand = 8'000'000;

} // namespace

struct AnimationFrames::Place {
    int users = 0; // tasks that read or write it; free at 0 (mutex_)
    // The frame: what it shows, its canvas and its file.
    ModelState model;
    DefaultsState defaults;
    ViewState view;
    bool draggingMouseForGridSearch = false;
    bool rectRegion = false;
    int width = 0;
    int height = 0;
    QString path;
    std::size_t shapes = 0;
    // What it is drawn in.
    PlotScene scene;
    QImage picture;
};

AnimationFrames::AnimationFrames()
    : Clock([] { return QDeadlineTimer::current().deadlineNSecs(); }),
      workers_(static_cast<unsigned>(std::clamp(QThread::idealThreadCount() - 1, 1, kMostWorkers))) {
    pool_.setMaxThreadCount(static_cast<int>(workers_));
}

AnimationFrames::~AnimationFrames() {
    pool_.waitForDone();
}

void AnimationFrames::Take(const ModelState& model, const DefaultsState& defaults, const ViewState& view,
                           bool draggingMouseForGridSearch, bool rectRegion, int width, int height,
                           const QString& path, std::size_t shapes) {
    const qint64 takenAt = Clock();
    Place* place = nullptr;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        placeFree_.wait(lock, [this, &place] {
            place = FreePlace();
            return place != nullptr;
        });
        place->users = 1;
    }
    try {
        // Copied into memory the place already holds, but for the very first place.
        place->model = model;
        place->defaults = defaults;
        place->view = view;
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        place->users = 0;
        throw;
    }
    place->draggingMouseForGridSearch = draggingMouseForGridSearch;
    place->rectRegion = rectRegion;
    place->width = width;
    place->height = height;
    place->path = path;
    place->shapes = shapes;
    // Another place, while there is room for one, is filled by a worker from this one: the window's
    // thread then copies only into memory that has held a model as large.
    Place* spare = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (places_.size() < PlacesFor(shapes)) {
            spare = places_.emplace_back(std::make_unique<Place>()).get();
            spare->users = 1;
            ++place->users;
        }
    }
    const qint64 number = taken_++;
    takenAt_[number] = takenAt;
    pool_.start([this, place, number, gate = WorkerGate] {
        if (gate)
            gate();
        Outcome outcome = Make(*place);
        std::lock_guard<std::mutex> lock(mutex_);
        finished_[number] = std::move(outcome);
        Leave({place});
    });
    if (spare)
        pool_.start([this, place, spare] {
            try {
                spare->model = place->model;
                spare->defaults = place->defaults;
                spare->view = place->view;
            } catch (...) {
                // Left as it is: its first frame fills it.
            }
            std::lock_guard<std::mutex> lock(mutex_);
            Leave({place, spare});
        });
}

unsigned AnimationFrames::PlacesFor(std::size_t shapes) const {
    return static_cast<unsigned>(
        std::clamp<std::size_t>(kShapesInHand / std::max<std::size_t>(shapes, 1), 1, workers_));
}

AnimationFrames::Place* AnimationFrames::FreePlace() {
    if (places_.empty())
        return places_.emplace_back(std::make_unique<Place>()).get();
    for (const std::unique_ptr<Place>& p : places_)
        if (p->users == 0)
            return p.get();
    return nullptr;
}

void AnimationFrames::Leave(std::initializer_list<Place*> left) {
    for (Place* p : left)
        --p->users;
    placeFree_.notify_all();
    QMetaObject::invokeMethod(
        &windowThread_,
        [this] {
            if (PlaceFreed)
                PlaceFreed();
        },
        Qt::QueuedConnection);
}

bool AnimationFrames::PlaceFree() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return places_.empty() || std::any_of(places_.begin(), places_.end(),
                                          [](const std::unique_ptr<Place>& p) { return p->users == 0; });
}

AnimationFrames::Outcome AnimationFrames::Make(Place& place) {
    Outcome outcome;
    outcome.path = place.path;
    try {
        // Room for the plot in one piece, rather than grown a piece at a time.
        place.scene.group.reserve(place.shapes);
        BuildPlot(place.model, place.defaults, place.view.switches,
                  PlotViewOf(place.view, place.draggingMouseForGridSearch, place.rectRegion), place.scene);
        // The frame of an animation: the shape group on a white ground.
        const QSize size(std::max(place.width, 1), std::max(place.height, 1));
        if (place.picture.size() != size)
            place.picture = QImage(size, QImage::Format_RGB32);
        place.picture.fill(Qt::white);
        {
            QPainter g(&place.picture);
            PaintShapeGroup(g, place.scene.group, place.width, place.height);
        }
        outcome.saved = SaveJpegFile(place.path, place.picture, &outcome.reason);
    } catch (const std::exception& e) {
        outcome.reason = FailureText(e);
    } catch (...) {
        outcome.reason = QStringLiteral("the frame could not be drawn");
    }
    return outcome;
}

std::vector<AnimationFrames::Failure> AnimationFrames::Collect() {
    std::vector<Outcome> seen;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // In the order taken: a frame written before one taken earlier waits for it.
        for (auto next = finished_.find(collected_); next != finished_.end();
             next = finished_.find(collected_)) {
            seen.push_back(std::move(next->second));
            finished_.erase(next);
            ++collected_;
        }
    }
    std::vector<Failure> failures;
    const qint64 now = seen.empty() ? 0 : Clock();
    qint64 number = collected_ - static_cast<qint64>(seen.size());
    for (Outcome& outcome : seen) {
        pace.Painted(takenAt_[number], now);
        takenAt_.erase(number++);
        if (!outcome.saved)
            failures.push_back({std::move(outcome.path), std::move(outcome.reason)});
    }
    return failures;
}

std::vector<AnimationFrames::Failure> AnimationFrames::Finish() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        placeFree_.wait(lock, [this] {
            return std::none_of(places_.begin(), places_.end(),
                                [](const std::unique_ptr<Place>& p) { return p->users > 0; });
        });
    }
    return Collect();
}

void AnimationFrames::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(places_, [](const std::unique_ptr<Place>& p) { return p->users == 0; });
}

std::vector<AnimationFrames::Failure> AnimationFrames::End() {
    std::vector<Failure> failures = Finish();
    pool_.waitForDone();
    Release();
    return failures;
}

std::size_t AnimationFrames::PlacesHeld() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return places_.size();
}

bool AnimationFrames::Idle() const {
    return collected_ == taken_;
}

} // namespace ostrel
