#include "ui/editing/MoveModelDialog.h"

#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "session/EditingMoves.h"
#include "ui/main/Window1.h"
#include "ui/platform/FormControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ostrel {

namespace {

MoveModelDialog* moveModel = nullptr;
MoveDefBeds* moveDefBeds = nullptr;

} // namespace

MoveOffsetForm::MoveOffsetForm(QWidget* parent, const QString& title, const QString& prompt,
                               const QString& note)
    : QDialog(parent) {
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    // Wide enough that each field shows an offset whole, sign included, to six decimals.
    SetFormSize(this, 356, 213);
    Label1 = MakeLabel(this, prompt, {20, 14, 267, 53}, {.wrap = true});
    PushButton1 = MakeButton(this, "Okay", {256, 173, 80, 20});
    PushButton1->setDefault(true);
    PushButton2 = MakeButton(this, "Cancel", {20, 173, 80, 20});
    Label2 = MakeLabel(this, "delta X =", {20, 86, 58, 20});
    TextField1 = MakeField(this, {80, 85, 92, 22});
    TextField2 = MakeField(this, {244, 86, 92, 22});
    Label4 = MakeLabel(this, "delta Y =", {184, 86, 58, 20});
    Label5 = MakeLabel(this, note, {20, 120, 267, 29}, {.wrap = true});
    // The note is set a size smaller than the rest of the form.
    QFont small = Label5->font();
    small.setPointSizeF(small.pointSizeF() * 11.0 / 13.0);
    Label5->setFont(small);
    setTabOrder(TextField1, TextField2);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

void MoveOffsetForm::Event_Open() {
    Window1::Instance().TabPanel1->setCurrentIndex(0);
    TextField1->setText("0");
    TextField2->setText("0");
    TextField1->selectAll();
    TextField1->setFocus();
}

// ---- Move Model ----------------------------------------------------------------------------------

MoveModelDialog::MoveModelDialog(QWidget* parent)
    : MoveOffsetForm(
          parent, "Move Model",
          "Enter the X (horizontal) and Y (vertical) values to reposition the cross section relative "
          "to the axes:",
          "(a positive X will move the cross section to the right; a positive Y will move it up)") {
    moveModel = this;
    Event_Open();
}

MoveModelDialog::~MoveModelDialog() {
    moveModel = nullptr;
}

MoveModelDialog& MoveModelDialog::Instance() {
    return moveModel ? *moveModel : *new MoveModelDialog(&Window1::Instance());
}

MoveModelDialog* MoveModelDialog::Existing() {
    return moveModel;
}

void MoveModelDialog::PushButton1_Action() {
    if (Window1::Instance().RefuseLockedCommit("ModelMoveModel"))
        return; // a run, a search or a drawing began under the sheet; it stays for Cancel or later
    if (!MoveModelOK(GlobalModule, TextField1->text(), TextField2->text()))
        return; // told why; the sheet stays
    accept();
    Window1::Instance().Refresh();
}

// ---- Move Ad Hoc Beds ----------------------------------------------------------------------------

MoveDefBeds::MoveDefBeds(QWidget* parent)
    : MoveOffsetForm(
          parent, "Move Ad Hoc Beds",
          "Enter the X (horizontal) and Y (vertical) values to reposition just the Ad Hoc beds relative "
          "to the axes and the forward model:",
          "(a positive X will move the Ad Hoc beds to the right; a positive Y will move them up)") {
    moveDefBeds = this;
    Event_Open();
}

MoveDefBeds::~MoveDefBeds() {
    moveDefBeds = nullptr;
}

MoveDefBeds& MoveDefBeds::Instance() {
    return moveDefBeds ? *moveDefBeds : *new MoveDefBeds(&Window1::Instance());
}

MoveDefBeds* MoveDefBeds::Existing() {
    return moveDefBeds;
}

void MoveDefBeds::PushButton1_Action() {
    if (!MoveAdHocBedsOK(GlobalModule, TextField1->text(), TextField2->text()))
        return; // told why; the sheet stays
    accept();
    Window1::Instance().Refresh();
}

} // namespace ostrel
