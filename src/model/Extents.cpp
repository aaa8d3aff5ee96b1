// Areas between beds and the bounding boxes of the beds and of the shown plot layers.

#include "model/ModelState.h"

#include <cmath>

namespace ostrel {

namespace {

void Widen(const Vertex& p, double& xMin, double& yMin, double& xMax, double& yMax) {
    if (p.x > xMax)
        xMax = p.x;
    if (p.x < xMin)
        xMin = p.x;
    if (p.y > yMax)
        yMax = p.y;
    if (p.y < yMin)
        yMin = p.y;
}

} // namespace

void ModelState::CalcBedArea(Integer i, Integer j, double& area) const {
    const Integer nI = bed(i).nVert;
    const Integer nJ = bed(j).nVert;
    const Integer n = nI + nJ + 1;
    // Room for both beds and the closing point, however many vertices the beds hold.
    Array2<double> polygon(2, n);

    for (Integer k = 1; k <= nI; ++k) {
        polygon(1, k) = beds(i, k).x;
        polygon(2, k) = beds(i, k).y;
    }
    // Go back along bed j from its end nearer the end of bed i, so the outline does not cross itself.
    const Vertex& last = beds(i, nI);
    const double dFirst = std::hypot(beds(j, 1).x - last.x, beds(j, 1).y - last.y);
    const double dLast = std::hypot(beds(j, nJ).x - last.x, beds(j, nJ).y - last.y);
    for (Integer k = 1; k <= nJ; ++k) {
        const Vertex& p = dFirst < dLast ? beds(j, k) : beds(j, nJ + 1 - k);
        polygon(1, nI + k) = p.x;
        polygon(2, nI + k) = p.y;
    }
    polygon(1, n) = polygon(1, 1);
    polygon(2, n) = polygon(2, 1);

    CalcArea(area, n, polygon);
}

void ModelState::CalcArea(double& area, Integer n, const Array2<double>& polygon) const {
    double S1 = 0.0;
    double S2 = 0.0;
    for (Integer k = 1; k <= n - 1; ++k)
        S1 += polygon(1, k) * polygon(2, k + 1);
    for (Integer k = 2; k <= n; ++k)
        S2 += polygon(1, k) * polygon(2, k - 1);
    area = std::abs(S1 - S2) * 0.5 * scale * scale;
}

void ModelState::bedMaxMin(double& xMin, double& yMin, double& xMax, double& yMax) const {
    xMin = beds(1, 1).x;
    yMin = beds(1, 1).y;
    xMax = beds(1, bed(1).nVert).x;
    yMax = beds(1, bed(1).nVert).y;
    for (Integer b = 1; b <= nbeds; ++b)
        for (Integer k = 1; k <= bed(b).nVert; ++k)
            Widen(beds(b, k), xMin, yMin, xMax, yMax);
}

void ModelState::getMaxMin(double& xMin, double& yMin, double& xMax, double& yMax,
                           const ShownLayers& shown) const {
    if (shown.PlotBeds)
        bedMaxMin(xMin, yMin, xMax, yMax);
    if (shown.PlotOldFaults)
        for (Integer f = 1; f <= nfaults; ++f)
            for (Integer k = 1; k <= kOldFaultPoints; ++k)
                Widen(oldFaults(f, k), xMin, yMin, xMax, yMax);
    // The tip is left out: the box holds the fault's fixed vertices.
    if (shown.PlotFault)
        for (Integer k = 1; k <= nr; ++k)
            Widen(xyf(k), xMin, yMin, xMax, yMax);
    if (shown.PlotDigitizedBeds)
        for (Integer b = 1; b <= nDbeds; ++b)
            for (Integer k = 1; k <= dBed(b).nVert; ++k)
                Widen(defBeds(b, k), xMin, yMin, xMax, yMax);
}

} // namespace ostrel
