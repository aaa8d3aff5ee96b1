#pragma once
// What the plot canvas does with the mouse: every press, drag, release and double click is handed
// to the gestures whose flags are set, in a fixed order, so one press can serve several of them;
// the pointer and drag read-outs, the wheel, the cursor and the pop-up Plot menu are handled here
// for all of them.
//
// Flags and the gestures they arm:
//   Window1::draggingScan                      picture drag       (press, drag, release)
//   Window1::DrawingMBfault                    fault drawing      (press, drag, release)
//   Window1::DrawingBedWithMouse               bed digitizing     (press, drag, release, double click)
//   Grid_Search.draggingMouseForGridSearch     grid-search area   (release)
//   Alt or Ctrl held at a press                strain-marker pick (press)

#include "session/CanvasReadouts.h"
#include "ui/editing/CanvasGestures.h"
#include "ui/main/PlotCanvas.h"

namespace ostrel {

class Window1;

class CanvasModes : public CanvasInput {
public:
    // The dispatch of the main window's canvas, created and installed on first use.
    static CanvasModes& Instance();

    explicit CanvasModes(Window1& window);

    // The fault drawing and the bed digitizing are set by their tools; while one is null its flag
    // arms nothing.
    CanvasMode* faultDrawing = nullptr;  // armed by Window1::DrawingMBfault
    CanvasMode* bedDigitizing = nullptr; // armed by Window1::DrawingBedWithMouse
    PictureDrag pictureDrag;             // armed by Window1::draggingScan
    SearchAreaDrag searchArea;           // armed by Grid_Search.draggingMouseForGridSearch
    StrainMarkerPick strainPick;         // a press with Alt or Ctrl

    // Press: records the press, runs the press steps (picture, fault, bed, then the marker pick),
    // pops up the Plot menu for a secondary button; always takes the press.
    bool MouseDown(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
    // Drag: records the pointer, runs the drag steps (picture, bed, fault), repaints at once and
    // writes both read-outs. While a fault is drawn the pointer is taken within the canvas shown.
    void MouseDrag(int x, int y) override;
    // Release: the release steps (fault, bed, picture, grid-search area), then the drag is over.
    // While a fault is drawn the pointer is taken within the canvas shown.
    void MouseUp(int x, int y) override;
    // Pointer with no button down: the cursor and the position read-out.
    void MouseMove(int x, int y) override;
    void MouseEnter() override;
    // The canvas takes no key.
    bool KeyDown(const QString& key, int qtKey, Qt::KeyboardModifiers modifiers) override;
    // Scrolls one scroll-bar step per wheel notch, horizontally with Shift; never claims the event.
    bool MouseWheel(int x, int y, int deltaX, int deltaY) override;
    // Only the bed digitizing answers a double click.
    void DoubleClick(int x, int y) override;

private:
    bool ShiftHeld() const;
    void KeepToShownCanvas(int& x, int& y) const;
    void ShowCursor();
    CanvasPointer Pointer(int x, int y) const;

    Window1& window_;
    // Wheel turns below one notch (touchpads), kept until they add up to one.
    int wheelRestX_ = 0;
    int wheelRestY_ = 0;
};

} // namespace ostrel
