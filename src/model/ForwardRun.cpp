#include "model/ForwardRun.h"

#include <cmath>

namespace ostrel {

namespace {

// The increment the accumulated slip grows by in a run: the entered one, or on a single segment
// under similar folding the one Start derives from it.
double RunSlipIncr(const ModelState& m) {
    return !m.parallel && m.nr == 1 ? m.SimilarSlipIncr(1) : m.EnteredSlipIncr();
}

} // namespace

bool IncrementsFit(double slip, double slipIncr) {
    return std::abs(slip / slipIncr) <= kMaxRunIncrements;
}

bool ForwardRun::SlipReached() const {
    // The slip still to go, in increments: none or less once the total is reached or passed in the
    // direction of slip, whatever the signs.
    const double s = m_.slipIncr(1);
    return s != 0.0 && (m_.Slip - m_.displ) / s <= kSlipSliver;
}

void ForwardRun::SettleOnTotal() {
    const double s = m_.slipIncr(1);
    if (s != 0.0 && m_.displ != m_.Slip && std::abs((m_.Slip - m_.displ) / s) <= kSlipSliver)
        m_.displ = m_.Slip;
}

void ForwardRun::Start() {
    StopNow = SlipReached(); // a run that has already reached its total ends at once
    for (Integer i = 1; i <= m_.nr; ++i) {
        k_.RampSin(i) = std::sin(m_.ramp(i));
        k_.RampCos(i) = std::cos(m_.ramp(i));
    }
    k_.TanAlpha = std::tan(m_.Alpha);
    // Every run starts from the increment the user entered: a single segment under similar folding
    // keeps its derived increment in slipIncr(1), and deriving again from that would enlarge the
    // increment with every Continue.
    const double entered = m_.EnteredSlipIncr();
    m_.slipIncr(1) = entered;
    m_.derivedSlipIncr = 0.0;
    if (!m_.parallel) {
        // Similar folding: the active segment slips so that the inclined shear keeps the increment.
        m_.slipIncr(m_.nr) = m_.SimilarSlipIncr(m_.nr);
        if (m_.nr == 1) {
            m_.enteredSlipIncr = entered;
            m_.derivedSlipIncr = m_.slipIncr(1);
        }
    }
    m_.CloseInnerSegments();
    k_.TS_coordTrans();
    counter_ = 0;
}

void ForwardRun::MovePoint(Vertex& v) {
    double x = v.x;
    double y = v.y;
    k_.MovePt(x, y);
    v = {x, y};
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

bool ForwardRun::RunToDisplay() {
    while (Step())
        if (DisplayDue())
            return true;
    return false;
}

void ForwardRun::RunToEnd() {
    while (Step()) {
    }
}

double ContinuedSlip(const ModelState& m) {
    // Four tests in turn, each on the total the previous one left: the signs of the increment and of
    // the total decide in which direction "reached" is measured.
    const double s = m.slipIncr(1);
    double Slip = m.Slip;
    if (s > 0.0 && Slip >= 0.0 && Slip <= m.displ)
        Slip += m.firstSlip;
    if (s < 0.0 && Slip < 0.0 && Slip >= m.displ)
        Slip += m.firstSlip;
    if (s > 0.0 && Slip < 0.0 && Slip <= m.displ)
        Slip += m.firstSlip;
    if (s < 0.0 && Slip >= 0.0 && Slip >= m.displ)
        Slip += m.firstSlip;
    return Slip;
}

void ExtendSlipForContinue(ModelState& m) {
    m.Slip = ContinuedSlip(m);
}

QString RunRefusal(const ModelState& m, double total) {
    const double s = RunSlipIncr(m);
    if (s == 0.0)
        return kRunIncrementZero;
    // A total already reached or passed ends the run at once, however far behind it lies.
    const double toGo = total - m.displ;
    if (!(toGo / s <= 0.0) && !IncrementsFit(toGo, s))
        return kRunTooLong;
    return QString();
}

} // namespace ostrel
