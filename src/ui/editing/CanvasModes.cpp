#include "ui/editing/CanvasModes.h"

#include "gridsearch/GridSearchState.h"
#include "ui/main/Cursors.h"
#include "ui/main/MenuItems.h"
#include "ui/main/Window1.h"

#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

namespace ostrel {

namespace {

// Wheel deltas come in eighths of a degree; one notch of a mouse wheel is 15 degrees.
constexpr int kWheelNotch = 120;

// Whole notches in rest, which keeps what is left over. A wheel turned towards the user (negative
// delta) scrolls down or right: the scroll bar's value grows.
int TakeNotches(int& rest, int delta) {
    rest -= delta;
    const int notches = rest / kWheelNotch;
    rest -= notches * kWheelNotch;
    return notches;
}

} // namespace

CanvasModes& CanvasModes::Instance() {
    static CanvasModes* modes = nullptr;
    if (!modes) {
        Window1& window = Window1::Instance();
        modes = new CanvasModes(window); // lives as long as the window, until the program ends
        window.InstallCanvasInput(modes);
    }
    return *modes;
}

CanvasModes::CanvasModes(Window1& window)
    : pictureDrag(window), searchArea(window), strainPick(window), window_(window) {}

bool CanvasModes::ShiftHeld() const {
    return window_.Canvas1->EventModifiers().testFlag(Qt::ShiftModifier);
}

void CanvasModes::KeepToShownCanvas(int& x, int& y) const {
    // The canvas takes a drag and its release wherever the pointer goes, beyond its edges and under
    // the scroll bars that cover its right and bottom edges. A fault vertex laid there could not be
    // clicked on: the click meant to finish the fault on its tip would land on a scroll bar and
    // scroll the plot away. So while a fault is drawn the pointer is held to the canvas shown.
    if (!window_.View().DrawingMBfault)
        return;
    const QWidget& canvas = *window_.Canvas1;
    x = std::clamp(x, 0, canvas.width() - window_.ScrollBarY->width() - 1);
    y = std::clamp(y, 0, canvas.height() - window_.ScrollBarX->height() - 1);
}

CanvasPointer CanvasModes::Pointer(int x, int y) const {
    CanvasPointer p;
    p.X = x;
    p.Y = y;
    const ViewState& view = window_.View();
    p.dx = view.dx;
    p.dy = view.dy;
    p.pixels = ShiftHeld();
    return p;
}

void CanvasModes::ShowCursor() {
    if (window_.View().draggingScan)
        window_.Canvas1->setCursor(Qt::OpenHandCursor);
    else
        window_.Canvas1->setCursor(xcurs());
}

bool CanvasModes::MouseDown(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    Window1& w = window_;
    // The scroll bars may have moved since the last paint.
    w.UpdateScrollOffsets();
    w.PressAt(x, y);
    // Each step looks at its flag when its turn comes: an earlier step may have changed it.
    if (w.View().draggingScan)
        pictureDrag.Press(x, y, modifiers);
    if (w.View().DrawingMBfault && faultDrawing)
        faultDrawing->Press(x, y, modifiers);
    if (w.View().DrawingBedWithMouse && bedDigitizing)
        bedDigitizing->Press(x, y, modifiers);
    // Alt-click is often taken by the window manager, so Ctrl picks as well.
    if (modifiers & (Qt::AltModifier | Qt::ControlModifier))
        strainPick.Pick(x, y);
    if (button == Qt::RightButton) {
        if (QMenu* plotMenu = MenuOf("PlotMenu"))
            plotMenu->popup(w.Canvas1->mapToGlobal(QPoint(x, y)));
    }
    return true;
}

void CanvasModes::MouseDrag(int x, int y) {
    Window1& w = window_;
    w.UpdateScrollOffsets();
    KeepToShownCanvas(x, y);
    w.DragAt(x, y);
    if (w.View().draggingScan)
        pictureDrag.Drag(x, y);
    if (w.View().DrawingBedWithMouse && bedDigitizing)
        bedDigitizing->Drag(x, y);
    if (w.View().DrawingMBfault && faultDrawing)
        faultDrawing->Drag(x, y);
    w.Canvas1->repaint();

    const CanvasPointer pointer = Pointer(x, y);
    w.TextField2->setText(PositionReadout(GlobalModule, pointer));
    const ViewState& view = w.View();
    w.TextField1->setText(DragReadout(GlobalModule, view.Xdown, view.Ydown, pointer, view.DrawingMBfault));
}

void CanvasModes::MouseUp(int x, int y) {
    Window1& w = window_;
    w.UpdateScrollOffsets();
    KeepToShownCanvas(x, y);
    if (w.View().DrawingMBfault && faultDrawing)
        faultDrawing->Release(x, y);
    if (w.View().DrawingBedWithMouse && bedDigitizing)
        bedDigitizing->Release(x, y);
    if (w.View().draggingScan)
        pictureDrag.Release(x, y);
    if (Grid_Search.draggingMouseForGridSearch)
        searchArea.Release(x, y);
    w.EndMouseDrag();
    w.Refresh(Window1::RefreshRepaint);
}

void CanvasModes::DoubleClick(int x, int y) {
    if (window_.View().DrawingBedWithMouse && bedDigitizing)
        bedDigitizing->DoubleClick(x, y);
}

void CanvasModes::MouseMove(int x, int y) {
    ShowCursor();
    window_.UpdateScrollOffsets();
    window_.TextField2->setText(PositionReadout(GlobalModule, Pointer(x, y)));
}

void CanvasModes::MouseEnter() {
    ShowCursor();
}

bool CanvasModes::KeyDown(const QString&, int, Qt::KeyboardModifiers) {
    return false;
}

bool CanvasModes::MouseWheel(int x, int y, int deltaX, int deltaY) {
    Window1& w = window_;
    if (ShiftHeld()) {
        // A plain mouse wheel with Shift turns vertically only; that turn scrolls sideways too.
        const int delta = deltaX != 0 ? deltaX : deltaY;
        w.ScrollBarX->setValue(w.ScrollBarX->value() + TakeNotches(wheelRestX_, delta));
    } else {
        w.ScrollBarY->setValue(w.ScrollBarY->value() + TakeNotches(wheelRestY_, deltaY));
    }
    // The value is read back from the scroll bar, which keeps it within its range.
    w.UpdateScrollOffsets();
    // The plot moved under the pointer: the read-out follows as if the pointer had moved.
    w.TextField2->setText(PositionReadout(GlobalModule, Pointer(x, y)));
    w.Refresh(Window1::RefreshRepaint);
    return false;
}

} // namespace ostrel
