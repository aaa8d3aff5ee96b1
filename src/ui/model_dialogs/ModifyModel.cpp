#include "ui/model_dialogs/ModifyModel.h"

#include "ui/main/Window1.h"
#include "ui/model_dialogs/Controls.h"
#include "ui/platform/CaptionFit.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>

namespace ostrel {

namespace {

ModifyModel* theSheet = nullptr;

} // namespace

ModifyModel& ModifyModel::Show() {
    if (theSheet)
        theSheet->close(); // deleted once no message stands over it
    theSheet = new ModifyModel;
    QObject::connect(theSheet, &QDialog::finished, theSheet, [] { theSheet = nullptr; });
    theSheet->Event_Open();
    theSheet->open();
    return *theSheet;
}

ModifyModel* ModifyModel::Existing() {
    return theSheet;
}

ModifyModel::~ModifyModel() {
    if (theSheet == this)
        theSheet = nullptr;
}

ModifyModel::ModifyModel() : QDialog(&Window1::Instance()) {
    setWindowTitle("Modify Model Parameters");
    // Wide enough that each field shows a number whole, sign included, to six decimals (see NewModel)
    // beside the widest caption.
    setFixedSize(315, 448);
    setAttribute(Qt::WA_DeleteOnClose);

    GroupBox1 = MakeGroupBox(this, "Fault", {20, 14, 275, 118});
    Label1 = MakeLabel(this, "New ramp angle:", {37, 41, 110, 20});
    TextField1 = MakeField(this, {192, 39, 92, 22});
    Label2 = MakeLabel(this, "Propagation to Slip:", {37, 71, 130, 20});
    TextField2 = MakeField(this, {192, 70, 92, 22});
    Label3 = MakeLabel(this, "Total slip:", {37, 102, 110, 20});
    TextField3 = MakeField(this, {192, 101, 92, 22});

    GroupBox2 = MakeGroupBox(this, "Tishear Zone", {20, 144, 275, 117});
    Label4 = MakeLabel(this, "Angle:", {37, 169, 110, 20});
    TextField4 = MakeField(this, {192, 167, 92, 22});
    RadioButton1 = MakeRadio(this, "Linear field", {37, 199, 100, 20});
    RadioButton2 = MakeRadio(this, "Sine field", {165, 199, 100, 20});
    RadioButton3 = MakeRadio(this, "Center concentrated:", {37, 231, 152, 20});
    TextField5 = MakeField(this, {192, 231, 92, 22});

    GroupBox3 = MakeGroupBox(this, "Backlimb Kinematics", {20, 273, 275, 88});
    RadioButton4 = MakeRadio(this, "Parallel folding", {37, 298, 123, 20});
    Label5 = MakeLabel(this, "inclined shear angle", {205, 296, 63, 26}, {.wrap = true});
    QFont small = Label5->font();
    small.setPixelSize(11);
    Label5->setFont(small);
    // Two lines over the shear-angle field, widened within the box when the platform's font needs it.
    FitWrappedCaption(Label5, 192, 293);
    RadioButton5 = MakeRadio(this, "Similar Folding:", {37, 330, 152, 20});
    TextField7 = MakeField(this, {192, 330, 92, 22});

    Label6 = MakeLabel(this, "Display increment:", {37, 374, 130, 20});
    TextField8 = MakeField(this, {192, 373, 92, 22});
    TextField8->setToolTip("The larger the number, the faster but jerkier the animation of the run.");
    PushButton2 = MakeButton(this, "Cancel", {20, 408, 80, 20});
    PushButton1 = MakeButton(this, "Okay", {215, 408, 80, 20});
    PushButton1->setDefault(true);
    PushButton2->setAutoDefault(false);

    // Captions left of the fields may reach to just before them.
    for (QWidget* caption : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Label6,
                                                            RadioButton3, RadioButton4, RadioButton5})
        FitCaption(caption, 37, 190);
    FitCaption(RadioButton1, 37, 161);
    FitCaption(RadioButton2, 165, 293);

    // The buttons of each group box form one exclusive set.
    auto* velocity = new QButtonGroup(this);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
        velocity->addButton(b);
    auto* backlimb = new QButtonGroup(this);
    for (QRadioButton* b : {RadioButton4, RadioButton5})
        backlimb->addButton(b);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

void ModifyModel::Event_Open() {
    Window1::Instance().TabPanel1->setCurrentIndex(0);
    opened_ = ModifyOpen(GlobalModule);
    TextField1->setText(opened_.rampAngle);
    TextField2->setText(opened_.psRatio);
    TextField3->setText(opened_.totalSlip);
    TextField4->setText(opened_.tsAngle);
    TextField5->setText(opened_.centerConc);
    TextField7->setText(opened_.alpha);
    TextField8->setText(opened_.displayIncrement);
    switch (opened_.field) {
    case VelocityField::Linear:
        RadioButton1->setChecked(true);
        break;
    case VelocityField::Sine:
        RadioButton2->setChecked(true);
        break;
    case VelocityField::CenterConcentrated:
        RadioButton3->setChecked(true);
        break;
    }
    (opened_.parallel ? RadioButton4 : RadioButton5)->setChecked(true);
    TextField1->selectAll();
    TextField1->setFocus();
}

ModifyForm ModifyModel::ReadForm() const {
    ModifyForm f;
    f.shown = opened_.shown;
    f.rampAngle = TextField1->text();
    f.psRatio = TextField2->text();
    f.totalSlip = TextField3->text();
    f.tsAngle = TextField4->text();
    f.field = RadioButton1->isChecked()   ? VelocityField::Linear
              : RadioButton2->isChecked() ? VelocityField::Sine
                                          : VelocityField::CenterConcentrated;
    f.centerConc = TextField5->text();
    f.parallel = RadioButton4->isChecked();
    f.alpha = TextField7->text();
    f.displayIncrement = TextField8->text();
    return f;
}

ModifyUndo& ModifyModel::UndoPoint() {
    static ModifyUndo undo;
    return undo;
}

bool ModifyModel::UndoLastOK() {
    if (!UndoPoint().Undo(GlobalModule))
        return false;
    Window1::Instance().Refresh();
    return true;
}

void ModifyModel::PushButton1_Action() {
    Window1& window = Window1::Instance();
    if (window.RefuseLockedCommit("ModelModify"))
        return; // a run, a search or a drawing began under the sheet; it stays for Cancel or later
    // A total typed equal to the slip applied so far, within the round-off the runs left in it, turns
    // nothing.
    if (!ModifyOK(GlobalModule, ReadForm(), window.forwardRun.RoundOff(), &UndoPoint()))
        return; // told why; the sheet stays for Cancel
    window.theResult("Modify Model");
    close();
    window.Refresh();
}

void ModifyModel::PushButton2_Action() {
    close();
}

} // namespace ostrel
