#pragma once
// The multi-bend fault last drawn with the mouse, kept when its drawing is finished so that File >
// New can start the next model on the same fault. It lives until the program ends: loading or
// building another model does not clear it.

#include "model/ModelState.h"

namespace ostrel {

struct SavedFault {
    Integer nrOld = 0; // number of segments of the kept fault; 0 until a drawing is finished
    Array1<Vertex> tempFvert{kFaultVertexBound};
    Array1<double> initSlipIncr{kFaultVertexBound};
    Array1<double> initSlopeKink{kFaultVertexBound};
    Array1<double> initRamp{kFaultVertexBound};
    Array1<double> initRampLength{kFaultVertexBound};
    Array1<double> initRampSlope{kFaultVertexBound};
    // Which way the fault faces and whether it rises from a decollement, as it was drawn: the
    // model's may have changed since, with a fault typed in Start New Fault.
    Integer neg = 0;
    bool rampUp = false;

    // Keeps the model's fault as it is now: nr, the way it faces, whether it rises from a
    // decollement, vertices 1..nr+1 and the slip increment, kink slope, ramp angle, ramp length and
    // ramp slope of indices 1..nr+1.
    void Save(const ModelState& model);

    // A finished drawing has been kept, so File > New may offer it again.
    bool HasFault() const { return nrOld >= 1; }

    // Puts the kept fault back into the model (nr, its facing and decollement, the vertices and the
    // five per-segment values) and recomputes the intercepts of the boundaries, segments and kinks.
    // Nothing else changes.
    // Returns false and leaves the model as it was while no drawing has been kept.
    bool InitMBfault(ModelState& model) const;
};

// The fault kept by the program's main window.
extern SavedFault SavedMBfault;

} // namespace ostrel
