#include "model/ForwardRun.h"

#include <cmath>
#include <limits>

namespace ostrel {

bool IncrementsFit(double slip, double slipIncr) {
    return std::abs(slip / slipIncr) <= kMaxRunIncrements;
}

void CarryEnteredIncrement(ModelState& m) {
    // Every run starts from the increment the user entered: a single segment under similar folding
    // keeps its derived increment in slipIncr(1), and deriving again from that would enlarge the
    // increment with every Continue.
    const double entered = m.EnteredSlipIncr();
    m.slipIncr(1) = entered;
    m.derivedSlipIncr = 0.0;
    if (!m.parallel) {
        // Similar folding: the active segment slips so that the inclined shear keeps the increment.
        m.slipIncr(m.nr) = m.SimilarSlipIncr(m.nr);
        if (m.nr == 1) {
            m.enteredSlipIncr = entered;
            m.derivedSlipIncr = m.slipIncr(1);
        }
    }
}

double RunSlipIncr(const ModelState& m) {
    return !m.parallel && m.nr == 1 ? m.SimilarSlipIncr(1) : m.EnteredSlipIncr();
}

bool TotalReached(double total, double displ, double slipIncr, double roundOff) {
    // The slip still to go in the direction of slip: none or less once the total is met or passed,
    // whatever the signs.
    if (slipIncr > 0.0)
        return total - displ <= roundOff;
    if (slipIncr < 0.0)
        return displ - total <= roundOff;
    return false;
}

double RunIncrements(const ModelState& m, double total, double roundOff) {
    // The steps of the run and its settling on the total, on the slip alone: each increment adds its
    // round-off to the bound, as Step and RoundOff do.
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const double s = RunSlipIncr(m);
    const double most = 0.5 * std::abs(s);
    double displ = m.displ;
    double carried = roundOff;
    const auto bound = [&] { return std::fmin(carried + eps * std::abs(total), most); };
    double n = 0.0;
    while (!TotalReached(total, displ, s, bound()) && n <= kMaxRunIncrements) {
        displ += s;
        carried += eps * (std::abs(displ) + std::abs(s));
        n += 1.0;
        if (displ != total && std::abs(total - displ) <= bound())
            displ = total;
    }
    return n;
}

double ForwardRun::RoundOff() const {
    // Each addition of an increment rounds the new sum to the nearest double: an error of at most
    // half an ulp of the sum, under epsilon times its size. The increment itself may stand for a
    // typed decimal it misses by up to that much of its size, and the total likewise. Summed over
    // the increments, this is the classic running bound of a sum's round-off, far below any
    // remainder of a typed total (a thousand increments of 0.1 to 100: some 1e-11 against a sum
    // 1.4e-12 short of 100). It is capped at half an increment: a sum whose round-off could reach
    // that tells increments apart no more.
    constexpr double eps = std::numeric_limits<double>::epsilon();
    const double carried = m_.displ == lastDispl_ ? roundOff_ : 0.0;
    return std::fmin(carried + eps * std::abs(m_.Slip), 0.5 * std::abs(m_.slipIncr(1)));
}

bool ForwardRun::SlipReached() const {
    return TotalReached(m_.Slip, m_.displ, m_.slipIncr(1), RoundOff());
}

void ForwardRun::SettleOnTotal() {
    const double s = m_.slipIncr(1);
    if (s != 0.0 && m_.displ != m_.Slip && std::abs(m_.Slip - m_.displ) <= RoundOff()) {
        m_.displ = m_.Slip;
        roundOff_ = 0.0;
    }
    lastDispl_ = m_.displ;
}

void ForwardRun::Start() {
    // A slip set since the last increment carries none of its round-off. One within round-off of
    // the total stands on it, so that Continue finds it reached as this run does.
    if (m_.displ != lastDispl_)
        roundOff_ = 0.0;
    SettleOnTotal();
    StopNow = SlipReached(); // a run that has already reached its total ends at once
    for (Integer i = 1; i <= m_.nr; ++i) {
        k_.RampSin(i) = std::sin(m_.ramp(i));
        k_.RampCos(i) = std::cos(m_.ramp(i));
    }
    k_.TanAlpha = std::tan(m_.Alpha);
    CarryEnteredIncrement(m_);
    m_.CloseInnerSegments();
    k_.TS_coordTrans();
    counter_ = 0;
    moved_ = 0;
}

void ForwardRun::MovePoint(Vertex& v) {
    double x = v.x;
    double y = v.y;
    k_.MovePt(x, y);
    v = {x, y};
    ++moved_;
}

bool ForwardRun::Step() {
    if (StopNow)
        return false;
    if (SlipReached()) {
        StopNow = true;
        return false;
    }
    // A mouse press stops the run, but only after this increment.
    if (MouseDown && MouseDown())
        StopNow = true;
    ++counter_;

    if (m_.nr > 1 && m_.parallel)
        m_.AdjustSlipIncr();
    k_.MoveFault();
    roundOff_ += std::numeric_limits<double>::epsilon() * (std::abs(m_.displ) + std::abs(m_.slipIncr(1)));
    lastDispl_ = m_.displ;

    for (Integer i = 1; i <= m_.nbeds; ++i)
        for (Integer k = 1; k <= m_.bed(i).nVert; ++k)
            MovePoint(m_.beds(i, k));

    if (m_.ClipGrowth && m_.nbedsStart < m_.nbeds)
        for (Integer k = 1; k <= m_.nSurfVert; ++k)
            MovePoint(m_.surface(k));

    if (m_.n_ellipse > 0 && m_.calcStrain)
        for (Integer n = 1; n <= m_.n_ellipse; ++n)
            for (Integer k = 1; k <= m_.ptperEllps; ++k)
                MovePoint(m_.ellipse(n, k));

    for (Integer f = 1; f <= m_.nfaults; ++f)
        for (Integer k = 1; k <= kOldFaultPoints; ++k)
            MovePoint(m_.oldFaults(f, k));

    if (m_.plotPP) {
        for (Integer p = 1; p <= m_.nPP; ++p) {
            const Integer last = m_.nPPsteps(p);
            // A full path stops growing; its particle is no longer followed.
            if (last >= m_.PP.ub2())
                continue;
            Vertex moved = m_.PP(p, last);
            MovePoint(moved);
            // A particle that did not move adds no point.
            if (moved.x != m_.PP(p, last).x || moved.y != m_.PP(p, last).y) {
                m_.nPPsteps(p) = last + 1;
                m_.PP(p, last + 1) = moved;
            }
        }
    }
    SettleOnTotal();
    return true;
}

bool ForwardRun::DisplayDue() const {
    return m_.i_display == 0 || counter_ % m_.i_display == 0;
}

void ForwardRun::RunToEnd() {
    while (Step()) {
    }
}

double ContinuedSlip(const ModelState& m, double roundOff) {
    // Four tests in turn, each on the total the previous one left: the signs of the increment and of
    // the total decide in which direction "reached" is measured.
    const double s = m.slipIncr(1);
    double Slip = m.Slip;
    const auto reached = [&] { return TotalReached(Slip, m.displ, s, roundOff); };
    if (s > 0.0 && Slip >= 0.0 && reached())
        Slip += m.firstSlip;
    if (s < 0.0 && Slip < 0.0 && reached())
        Slip += m.firstSlip;
    if (s > 0.0 && Slip < 0.0 && reached())
        Slip += m.firstSlip;
    if (s < 0.0 && Slip >= 0.0 && reached())
        Slip += m.firstSlip;
    return Slip;
}

} // namespace ostrel
