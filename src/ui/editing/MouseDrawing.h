#pragma once
// The canvas gestures that draw a multi-bend fault and digitize an ad hoc bed; each works on the
// main window's model and closes its instruction palette when the line is finished.

#include "ui/editing/CanvasGestures.h"

namespace ostrel {

class FaultDrawingMode : public CanvasMode {
public:
    explicit FaultDrawingMode(Window1& window) : window_(window) {}
    void Press(int x, int y, Qt::KeyboardModifiers modifiers) override;
    void Drag(int x, int y) override;
    void Release(int x, int y) override;

private:
    void Finished();
    Window1& window_;
};

class BedDigitizingMode : public CanvasMode {
public:
    explicit BedDigitizingMode(Window1& window) : window_(window) {}
    void Press(int x, int y, Qt::KeyboardModifiers modifiers) override;
    void Drag(int x, int y) override;
    void Release(int x, int y) override;
    void DoubleClick(int x, int y) override;

private:
    void Finished();
    Window1& window_;
};

// Gives the main window's canvas its fault drawing and bed digitizing; once, at start-up.
void InstallDrawingModes(Window1& window);

// Ends the ad hoc bed being digitized, if any, with the vertices it holds, and closes its palette.
void EndBedDigitizing(Window1& window);

} // namespace ostrel
