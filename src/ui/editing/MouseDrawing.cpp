/*
 * Connects the canvas gestures to fault drawing and bed digitizing. Each mode turns canvas pixels
 * into internal points by removing the scroll offsets. It then hands them to the model's
 * FaultDrawing or to the window's bed-vertex steps. A step reported as finished ends the drawing
 * and deletes its palette. InstallDrawingModes hands the canvas dispatch static instances of both
 * modes; until it has run, their flags arm nothing.
 */
#include "ui/editing/MouseDrawing.h"

#include "model/MouseDrawing.h"
#include "model/Platform.h"
#include "session/ModelDialogs.h"
#include "ui/editing/CanvasModes.h"
#include "ui/main/DrawingBed.h"
#include "ui/main/DrawingFault.h"
#include "ui/main/Window1.h"

namespace ostrel {

namespace {

// Canvas pixel minus scroll offset: with dx 30, a click at x 100 becomes internal x 70.
Vertex Internal(const ViewState& view, int x, int y) {
    return {static_cast<double>(x - view.dx), static_cast<double>(y - view.dy)};
}

// Each fault step builds a new FaultDrawing over the global model and SavedMBfault.
FaultDrawing Fault() {
    return {GlobalModule, SavedMBfault};
}

} // namespace

// ---- fault ------------------------------------------------------------------------------------

void FaultDrawingMode::Press(int x, int y, Qt::KeyboardModifiers) {
    if (Fault().Press(Internal(window_.View(), x, y)) == DrawingStep::Finished)
        Finished();
}

void FaultDrawingMode::Drag(int x, int y) {
    const ViewState& view = window_.View();
    // Both the press point and the current point are converted with the same current offsets.
    Fault().Drag(Internal(view, view.Xdown, view.Ydown), Internal(view, x, y));
}

void FaultDrawingMode::Release(int x, int y) {
    const ViewState& view = window_.View();
    // Kept in a variable so that its refused member can be read after Release.
    FaultDrawing fault = Fault();
    const DrawingStep step = fault.Release(Internal(view, view.Xdown, view.Ydown), Internal(view, x, y));
    if (step == DrawingStep::Finished)
        Finished();
    if (step == DrawingStep::Refused) {
        // The fault stands without the refused segment under the message, its gesture ended.
        window_.EndMouseDrag();
        window_.Refresh(Window1::RefreshRepaint);
        Platform().MsgBox(DrawnSegmentRefusal(GlobalModule, fault.refused));
    }
}

void FaultDrawingMode::Finished() {
    window_.FinishFaultDrawing();
    // Deleted at once, so that the next drawing shows a palette of its own.
    delete DrawingFault::Existing();
    window_.Refresh();
}

// ---- bed --------------------------------------------------------------------------------------

void BedDigitizingMode::Press(int x, int y, Qt::KeyboardModifiers modifiers) {
    // Alt is often taken by the window manager, so Ctrl makes a gap as well.
    const bool gap = modifiers & (Qt::AltModifier | Qt::ControlModifier);
    window_.PressBedVertex(Internal(window_.View(), x, y), gap);
}

void BedDigitizingMode::Drag(int x, int y) {
    window_.DragBedVertex(Internal(window_.View(), x, y));
}

void BedDigitizingMode::Release(int x, int y) {
    // Only a finished step ends the bed; any other result keeps digitizing.
    if (window_.ReleaseBedVertex(Internal(window_.View(), x, y)) == DrawingStep::Finished)
        Finished();
}

void BedDigitizingMode::DoubleClick(int, int) {
    // A double click always finishes the bed, whatever DoubleClickBed did.
    window_.DoubleClickBed();
    Finished();
}

void BedDigitizingMode::Finished() {
    EndBedDigitizing(window_);
    window_.Refresh();
}

void EndBedDigitizing(Window1& window) {
    window.EndBedDrawing();
    delete DrawingBed::Existing();
}

void InstallDrawingModes(Window1& window) {
    // Function-local statics are built once, with the first call's window. Later calls reuse them
    // and only set the dispatch pointers again.
    static FaultDrawingMode fault(window);
    static BedDigitizingMode bed(window);
    CanvasModes& modes = CanvasModes::Instance();
    modes.faultDrawing = &fault;
    modes.bedDigitizing = &bed;
}

} // namespace ostrel
