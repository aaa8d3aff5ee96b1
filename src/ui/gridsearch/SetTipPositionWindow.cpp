/*
 * Shows the floating palette that tells the user to drag the tip area or line on the plot, kept to
 * one instance by a guarded pointer. On creation the main window is shown and raised and the
 * palette is raised above it; later calls only bring the existing palette forward.
 */
#include "ui/gridsearch/SetTipPositionWindow.h"

#include "ui/main/PaletteInstructions.h"
#include "ui/main/Window1.h"

namespace ostrel {

QPointer<SetTipPositionWindow> SetTipPositionWindow::instance_;

// The palette is shown before Event_Open so that its raise() acts on a visible window.
SetTipPositionWindow* SetTipPositionWindow::Instance() {
    if (!instance_) {
        instance_ = new SetTipPositionWindow;
        instance_->show();
        instance_->Event_Open();
    }
    return instance_;
}

SetTipPositionWindow* SetTipPositionWindow::Existing() {
    return instance_;
}

SetTipPositionWindow::SetTipPositionWindow() : QWidget(Window1::Existing(), kPaletteFrame) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Setting Tip Line Position"));
    Label1 = MakePaletteInstructions(
        this,
        QStringLiteral("Click and drag the mouse to define the area in, or line along, which to search for "
                       "the tip line position. This window will disappear automatically when you release "
                       "the mouse."),
        {249, 91}, {10, 7, 223, 68});
}

void SetTipPositionWindow::Show() {
    show();
    raise();
}

// The main window is raised first and the palette last, so the palette ends above the plot that
// receives the drag.
void SetTipPositionWindow::Event_Open() {
    Window1& main = Window1::Instance();
    main.show();
    main.raise();
    main.activateWindow();
    raise();
}

} // namespace ostrel
