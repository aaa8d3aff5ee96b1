#include "ui/editing/SetScaleOriginDialog.h"

#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "session/EditingMoves.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/platform/FormControls.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ostrel {

namespace {

SetScaleOriginDialog* instance = nullptr;

} // namespace

SetScaleOriginDialog::SetScaleOriginDialog(QWidget* parent) : QDialog(parent) {
    instance = this;
    setWindowTitle("Set Scale and Origin");
    setAttribute(Qt::WA_DeleteOnClose);
    // Wide enough that each field shows a number whole, sign included, to six decimals.
    SetFormSize(this, 334, 230);
    Label1 =
        MakeLabel(this,
                  "Enter the number of pixels on the screen and the equivalent linear distance in the units "
                  "of your cross section:",
                  {20, 14, 267, 53}, {.wrap = true});
    PushButton1 = MakeButton(this, "Okay", {234, 190, 80, 20});
    PushButton1->setDefault(true);
    PushButton2 = MakeButton(this, "Cancel", {20, 190, 80, 20});
    Label2 = MakeLabel(this, "pixels =", {126, 78, 52, 20});
    TextField1 = MakeField(this, {28, 77, 92, 22});
    Label3 = MakeLabel(this, "waiting for mouse click in window...", {28, 158, 251, 20});
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label3->setStyleSheet("color: #FF0000");
    Label3->hide();
    TextField2 = MakeField(this, {182, 76, 92, 22});
    CheckBox1 =
        MakeCheckBox(this, "set origin with mouse", {28, 107, 167, 20},
                     "After pressing \"Okay\", click the point in the diagram where you want 0, 0 to be.");
    CheckBox2 = MakeCheckBox(
        this, "rescale current model", {28, 133, 167, 20},
        "If checked, the current model will be shrunk or expanded by the scale factor = (pixels/units)");
    Label4 = MakeLabel(this, "units", {280, 76, 34, 20});
    setTabOrder(PushButton1, PushButton2);
    setTabOrder(PushButton2, TextField1);
    setTabOrder(TextField1, TextField2);
    setTabOrder(TextField2, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    Event_Open();
}

SetScaleOriginDialog::~SetScaleOriginDialog() {
    StopClickCapture();
    instance = nullptr;
}

SetScaleOriginDialog& SetScaleOriginDialog::Instance() {
    return instance ? *instance : *new SetScaleOriginDialog(&Window1::Instance());
}

SetScaleOriginDialog* SetScaleOriginDialog::Existing() {
    return instance;
}

void SetScaleOriginDialog::Event_Open() {
    Window1::Instance().TabPanel1->setCurrentIndex(0);
    shown_ = ScaleEntriesOf(GlobalModule);
    TextField1->setText(shown_.pixels);
    TextField2->setText(shown_.units);
    TextField1->selectAll();
    TextField1->setFocus();
}

void SetScaleOriginDialog::PushButton1_Action() {
    if (waitingForClick_)
        return;
    const std::optional<double> scale = ScaleFromTexts(TextField1->text(), TextField2->text(), shown_);
    if (!scale)
        return; // told why; the sheet stays open and the scale as it was
    newScale_ = *scale;
    if (CheckBox1->isChecked())
        StartClickCapture();
    else
        Apply(std::nullopt);
}

// The origin is taken from the next press and release on the canvas: the sheet stops blocking the
// main window and shows its prompt; Escape or Cancel gives up with nothing changed.
void SetScaleOriginDialog::StartClickCapture() {
    waitingForClick_ = true;
    Label3->show();
    PushButton1->setEnabled(false);
    hide();
    setWindowModality(Qt::NonModal);
    show();
    Window1::Instance().Canvas1->installEventFilter(this);
}

void SetScaleOriginDialog::StopClickCapture() {
    if (!waitingForClick_)
        return;
    waitingForClick_ = false;
    if (Window1* window = Window1::Existing())
        window->Canvas1->removeEventFilter(this);
    Label3->hide();
    PushButton1->setEnabled(true);
}

bool SetScaleOriginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (!waitingForClick_ || watched != Window1::Instance().Canvas1)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true; // the canvas's own tools do not see the click
    case QEvent::MouseButtonRelease: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const ViewState& view = Window1::Instance().View();
        StopClickCapture();
        Apply(QPoint(at.x() - view.dx, at.y() - view.dy));
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void SetScaleOriginDialog::reject() {
    StopClickCapture();
    QDialog::reject();
}

void SetScaleOriginDialog::Apply(std::optional<QPoint> origin) {
    if (Window1::Instance().RefuseLockedCommit("ModelSetScaleandOrigin"))
        return; // a run, a search or a drawing began under the sheet; it stays for Cancel or later
    if (!SetScaleAndOrigin(GlobalModule, newScale_, origin, CheckBox2->isChecked())) {
        Platform().MsgBox(kUnusableScaleMessage);
        return;
    }
    accept();
    Window1::Instance().Refresh();
}

} // namespace ostrel
