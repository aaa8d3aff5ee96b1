#pragma once
// The canvas gestures: one press-drag-release each, armed by a flag and disarmed by its release,
// and the strain-marker pick of a press with Alt or Ctrl held.

#include <qnamespace.h>

namespace ostrel {

class Window1;

// One gesture of the canvas mouse. The dispatch (CanvasModes) calls a step while the gesture's flag
// is set; positions are canvas pixels, so the internal point is (x - dx, y - dy) with the window's
// scroll offsets, and the press position is the window's Xdown, Ydown.
class CanvasMode {
public:
    virtual ~CanvasMode() = default;
    virtual void Press(int /*x*/, int /*y*/, Qt::KeyboardModifiers /*modifiers*/) {}
    virtual void Drag(int /*x*/, int /*y*/) {}
    virtual void Release(int /*x*/, int /*y*/) {}
    virtual void DoubleClick(int /*x*/, int /*y*/) {}
};

// Moves the scanned picture with the pointer, pixel for pixel at every scale: the press grabs it
// with the closed hand, each drag moves it by the pointer's displacement since the press, and the
// release puts it there and disarms.
class PictureDrag : public CanvasMode {
public:
    explicit PictureDrag(Window1& window) : window_(window) {}
    void Press(int x, int y, Qt::KeyboardModifiers modifiers) override;
    void Drag(int x, int y) override;
    void Release(int x, int y) override;

private:
    void MoveTo(int x, int y);
    Window1& window_;
};

// The release turns the dragged rectangle or line into the grid search's region of tip positions
// and launches the search through Window1::LaunchGridSearch (once the grid search has set it). A
// release during a forward run changes nothing and leaves the drag armed.
class SearchAreaDrag : public CanvasMode {
public:
    explicit SearchAreaDrag(Window1& window) : window_(window) {}
    void Release(int x, int y) override;

private:
    Window1& window_;
};

// Selects the strain marker under the pointer, shows its row on the Info tab and appends its
// strain report to the run log.
class StrainMarkerPick {
public:
    explicit StrainMarkerPick(Window1& window) : window_(window) {}
    void Pick(int x, int y);

private:
    Window1& window_;
};

} // namespace ostrel
