#include "ui/gridsearch/SetTipPositionWindow.h"

#include "ui/main/Window1.h"

#include <QLabel>

namespace ostrel {

QPointer<SetTipPositionWindow> SetTipPositionWindow::instance_;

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

SetTipPositionWindow::SetTipPositionWindow()
    : QWidget(Window1::Existing(),
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Setting Tip Line Position"));
    setFixedSize(249, 91);
    Label1 = new QLabel(
        QStringLiteral("Click and drag the mouse to define the area in, or line along, which to search for "
                       "the tip line position. This window will disappear automatically when you release "
                       "the mouse."),
        this);
    Label1->setGeometry(10, 7, 223, 68);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = Label1->font();
    font.setPixelSize(11); // the size the palette was laid out for
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(palette);
}

void SetTipPositionWindow::Show() {
    show();
    raise();
}

void SetTipPositionWindow::Event_Open() {
    Window1& main = Window1::Instance();
    main.show();
    main.raise();
    main.activateWindow();
    raise();
}

} // namespace ostrel
