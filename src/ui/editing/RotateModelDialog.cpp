#include "ui/editing/RotateModelDialog.h"

#include "model/NumberFormat.h"
#include "session/EditingMoves.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/platform/CaptionFit.h"
#include "ui/platform/FormControls.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

namespace ostrel {

namespace {

RotateModelDialog* theDialog = nullptr;

constexpr int kWidth = 307;
constexpr int kHeight = 213;
// Okay keeps its distance to the bottom-right corner, Cancel to the bottom-left one.
constexpr QRect kOkayPlace{207, 173, 80, 20};
constexpr QRect kCancelPlace{20, 173, 80, 20};

} // namespace

RotateModelDialog& RotateModelDialog::Instance() {
    if (!theDialog) {
        theDialog = new RotateModelDialog(&Window1::Instance());
        theDialog->Event_Open();
    }
    return *theDialog;
}

RotateModelDialog* RotateModelDialog::Existing() {
    return theDialog;
}

RotateModelDialog::RotateModelDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Rotate Model");
    // The controls keep their places from the top left and the buttons keep to the bottom corners.
    SetFormSize(this, kWidth, kHeight);
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel("Enter the amount that you want to rotate the model by (positive angles produce a "
                        "clockwise rotation):",
                        this);
    Label1->setWordWrap(true);
    Label1->setGeometry(20, 14, 267, 53);
    Label2 = new QLabel("Rotation angle =", this);
    Label2->setGeometry(56, 80, 110, 20);
    TextField1 = new QLineEdit(this);
    TextField1->setGeometry(170, 79, 86, 22); // an angle to six decimals, sign included
    RadioButton1 = new QRadioButton("about tipline", this);
    RadioButton1->setGeometry(43, 113, 100, 20);
    RadioButton1->setToolTip("If selected, the center of rotation will be about the current tip line");
    RadioButton2 = new QRadioButton("click mouse", this);
    RadioButton2->setGeometry(163, 113, 100, 20);
    RadioButton2->setToolTip("If selected, click in the cross section after Okay at the point wanted as the "
                             "center of rotation");
    Label3 = new QLabel("waiting for mouse click in window...", this);
    Label3->setGeometry(28, 145, 251, 20);
    Label3->setStyleSheet("QLabel { color: #FF0000; font-weight: bold; }");
    Label3->hide();
    PushButton1 = new QPushButton("Okay", this);
    PushButton1->setGeometry(kOkayPlace);
    PushButton1->setDefault(true);
    PushButton2 = new QPushButton("Cancel", this);
    PushButton2->setGeometry(kCancelPlace);
    FitCaption(Label2, 20, TextField1->x() - 4);
    FitCaption(RadioButton1, 20, RadioButton2->x() - 4);
    FitCaption(RadioButton2, RadioButton1->geometry().right() + 5, kWidth - 20);
    FitCaption(Label3, 20, kWidth - 20);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

void RotateModelDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!PushButton1 || !PushButton2)
        return;
    const int belowTop = height() - kHeight;
    PushButton1->move(kOkayPlace.left() + width() - kWidth, kOkayPlace.top() + belowTop);
    PushButton2->move(kCancelPlace.left(), kCancelPlace.top() + belowTop);
}

RotateModelDialog::~RotateModelDialog() {
    if (waiting_)
        qApp->removeEventFilter(this);
    theDialog = nullptr;
}

void RotateModelDialog::Event_Open() {
    Window1::Instance().TabPanel1->setCurrentIndex(0);
    RadioButton1->setChecked(true);
    TextField1->selectAll();
}

void RotateModelDialog::PushButton1_Action() {
    if (waiting_)
        return;
    const std::optional<double> angle = RotationEntry(TextField1->text());
    if (!angle)
        return; // told why; the sheet stays
    angle_ = *angle;
    if (RadioButton1->isChecked()) {
        const Vertex tip = GlobalModule.xyf(GlobalModule.nr + 1);
        Rotate(tip.x, tip.y);
        return;
    }
    // The sheet would keep the click from the main window: it stays up, without its modality,
    // showing the prompt, and the next press and release anywhere give the centre.
    waiting_ = true;
    Label3->show();
    hide();
    setWindowModality(Qt::NonModal);
    show();
    qApp->installEventFilter(this);
}

bool RotateModelDialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (!waiting_ || !watched->isWidgetType() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
         type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QDialog::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    Window1& w = Window1::Instance();
    const QPointF onCanvas = w.Canvas1->mapFromGlobal(mouse->globalPosition());
    const ViewState& view = w.View();
    const QPointF internal(std::floor(onCanvas.x()) - view.dx, std::floor(onCanvas.y()) - view.dy);
    if (type == QEvent::MouseMove) {
        if (pressed_)
            centre_ = internal;
        return false; // the pointer read-out follows as usual
    }
    centre_ = internal;
    if (type != QEvent::MouseButtonRelease) {
        pressed_ = true;
        return true; // the click belongs to the rotation, not to the canvas
    }
    if (!pressed_)
        return true;
    waiting_ = false;
    qApp->removeEventFilter(this);
    Label3->hide();
    Rotate(centre_.x(), centre_.y());
    return true;
}

void RotateModelDialog::Rotate(double xc, double yc) {
    if (Window1::Instance().RefuseLockedCommit("ModelRotateModel"))
        return; // a run, a search or a drawing began under the sheet; it stays for Cancel or later
    const double angle = angle_;
    close();
    GlobalModule.RotateModel(angle, xc, yc);
    Window1::Instance().Refresh();
}

} // namespace ostrel
