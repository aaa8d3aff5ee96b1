/*
 * Turns the release of the area drag into the search region: edges are sorted and shifted by the
 * scroll, the tip positions are counted by XYstep, and nothing is stored until the counts pass
 * their check. For a line, the fault's first segment then runs from the release, its tip, toward
 * the press.
 */
#include "gridsearch/SearchArea.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

SearchArea SetSearchArea(GridSearchState& s, ModelState& m, int xDown, int yDown, int x, int y, int dx,
                         int dy) {
    // For example, a press at x 50 and a release at x 10 with dx 5 give xMin 5 and xMax 45.
    const double xMin = std::min(xDown, x) - dx;
    const double xMax = std::max(xDown, x) - dx;
    const double yMin = std::min(yDown, y) - dy;
    const double yMax = std::max(yDown, y) - dy;
    const bool line = !s.Automate.rectRegion;
    if (line && std::hypot(double(x - xDown), double(y - yDown)) < kShortestSearchLine)
        return SearchArea::TooShort;

    Integer nX = 0, nY = 0, nXY = 0, total = 0;
    if (line) {
        nXY = LineCount(xMin, xMax, yMin, yMax, s.XYstep);
        total = ModelCount({s.nPS, nXY, s.nTSA, s.nCConc, s.nAsymm});
    } else {
        nX = SearchCount(xMin, xMax, s.XYstep);
        nY = SearchCount(yMin, yMax, s.XYstep);
        total = ModelCount({nY, nX, s.nPS, s.nTSA, s.nRamp, s.nCConc, s.nAsymm});
    }
    // All checks come before any store, so a refused area leaves search and model untouched.
    if ((line ? nXY : std::min(nX, nY)) < 1 || (!s.resumeInversion && total < 1))
        return SearchArea::NoCount;

    s.XminGS = xMin;
    s.XmaxGS = xMax;
    s.YminGS = yMin;
    s.YmaxGS = yMax;
    if (line)
        s.nXY = nXY;
    else {
        s.nX = nX;
        s.nY = nY;
    }
    // A resumed search keeps the count of the search it continues.
    if (!s.resumeInversion)
        s.totalModels = total;

    if (line) {
        // The line is the fault: its tip at the release, its dip that of the line.
        m.xyf(2).x = x - dx;
        m.xyf(2).y = y - dy;
        // The dip is the angle of the line from the tip back to the press.
        m.ramp(1) = std::atan(((yDown - dy) - m.xyf(2).y) / ((xDown - dx) - m.xyf(2).x));
        m.ramplength(1) = kDrawnOpenSegmentLength;
        m.neg = m.ramp(1) > 0.0 ? -1 : 1;
        m.SetFirstPt();
    }
    return SearchArea::Set;
}

} // namespace ostrel
