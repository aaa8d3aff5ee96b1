#pragma once
// Holds the workers that draw animation frames before they draw, until the test lets them go: which
// frames are still being drawn, and so whether taking the next one finds every place busy, is the
// test's choice, not the machine's. Let go however the test ends, so that no worker is left held.

#include "ui/main/AnimationFrames.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace ostrel::testing {

class HeldFrames {
public:
    // Holds the workers of the frames taken from now on.
    explicit HeldFrames(AnimationFrames& frames) : frames_(frames) {
        frames_.WorkerGate = [gate = gate_] { gate->Pass(); };
    }
    ~HeldFrames() {
        LetGo();
        frames_.WorkerGate = nullptr;
    }
    HeldFrames(const HeldFrames&) = delete;
    HeldFrames& operator=(const HeldFrames&) = delete;

    // The workers held go on, and those of frames taken later are not held.
    void LetGo() { gate_->Open(); }
    // Every place holds a frame whose worker is held: taking another frame waits for a place until
    // the workers are let go.
    bool EveryPlaceHeld() const {
        const std::size_t held = gate_->Held();
        return held > 0 && held == frames_.PlacesHeld();
    }

private:
    // Shared with the workers, which may pass it after the test has ended.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::size_t held = 0; // workers waiting to pass
        void Pass() {
            std::unique_lock<std::mutex> lock(mutex);
            ++held;
            opened.wait(lock, [this] { return open; });
            --held;
        }
        std::size_t Held() {
            std::lock_guard<std::mutex> lock(mutex);
            return held;
        }
        void Open() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                open = true;
            }
            opened.notify_all();
        }
    };

    AnimationFrames& frames_;
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

} // namespace ostrel::testing
