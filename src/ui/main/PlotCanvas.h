#pragma once
// The plot canvas of the main window: double-buffered, painted whole on every paint without
// erasing first, not focused by a click. Paint, mouse, key and wheel events go to the window's
// handlers of the canvas.

#include <QWidget>

namespace ostrel {

class Window1;

// The canvas's mouse tools (fault drawing, digitizing, picture and grid-search drags, marker
// picking): the editing tools install one with Window1::InstallCanvasInput. Positions are canvas
// pixels. Without one, presses are taken and nothing else happens.
class CanvasInput {
public:
    virtual ~CanvasInput() = default;
    // Returns whether the press is taken, so that drag and release events follow.
    virtual bool MouseDown(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) = 0;
    virtual void MouseDrag(int x, int y) = 0;
    virtual void MouseUp(int x, int y) = 0;
    virtual void MouseMove(int x, int y) = 0;
    virtual void MouseEnter() = 0;
    // Returns whether the key was handled.
    virtual bool KeyDown(const QString& key, int qtKey, Qt::KeyboardModifiers modifiers) = 0;
    // Returns whether the wheel turn was handled; deltas in the wheel's own steps of 1/8 degree.
    virtual bool MouseWheel(int x, int y, int deltaX, int deltaY) = 0;
    virtual void DoubleClick(int x, int y) = 0;
};

class PlotCanvas : public QWidget {
public:
    PlotCanvas(Window1& window, QWidget* parent);

    // The modifier keys of the mouse or wheel event being handled (Shift switches the read-outs to
    // pixels and the wheel to horizontal scrolling).
    Qt::KeyboardModifiers EventModifiers() const { return modifiers_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Window1& window_;
    bool pressTaken_ = false;
    Qt::KeyboardModifiers modifiers_ = Qt::NoModifier;
};

} // namespace ostrel
