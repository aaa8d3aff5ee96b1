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

    void TS_coordTrans();
    void MoveFault();
    void MovePt(double& x, double& y);
    void HWtrans(double& x, double& y, Integer seg);
    void HWtransSS(double& x, double& y, Integer seg);
    void TStrans(double& x, double& y);
    void TStransAsymm(double& x, double& y);
};

} // namespace ostrel
