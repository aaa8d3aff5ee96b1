#include "gridsearch/SearchLoops.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace ostrel {

SearchLoops::SearchLoops(const GridSearchState& s, double faultRamp)
    : rect_(!s.Automate.mouseRegion || s.Automate.rectRegion), nRamp_(s.nRamp), nX_(s.nX), nY_(s.nY),
      nXY_(s.nXY), nPS_(s.nPS), nTSA_(s.nTSA), rampMin_(s.rampMin), rampStep_(s.rampStep), XminGS_(s.XminGS),
      YminGS_(s.YminGS), YmaxGS_(s.YmaxGS), XYstep_(s.XYstep), PSmin_(s.PSmin), PSstep_(s.PSstep),
      TSAmin_(s.TSAmin), TSAstep_(s.TSAstep) {
    if (!rect_) {
        // The line search follows the fault's ramp, set by the dragged line or, for a resumed
        // search, by its interim file; a search not resumed with a step of exactly one unit takes it
        // from the ramp minimum instead.
        lineRamp_ = !s.resumeInversion && s.XYstep == 1.0 ? -s.rampMin / kDegPerRad : faultRamp;
        lineDx_ = std::cos(lineRamp_) * s.XYstep;
        lineDy_ = std::sin(lineRamp_) * s.XYstep;
    }

    const bool empty =
        rect_ ? nRamp_ < 1 || nX_ < 1 || nY_ < 1 || nPS_ < 1 || nTSA_ < 1 : nXY_ < 1 || nPS_ < 1 || nTSA_ < 1;
    if (empty)
        return; // an empty range: no trial at all

    end_ = rect_ ? ModelCount({nRamp_, nX_, nY_, nPS_, nTSA_}) : ModelCount({nXY_, nPS_, nTSA_});
    if (end_ == 0)
        throw std::invalid_argument("its ranges give more trial models than a search can count.");
    LoopCounters start;
    start.iramp = s.iramp_1;
    start.iXloop = s.iXloop_1;
    start.iYloop = s.iYloop_1;
    start.iXYloop = s.iXYloop_1;
    start.iPS = s.iPS_1;
    start.iTSA = s.iTSA_1;
    first_ = IndexFrom(start);
}

Integer SearchLoops::IndexFrom(const LoopCounters& c) const {
    if (end_ == 0)
        return 0;
    // Digits of the tuple, outermost first, with their counts.
    std::array<Integer, 5> digit;
    std::array<Integer, 5> count;
    size_t nDigits;
    if (rect_) {
        digit = {c.iramp, c.iXloop, c.iYloop, c.iPS, c.iTSA};
        count = {nRamp_, nX_, nY_, nPS_, nTSA_};
        nDigits = 5;
    } else {
        digit = {c.iXYloop, c.iPS, c.iTSA, 0, 0};
        count = {nXY_, nPS_, nTSA_, 0, 0};
        nDigits = 3;
    }
    // A loop that has run to its end holds count + 1: its enclosing loop goes on with its next
    // pass, and every loop inside starts again from 1.
    for (size_t i = 0; i < nDigits; ++i)
        digit[i] = std::max<Integer>(digit[i], 1);
    for (size_t i = nDigits; i-- > 0;) {
        if (digit[i] > count[i]) {
            for (size_t j = i; j < nDigits; ++j)
                digit[j] = 1;
            if (i == 0)
                return end_;
            digit[i - 1] += 1;
        }
    }
    Integer index = 0;
    for (size_t i = 0; i < nDigits; ++i)
        index = index * count[i] + (digit[i] - 1);
    return index;
}

LoopCounters SearchLoops::CountersOf(Integer trial) const {
    LoopCounters c;
    c.iTSA = trial % nTSA_ + 1;
    trial /= nTSA_;
    c.iPS = trial % nPS_ + 1;
    trial /= nPS_;
    if (rect_) {
        c.iYloop = trial % nY_ + 1;
        trial /= nY_;
        c.iXloop = trial % nX_ + 1;
        c.iramp = trial / nX_ + 1;
    } else {
        c.iXYloop = trial + 1;
    }
    return c;
}

bool SearchLoops::SamePosition(const LoopCounters& a, const LoopCounters& b) const {
    if (rect_)
        return a.iramp == b.iramp && a.iXloop == b.iXloop && a.iYloop == b.iYloop;
    return a.iXYloop == b.iXYloop;
}

double SearchLoops::RampOf(const LoopCounters& c) const {
    if (!rect_)
        return lineRamp_;
    return -(static_cast<double>(c.iramp - 1) * rampStep_ + rampMin_) / kDegPerRad;
}

Vertex SearchLoops::TipOf(const LoopCounters& c) const {
    if (rect_)
        return {static_cast<double>(c.iXloop - 1) * XYstep_ + XminGS_,
                static_cast<double>(c.iYloop - 1) * XYstep_ + YminGS_};
    // The line starts at the lower left corner of the region and follows the ramp.
    const double along = static_cast<double>(c.iXYloop - 1);
    return {along * lineDx_ + XminGS_, along * lineDy_ + YmaxGS_};
}

double SearchLoops::PSOf(Integer iPS) const {
    return static_cast<double>(iPS - 1) * PSstep_ + PSmin_;
}

double SearchLoops::GammaOf(Integer iTSA) const {
    return static_cast<double>(iTSA - 1) * TSAstep_ + TSAmin_;
}

TrialParams SearchLoops::ParamsOf(const LoopCounters& c) const {
    const Vertex tip = TipOf(c);
    return {RampOf(c), tip.x, tip.y, PSOf(c.iPS), GammaOf(c.iTSA)};
}

LoopCounters SearchLoops::Exhausted() const {
    LoopCounters c;
    c.iramp = nRamp_ + 1;
    c.iXloop = nX_ + 1;
    c.iYloop = nY_ + 1;
    c.iXYloop = nXY_ + 1;
    c.iPS = nPS_ + 1;
    c.iTSA = nTSA_ + 1;
    return c;
}

} // namespace ostrel
