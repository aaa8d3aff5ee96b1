#pragma once
// The order of the trial models of a grid search. The rectangle search (GridXY) nests the loops
// ramp angle, tip x, tip y; the line search (GridLine) steps the tip along a line; inside every
// tip position GridPS_TSA_Disp nests P/S and trishear angle. A suspended search resumes at its
// saved counters, and every loop it completes starts its next pass from 1, so the trials of a
// search, fresh or resumed, are the tuples of counters in lexicographic order from the start
// tuple to the last. SearchLoops numbers them 0, 1, ... and gives each its counters and
// parameters; it holds copies of the ranges, so worker threads may read it while the search state
// changes.

#include "gridsearch/GridSearchState.h"
#include "gridsearch/TrialScoring.h"

namespace ostrel {

struct LoopCounters {
    // Rectangle search: iramp, iXloop, iYloop; line search: iXYloop. Then iPS and iTSA.
    Integer iramp = 1, iXloop = 1, iYloop = 1, iXYloop = 1, iPS = 1, iTSA = 1;
    bool operator==(const LoopCounters&) const = default;
};

class SearchLoops {
public:
    // Reads the kind of search, the ranges, the counts and the start values (the _1 counters).
    // faultRamp, ramp(1) of the model searched, is the ramp of a line search; one with XYstep 1.0
    // that is not resumed (resumeInversion clear) takes it from rampMin instead. A resumed one
    // follows the ramp its interim file holds, which the resume puts into ramp(1).
    SearchLoops(const GridSearchState& search, double faultRamp);
    SearchLoops(const GridSearchState& search, const ModelState& model)
        : SearchLoops(search, model.ramp(1)) {}

    // Whether this is the rectangle search (else the line search along ramp(1)).
    bool Rectangle() const { return rect_; }
    // Index of the first trial to run (from the start values) and one past the last.
    Integer First() const { return first_; }
    Integer End() const { return end_; }

    LoopCounters CountersOf(Integer trial) const;
    // Index of the trial that loops starting from counters c run first (End() when they run none):
    // a loop that holds its count + 1 has run to its end.
    Integer IndexFrom(const LoopCounters& c) const;
    // Whether two trials share their tip position (and ramp angle).
    bool SamePosition(const LoopCounters& a, const LoopCounters& b) const;

    // The trial values of the loops.
    double RampOf(const LoopCounters& c) const;
    Vertex TipOf(const LoopCounters& c) const;
    double PSOf(Integer iPS) const;
    double GammaOf(Integer iTSA) const;
    TrialParams ParamsOf(const LoopCounters& c) const;

    Integer nPS() const { return nPS_; }
    Integer nTSA() const { return nTSA_; }
    // The counters every loop holds once it has run to its end.
    LoopCounters Exhausted() const;

private:
    bool rect_ = true;
    Integer nRamp_ = 0, nX_ = 0, nY_ = 0, nXY_ = 0, nPS_ = 0, nTSA_ = 0;
    double rampMin_ = 0.0, rampStep_ = 0.0;
    double XminGS_ = 0.0, YminGS_ = 0.0, YmaxGS_ = 0.0, XYstep_ = 0.0;
    double PSmin_ = 0.0, PSstep_ = 0.0, TSAmin_ = 0.0, TSAstep_ = 0.0;
    double lineRamp_ = 0.0, lineDx_ = 0.0, lineDy_ = 0.0;
    Integer first_ = 0, end_ = 0;
};

} // namespace ostrel
