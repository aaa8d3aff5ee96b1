#pragma once
// How often the canvas is painted while a forward run goes on. A paint of a large model takes far
// longer than an increment of it (a thousand beds of a thousand points: some 150 ms against 30 ms),
// and a paint at every tick of the run's timer would pace the run. After a paint that took p, the
// next is due once three times p has passed since it ended, but a second at the most: painting then
// takes at most a quarter of the run's time, the fold is still seen to grow however long one paint
// took (the first after a new model also grows the plot's buffers), and a small model is painted at
// every tick as before.

#include <QtGlobal>

namespace ostrel {

class PaintPace {
public:
    // How many times a paint's own length the canvas rests after it, and the longest rest.
    static constexpr qint64 kRest = 3;
    static constexpr qint64 kLongestRestNs = 1'000'000'000;

    // A pace whose rests are never longer than longestRestNs.
    explicit PaintPace(qint64 longestRestNs = kLongestRestNs) : longestRestNs_(longestRestNs) {}

    // A paint ran from startNs to endNs, on one steady clock in nanoseconds.
    void Painted(qint64 startNs, qint64 endNs);
    // Whether a paint asked for at nowNs, on the same clock, is due.
    bool Due(qint64 nowNs) const;

private:
    qint64 longestRestNs_;
    bool painted_ = false;
    qint64 lastEndNs_ = 0;
    qint64 restNs_ = 0;
};

} // namespace ostrel
