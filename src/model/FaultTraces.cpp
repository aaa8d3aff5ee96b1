#include "model/FaultTraces.h"

#include "model/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrel {

SavedFault SavedMBfault;

namespace {

// Points of a fault trace, as old faults and ad hoc beds made from a fault hold them.
constexpr std::size_t kTracePoints = static_cast<std::size_t>(kOldFaultPoints);

} // namespace

void ModelState::DigFaultTrace(Array1<Vertex>& trace) const {
    // Segment 1 is measured between its vertices: a new fault's first segment carries the open
    // length, not its true one.
    std::vector<double> length(static_cast<std::size_t>(nr) + 1, 0.0);
    const double dx1 = xyf(2).x - xyf(1).x;
    const double dy1 = xyf(2).y - xyf(1).y;
    length[1] = std::sqrt(dx1 * dx1 + dy1 * dy1);
    double T = length[1];
    for (Integer j = 2; j <= nr; ++j) {
        length[static_cast<std::size_t>(j)] = ramplength(j);
        T += ramplength(j);
    }

    std::vector<Vertex> points;
    std::vector<bool> isVertex;
    points.push_back(xyf(1));
    isVertex.push_back(true);
    if (T > 0.0) {
        const double s = T / 499.0;
        for (Integer j = 1; j <= nr; ++j) {
            const Integer inner = WholeSteps(length[static_cast<std::size_t>(j)], s) - 1;
            const double stepX = std::cos(neg * ramp(j)) * s * neg;
            const double stepY = std::sin(neg * ramp(j)) * s;
            for (Integer k = 1; k <= inner; ++k) {
                const Vertex& last = points.back();
                points.push_back({last.x + stepX, last.y + stepY});
                isVertex.push_back(false);
            }
            points.push_back(xyf(j + 1));
            isVertex.push_back(true);
        }
    } else {
        // A fault of no length traces to its lower end only.
        points.assign(kTracePoints, xyf(1));
        isVertex.assign(kTracePoints, true);
    }

    // Short segments each add a point beyond their share; a trace short of its length ends with
    // copies of the tip, so that every one of its points lies on the fault.
    ThinEvenly(points, isVertex, kTracePoints);
    while (points.size() < kTracePoints)
        points.push_back(points.back());

    for (std::size_t k = 0; k < kTracePoints; ++k)
        trace(static_cast<Integer>(k) + 1) = points[k];
}

bool ModelState::Loadfaults() {
    if (nfaults < 1 || nfaults > oldFaults.ub1())
        return false;
    Array1<Vertex> trace(kOldFaultPoints);
    DigFaultTrace(trace);
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        oldFaults(nfaults, k) = trace(k);
    return true;
}

void SavedFault::Save(const ModelState& model) {
    for (Integer i = 1; i <= model.nr + 1; ++i) {
        tempFvert(i) = model.xyf(i);
        initSlipIncr(i) = model.slipIncr(i);
        initSlopeKink(i) = model.slopeKink(i);
        initRamp(i) = model.ramp(i);
        initRampLength(i) = model.ramplength(i);
        initRampSlope(i) = model.rampSlope(i);
    }
    nrOld = model.nr;
    neg = model.neg;
    rampUp = model.RampUp;
}

bool SavedFault::InitMBfault(ModelState& model) const {
    if (!HasFault())
        return false;
    model.nr = nrOld;
    model.neg = neg;
    model.RampUp = rampUp;
    for (Integer i = 1; i <= nrOld + 1; ++i) {
        model.xyf(i) = tempFvert(i);
        model.slipIncr(i) = initSlipIncr(i);
        model.slopeKink(i) = initSlopeKink(i);
        model.ramp(i) = initRamp(i);
        model.ramplength(i) = initRampLength(i);
        model.rampSlope(i) = initRampSlope(i);
    }
    model.CalcIntercepts(true);
    return true;
}

} // namespace ostrel
