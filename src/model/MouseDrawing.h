#pragma once
// The steps of the two lines drawn with the mouse on the plot canvas: a multi-bend fault, built
// segment by segment in the model's fault arrays, and an ad hoc bed, traced vertex by vertex into
// a digitizing buffer that is resampled into the bed after every release. Points are internal
// canvas units; the canvas converts the pointer before it calls these.

#include "model/FaultSegments.h"
#include "model/FaultTraces.h"
#include "model/ModelState.h"

namespace ostrel {

// A fault drawn with the mouse has at most this many segments: the vertex being placed is always
// xyf(nr + 1), and the closing click needs one vertex more than the finished fault.
inline constexpr Integer kMaxDrawnSegments = kFaultVertexBound - 2;

// What a step did to the drawing. Refused: the segment just laid could not slip with the fault
// (SegmentCannotSlip) and was taken away; the drawing goes on from the segment before it, or, for
// the first drawn segment, waits for the first gesture again.
enum class DrawingStep { Going, Finished, Refused };

// While a fault is drawn: the gesture under way lays the first drawn segment (segment 1, or 2 after
// the flat decollement of RampUp), whose vertices its release places; until then the fault's lower
// vertices are not yet its own.
inline bool DrawingFirstSegment(const ModelState& m) {
    return m.RampUp ? m.nr == 2 : m.nr == 1;
}

// The fault steps, on the active fault of a model whose nr counts the fixed segments (0, or 1 with
// RampUp, before the first gesture).
struct FaultDrawing {
    FaultDrawing(ModelState& model, SavedFault& savedFault) : m(model), saved(savedFault) {}

    ModelState& m;
    SavedFault& saved; // receives the finished fault

    // Starts the next segment at the press point D. With the fault already at its largest, the
    // press finishes it instead.
    DrawingStep Press(Vertex D);
    // Moves the newest vertex to P unless the pointer is level with or plumb above the press.
    void Drag(Vertex D, Vertex P);
    // Fixes the segment's end at P; a release on the last vertex finishes the fault. A first
    // gesture that ends where it began gives no direction: without RampUp it is dropped, and after
    // a decollement it finishes the fault at once with the decollement alone, ending at the click. A
    // segment that cannot slip with the fault under the model's folding (SegmentCannotSlip), the first
    // drawn one included (with the decollement that takes its facing), is refused: refused says which
    // and why, and the fault ends at segment nr as before it.
    DrawingStep Release(Vertex D, Vertex P);

    // The segment the last Release refused, and why.
    SegmentVerdict refused;

    // Puts the newest vertex at P and brings every quantity of segment nr and its bend up to date.
    void SegmentUpdate(Vertex P);

private:
    bool FirstGesture() const { return DrawingFirstSegment(m); }
    void Finish();
};

// The buffer an ad hoc bed is traced into: vertices 1..nTempVert, and gaps 1..ngap, each the
// number of the vertex that no line joins to the one before it.
struct BedDigitizing {
    ModelState& m;
    Array1<Vertex>& tempVert;
    Integer& nTempVert;
    Array1<Integer>& gapIndex;
    Integer& ngap;

    // Adds a vertex at D (two at the first press: one stays, one follows the pointer); with gap
    // set the new vertex starts a new piece of the trace.
    void Press(Vertex D, bool gap);
    // The newest vertex follows the pointer.
    void Drag(Vertex P);
    // Fixes the newest vertex at R and resamples the bed. A release within 2 units of the previous
    // vertex finishes the bed without it; a full buffer finishes it with it.
    DrawingStep Release(Vertex R);
    // Finishes the bed without the vertex the second click added.
    void DoubleClick();

private:
    void Resample() { m.ReSampleDefBeds(tempVert, gapIndex, nTempVert, ngap); }
};

} // namespace ostrel
