#pragma once
// The whole state of the grid-search inversion: the ranges and steps of the searched parameters,
// the number of values of each, the nested loop counters with their start values (how a suspended
// search resumes), the best result of the trial being scored and of the whole search, the search
// options, the chi-square table of the current P/S value and the open column-statistics file.
//
// Units are those of the model: canvas pixels with y growing downwards, angles in radians with the
// model's sign, except the ramp range, which stays in degrees as typed; the trishear range holds
// half angles. A displacement is counted in whole increments of slipIncr(1), whose sign says in
// which direction the fault is restored.

#include "model/ForwardRun.h"
#include "model/ModelState.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>

namespace ostrel {

class ColumnStatsFile;
class ModelBeforeSearch;

// What the interim file keeps of the searched model beside the search's state: the first ramp and
// the first slip increment the search ran with.
struct InterimModel {
    double ramp1 = 0.0;
    double slipIncr1 = 0.0;
    InterimModel() = default;
    InterimModel(double ramp, double slipIncr) : ramp1(ramp), slipIncr1(slipIncr) {}
    // A model's own.
    InterimModel(const ModelState& m) : ramp1(m.ramp(1)), slipIncr1(m.slipIncr(1)) {}
};

struct GridSearchState {
    struct SearchOptions {
        bool columnText = false;  // write the column-statistics file
        bool slice2D = false;     // record the trishear angles tried (nothing else to see)
        bool allBeds = false;     // the final pass runs 100 increments past the best and refits beds
        bool toMaxDispl = false;  // trials and column rows always run to the maximum displacement
        bool mouseRegion = false; // with rectRegion clear: a search along a line of tip positions
        bool forceEval = false;   // trials are still scored after a stop request
        bool rectRegion = false;  // a rectangle of tip positions
        bool concSearch = false;
        Integer keyBed = 0;
        bool operator==(const SearchOptions&) const = default;
    };

    // ---- ranges and steps ---------------------------------------------------------------------
    double rampMin = 0.0, rampMax = 0.0, rampStep = 0.0;    // degrees, as typed
    double PSmin = 0.0, PSmax = 0.0, PSstep = 0.0;          // P/S ratio
    double TSAmin = 0.0, TSAmax = 0.0, TSAstep = 0.0;       // trishear half angle, radians
    double DisplMin = 0.0, DisplMax = 0.0, DisplStep = 0.0; // internal units
    double XminGS = 0.0, XmaxGS = 0.0;                      // tip region, internal units
    double YminGS = 0.0, YmaxGS = 0.0;                      // YminGS is the higher elevation
    double XYstep = 0.0;                                    // spacing of the tip positions

    // ---- counts -------------------------------------------------------------------------------
    Integer nRamp = 0, nPS = 0, nTSA = 0, nX = 0, nY = 0, nXY = 0;
    Integer totalModels = 0;
    Integer nModel = 0; // trial models scored so far

    // ---- loop counters and their start values --------------------------------------------------
    // A counter holds the pass under way when the search stops, and its count + 1 once its loop
    // has run to its end.
    Integer iramp = 0, iXloop = 0, iYloop = 0, iXYloop = 0, iPS = 0, iTSA = 0;
    Integer iramp_1 = 1, iXloop_1 = 1, iYloop_1 = 1, iXYloop_1 = 1, iPS_1 = 1, iTSA_1 = 1;
    Integer iCConc_1 = 1, iAsymm_1 = 1;

    // ---- increment bookkeeping ----------------------------------------------------------------
    Integer kmin = 0; // first increment that is fitted
    Integer iii = 0;  // 1 when kmin is 0: column rows start at increment kmin + iii
    Integer kMax = 0; // last increment row of the column file for the current P/S value
    Integer kb = 0;   // key bed, 1-based; 0 when none is chosen

    // ---- best of the trial being scored ----------------------------------------------------------
    double bestChi2 = 0.0, bestK = 0.0;
    double bestX0 = 0.0, bestY0 = 0.0;     // restored (initial) tip
    double bestXold = 0.0, bestYold = 0.0; // trial (present-day) tip
    double bestProp = 0.0, bestDispl = 0.0;
    double bestPS = 0.0, bestGamma = 0.0, bestRamp = 0.0;
    double bestCCconc = 0.0, bestAsymm = 0.0;

    // ---- best of the whole search -----------------------------------------------------------------
    double globalBestchi2 = 0.0, globalbestk = 0.0;
    double globalBestX0 = 0.0, globalBestY0 = 0.0;
    double globalbestXold = 0.0, globalbestYold = 0.0;
    double globalBestProp = 0.0, globalBestDispl = 0.0;
    double globalBestPS = 0.0, globalBestGamma = 0.0, globalbestramp = 0.0;
    double globalBestCCconc = 0.0, globalBestAsymm = 0.0;

    // Increments a trial goes on past its best increment before it stops.
    double theRange = 0.0;

    // What the set-up of this search changed in the program's model, as it was before (SetUpSearch,
    // PrepareResume): a search that restores nothing puts it back. None before a set-up.
    std::shared_ptr<const ModelBeforeSearch> modelBefore;

    // ---- flags --------------------------------------------------------------------------------
    bool suspInv = false;         // the search is to stop, or has stopped
    bool resumeInversion = false; // the running search continues a suspended one
    bool draggingMouseForGridSearch = false;
    bool AdvOpt = false;

    // The concentration and asymmetry sweep (fixed values: one of each).
    double CConcMin = 1.0, CConcStep = 0.0, AsymmMin = 0.0, AsymmStep = 0.0;
    Integer nCConc = 1, nAsymm = 1;

    SearchOptions Automate;

    // Chi-square of the key-bed fit by increment k (rows) and trishear counter (columns), for the
    // current P/S value; ChiComputed marks the cells that value's trials computed. Sized by each
    // search to its trishear angles and the increments its trials reach; filled only while the
    // column-statistics file is written, its one reader.
    Array2<double> ChiMatrix;
    Array2<std::uint8_t> ChiComputed;

    // The open column-statistics file, or none.
    std::shared_ptr<ColumnStatsFile> tout;

    Integer ticks_Start = 0, ticks_End = 0;
    // The models scored when the clock started: a resumed search's earlier ones, timed by no clock.
    Integer nModelAtStart = 0;

    // ==== procedures ============================================================================
    // Start values of a fresh search: every loop from 1, and the first column row.
    void InitLoopCounters();
    // A fresh search starts from no best model.
    void ResetGlobalBest();
    // Asks for a file and writes the interim file of the stopped search (InterimFile.cpp); after a
    // place where it cannot be written, says why and asks again. Whether it was written: false when
    // the user declined.
    bool WriteInterim(const InterimModel& model) const;
};

using SearchOptions = GridSearchState::SearchOptions;

// The program's grid search.
extern GridSearchState Grid_Search;

// Start value of a trial's best chi-square: a fit must be smaller to count.
inline constexpr double kNoFit = 1.0e12;
// bestK of a trial before its first fit.
inline constexpr double kNoBestIncrement = 1000.0;
// theRange of every search the form sets up or a resume continues.
inline constexpr double kRestorationWindow = 50.0;

// Whether a search has a best model: a trial, of this search or of the one it resumed, fitted the key
// bed (a chi-square below kNoFit).
bool SearchFoundFit(const GridSearchState& search);

// The most trishear angles a search may try: the record of the angles tried and the chi-square
// table hold a column for each.
inline constexpr Integer kMaxTrishearAngles = Integer{1} << 20;
// The increments the longest trial takes: a trial restores until its increment reaches displMax
// over slipIncr, and takes at least one. Every trial and the final pass stop there (the one rule of
// where a trial ends), and no best increment of a search lies past it. A trial may take at most
// kMaxRunIncrements of them (IncrementsFit), the bound of a forward run: it bounds the time one
// trial, or the final pass, can keep the search from stopping. Not a number for a quotient that is
// not one.
double LongestTrialIncrements(double displMax, double slipIncr);
// The last increment of a trial whose best increment so far is bestK (kNoBestIncrement before its
// first fit): the first whole increment more than theRange past bestK, unless the trial runs to the
// maximum displacement, and never past longest (LongestTrialIncrements). A trial stops once its
// increment reaches it; a bound that is not a number is no bound.
inline double TrialLastIncrement(double bestK, double theRange, bool toMaxDispl, double longest) {
    if (toMaxDispl)
        return longest;
    return std::fmin(std::floor(bestK + theRange) + 1.0, longest);
}
// The last increment a trial can fit while it has found no fit yet (TrialLastIncrement of
// kNoBestIncrement). A search whose first fitted increment (kmin) lies past it fits nothing in any
// trial.
double LastIncrementWithoutFit(double displMax, double slipIncr, double theRange, bool toMaxDispl);

// The number of trial models of a search whose loops have these counts: their product, or 0 when
// it does not fit an Integer.
Integer ModelCount(std::initializer_list<Integer> counts);

// The most values one range of a search may count: a count must fit the tables sized by it.
inline constexpr Integer kMostRangeValues = std::numeric_limits<std::int32_t>::max();

// Number of values min, min + step, ... that reach max: trunc((max - min) / step + 1 + 1e-9), so a
// typed maximum is not lost to round-off; 1 when min = max and step is 0. Returns 0 for a range
// that gives no finite count from 1 to kMostRangeValues (a step of 0 with min != max, a step that
// leads away from max, a non-finite entry, or too many values): such a range is refused before
// anything changes.
Integer SearchCount(double min, double max, double step);
// Whether the steps of a range lead from min to max, however many values they count: SearchCount
// is 0 for such a range only when it counts more than kMostRangeValues.
bool StepReaches(double min, double max, double step);

// Number of tip positions along the line across the region: the diagonal's length over the step.
Integer LineCount(double xMin, double xMax, double yMin, double yMax, double step);

// The slip increment of a search may not be larger than the displacement step (already made
// positive): an increment whose magnitude is larger takes the step's size, keeping its sign.
double CappedSlipIncrement(double slipIncr, double displStep);

// The recorded full trishear angle in whole degrees of a half angle in radians: 70 degrees is 70.
Integer RecordedAngle(double gamma);

} // namespace ostrel
