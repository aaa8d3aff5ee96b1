/*
 * Painted stores the rest that Due waits out. For example, a 150 ms paint makes Due false until
 * 450 ms after it ended.
 */
#include "ui/main/PaintPace.h"

#include <algorithm>

namespace ostrel {

void PaintPace::Painted(qint64 startNs, qint64 endNs) {
    painted_ = true;
    lastEndNs_ = endNs;
    restNs_ = std::clamp<qint64>(kRest * (endNs - startNs), 0, longestRestNs_);
}

bool PaintPace::Due(qint64 nowNs) const {
    // Before the first paint every request is due.
    return !painted_ || nowNs - lastEndNs_ >= restNs_;
}

} // namespace ostrel
