#pragma once
// Trishear kinematics of one slip increment: the tip propagates (MoveFault) and every material
// point moves by the domain it lies in (MovePt): the trishear zone, the footwall or the hanging
// wall. Works on the model state it is given, so the program's model and a grid-search worker's
// copy each have their own Kinematics.

#include "model/ModelState.h"

namespace ostrel {

struct Kinematics {
    explicit Kinematics(ModelState& model) : m(&model) {}

    ModelState* m;

    // Filled by the caller before the first increment of a run or a trial.
    Array1<double> RampSin{kFaultVertexBound};
    Array1<double> RampCos{kFaultVertexBound};
    double TanAlpha = 0.0;

    // Direction cosines of the trishear frame, a[row][column] with rows and columns 1..2.
    double a[3][3] = {};
    // tan(gamma) and the concentration exponent, set by TStrans on every call.
    double tg = 0.0;
    double s = 0.0;
    // Set by TS_coordTrans from RampSin, RampCos and neg: every segment runs forward and rises or
    // lies level, so MovePt may take the short forms of its footwall and zone tests.
    bool allRiseForward = true;

    // Fills a, and allRiseForward, once RampSin and RampCos are filled.
    void TS_coordTrans();
    // Takes the first segment's sine and cosine from the model's first ramp, then the frame.
    void FrameFromFirstRamp();
    // How MovePt finds the footwall of segment i: +1 or -1, the sign of x - xr (xr the x of the
    // segment's line at the point's height) on the footwall side; or 0 when the point's y is
    // compared with the line's y at its x, the footwall below. Needs RampSin and RampCos.
    double FootwallSideByX(Integer i) const;
    // Whether the trishear zone's footwall boundary runs from the tip back against the fault sense
    // (a fault leaning back past the vertical by more than the zone's footwall half) while its
    // hanging-wall boundary rises; never behind a tip that rises forward. Needs the frame.
    bool FootwallBoundaryRunsBack() const;
    void MoveFault();
    void MovePt(double& x, double& y);
    // MovePt with the full footwall and zone tests (anyWay) or with their short forms.
    template <bool anyWay> void MovePtBy(double& x, double& y);
    void HWtrans(double& x, double& y, Integer seg);
    void HWtransSS(double& x, double& y, Integer seg);
    void TStrans(double& x, double& y);
    void TStransAsymm(double& x, double& y);
};

} // namespace ostrel
