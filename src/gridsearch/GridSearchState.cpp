#include "gridsearch/GridSearchState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrel {

GridSearchState Grid_Search;

namespace {

// Guards a count against the round-off of a quotient that should be whole.
constexpr double kCountSlack = 1e-9;

// The values a quotient of a range's length by its step counts, before any bound.
double ValuesOf(double quotient) {
    return std::trunc(quotient + 1.0 + kCountSlack);
}

Integer CountOf(double values) {
    if (!std::isfinite(values) || values < 1.0 || values > static_cast<double>(kMostRangeValues))
        return 0;
    return static_cast<Integer>(values);
}

// The values of a range; not a number for an entry that is not finite.
double RangeValues(double min, double max, double step) {
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step))
        return std::numeric_limits<double>::quiet_NaN();
    if (step == 0.0)
        return min == max ? 1.0 : 0.0;
    return ValuesOf((max - min) / step);
}

} // namespace

void GridSearchState::InitLoopCounters() {
    iXYloop_1 = 1;
    iPS_1 = 1;
    iTSA_1 = 1;
    iramp_1 = 1;
    iXloop_1 = 1;
    iYloop_1 = 1;
    iCConc_1 = 1;
    iAsymm_1 = 1;
    iii = kmin == 0 ? 1 : 0;
}

void GridSearchState::ResetGlobalBest() {
    globalBestchi2 = kNoFit;
    globalbestk = 0.0;
    globalBestX0 = globalBestY0 = 0.0;
    globalbestXold = globalbestYold = 0.0;
    globalBestProp = globalBestDispl = 0.0;
    globalBestPS = globalBestGamma = globalbestramp = 0.0;
    globalBestCCconc = globalBestAsymm = 0.0;
}

bool SearchFoundFit(const GridSearchState& s) {
    return s.globalBestchi2 < kNoFit;
}

Integer SearchCount(double min, double max, double step) {
    return CountOf(RangeValues(min, max, step));
}

bool StepReaches(double min, double max, double step) {
    return RangeValues(min, max, step) >= 1.0;
}

Integer LineCount(double xMin, double xMax, double yMin, double yMax, double step) {
    const double length = std::sqrt((xMax - xMin) * (xMax - xMin) + (yMax - yMin) * (yMax - yMin));
    if (!std::isfinite(length) || !std::isfinite(step))
        return 0;
    if (step == 0.0)
        return length == 0.0 ? 1 : 0;
    return CountOf(ValuesOf(length / step));
}

double LongestTrialIncrements(double displMax, double slipIncr) {
    const double increments = std::ceil(std::abs(displMax / slipIncr));
    return increments < 1.0 ? 1.0 : increments; // keeps a quotient that is not a number
}

double LastIncrementWithoutFit(double displMax, double slipIncr, double theRange, bool toMaxDispl) {
    return TrialLastIncrement(kNoBestIncrement, theRange, toMaxDispl,
                              LongestTrialIncrements(displMax, slipIncr));
}

Integer ModelCount(std::initializer_list<Integer> counts) {
    Integer total = 1;
    for (Integer n : counts)
        if (__builtin_mul_overflow(total, n, &total))
            return 0;
    return total;
}

double CappedSlipIncrement(double slipIncr, double displStep) {
    return std::abs(slipIncr) > displStep ? std::copysign(displStep, slipIncr) : slipIncr;
}

Integer RecordedAngle(double gamma) {
    const double degrees = std::trunc(2.0 * gamma * kDegPerRad + kCountSlack);
    // An angle that is not a number records as 0; the full angle lies within a turn otherwise.
    if (!std::isfinite(degrees))
        return 0;
    return static_cast<Integer>(std::clamp(degrees, -1.0e15, 1.0e15));
}

} // namespace ostrel
