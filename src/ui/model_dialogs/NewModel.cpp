#include "ui/model_dialogs/NewModel.h"

#include "ui/main/Window1.h"
#include "ui/model_dialogs/BedList.h"
#include "ui/model_dialogs/Controls.h"
#include "ui/platform/CaptionFit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>

namespace ostrel {

namespace {

NewModel* theSheet = nullptr;

} // namespace

NewModel& NewModel::Show() {
    // Each showing starts from the form: a sheet still open is closed first, and deleted once no
    // message stands over it.
    if (theSheet)
        theSheet->close();
    theSheet = new NewModel;
    QObject::connect(theSheet, &QDialog::finished, theSheet, [] { theSheet = nullptr; });
    theSheet->Event_Open();
    theSheet->open();
    return *theSheet;
}

NewModel* NewModel::Existing() {
    return theSheet;
}

NewModel::~NewModel() {
    if (theSheet == this)
        theSheet = nullptr;
}

NewModel::NewModel() : QDialog(&Window1::Instance()) {
    setWindowTitle("New Model");
    // Wide enough that each field shows a number whole, sign included, to six decimals (coordinates
    // and lengths to 9999 model units, angles to 180 degrees), and the bed list its tops and dips.
    setFixedSize(638, 393);
    setAttribute(Qt::WA_DeleteOnClose);

    GroupBox1 = MakeGroupBox(this, "Fault && Zoraredo Zone", {20, 14, 269, 327});
    Label1 = MakeLabel(this, "Ramp angle:", {33, 42, 130, 20});
    TextField1 = MakeField(this, {182, 41, 92, 22});
    Label2 = MakeLabel(this, "Zoraredo angle:", {33, 74, 130, 20});
    TextField2 = MakeField(this, {182, 73, 92, 22});
    Label3 = MakeLabel(this, "Propagation/Slip:", {33, 107, 130, 20});
    TextField3 = MakeField(this, {182, 105, 92, 22});
    Label4 = MakeLabel(this, "Total slip:", {33, 138, 130, 20});
    TextField4 = MakeField(this, {182, 137, 92, 22});
    RadioButton1 = MakeRadio(this, "thrust", {67, 169, 66, 20});
    RadioButton2 = MakeRadio(this, "normal", {160, 169, 66, 20});
    RadioButton1->setChecked(true);
    Label5 = MakeLabel(this, "Initial Coords of tip line:", {33, 209, 162, 20});
    Label6 = MakeLabel(this, "X =", {33, 241, 24, 20});
    TextField5 = MakeField(this, {58, 241, 92, 22});
    Label7 = MakeLabel(this, "Y =", {158, 241, 24, 20});
    TextField6 = MakeField(this, {182, 241, 92, 22});
    CheckBox1 = MakeCheckBox(this, "Ramp up from decollement", {33, 273, 213, 20});
    CheckBox2 = MakeCheckBox(this, "Initial multi-bend fault", {33, 305, 213, 20});

    GroupBox2 = MakeGroupBox(this, "Beds", {325, 14, 293, 330});
    PushButton3 = MakeButton(this, "Add bed", {347, 42, 72, 20});
    PushButton4 = MakeButton(this, "Delete", {524, 42, 72, 20});
    Listbox1 = new BedList(this);
    Listbox1->setGeometry(347, 75, 249, 257);
    PushButton1 = MakeButton(this, "Okay", {538, 356, 80, 20});
    PushButton2 = MakeButton(this, "Cancel", {20, 356, 80, 20});
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    PushButton2->setAutoDefault(false);

    FitFaultGroupCaptions(*this);

    QWidget* order[] = {TextField1, TextField2,  TextField3,  TextField4,   TextField5,
                        TextField6, CheckBox1,   CheckBox2,   RadioButton1, RadioButton2,
                        Listbox1,   PushButton3, PushButton4, PushButton1,  PushButton2};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    OnLostFocus(TextField3, [this] { TextField3_LostFocus(); });
    OnLostFocus(TextField4, [this] { TextField4_LostFocus(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1_Action(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2_Action(); });
    Listbox1->cellKeyDown = [this](int row, int column, int key, bool shift) {
        return Listbox1_CellKeyDown(row, column, key, shift);
    };
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });
    connect(PushButton4, &QPushButton::clicked, this, [this] { PushButton4_Action(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

void NewModel::Event_Open() {
    Window1& window = Window1::Instance();
    window.TabPanel1->setCurrentIndex(0);
    opened_ = NewModelOpen(GlobalModule, window.SameFault());
    const NewModelForm& f = opened_;
    TextField1->setText(f.rampAngle);
    TextField2->setText(f.tsAngle);
    WriteSense(f.sense, TextField3, TextField4, RadioButton1, RadioButton2);
    TextField5->setText(f.tipX);
    TextField6->setText(f.tipY);
    CheckBox1->setChecked(f.rampUp);
    CheckBox2->setChecked(f.multiBend);
    CheckBox2->setEnabled(!f.faultLocked);
    CheckBox1->setEnabled(!f.faultLocked);
    TextField1->setEnabled(!f.faultLocked);
    Listbox1->SetRows(f.beds);
    TextField1->selectAll();
    TextField1->setFocus();
}

NewModelForm NewModel::ReadForm() const {
    NewModelForm f;
    f.shown = opened_.shown; // the rows carry their own
    f.rampAngle = TextField1->text();
    f.tsAngle = TextField2->text();
    f.sense = ReadSense(TextField3, TextField4, RadioButton1);
    f.tipX = TextField5->text();
    f.tipY = TextField6->text();
    f.rampUp = CheckBox1->isChecked();
    f.multiBend = CheckBox2->isChecked();
    f.faultLocked = !CheckBox2->isEnabled();
    f.beds = Listbox1->Rows();
    return f;
}

void NewModel::TextField3_LostFocus() {
    ApplySenseRule(PSFieldLeft, TextField3, TextField4, RadioButton1, RadioButton2);
}

void NewModel::TextField4_LostFocus() {
    ApplySenseRule(SlipFieldLeft, TextField3, TextField4, RadioButton1, RadioButton2);
}

void NewModel::RadioButton1_Action() {
    if (!RadioButton1->isChecked())
        return;
    ApplySenseRule(ThrustChosen, TextField3, TextField4, RadioButton1, RadioButton2);
}

void NewModel::RadioButton2_Action() {
    if (!RadioButton2->isChecked())
        return;
    ApplySenseRule(NormalChosen, TextField3, TextField4, RadioButton1, RadioButton2);
}

bool NewModel::Listbox1_CellKeyDown(int row, int column, int key, bool shift) {
    // Return adds a bed; it does not reach the default button.
    return Listbox1->SheetKeyDown(row, column, key, shift, [this] { PushButton3_Action(); });
}

void NewModel::PushButton3_Action() {
    Listbox1->AddBed();
}

void NewModel::PushButton4_Action() {
    Listbox1->DeleteSelected();
}

void NewModel::PushButton1_Action() {
    Listbox1->EndEditing();
    Window1& window = Window1::Instance();
    if (window.RefuseLockedCommit("FileNew"))
        return; // a run, a search or a drawing began under the sheet; it stays for Cancel or later
    const FaultOutcome outcome = NewModelOK(GlobalModule, DefaultsModule, ReadForm(), window.SameFault());
    if (outcome == FaultOutcome::Refused)
        return; // told why; the sheet stays for Cancel
    if (outcome == FaultOutcome::DrawWithMouse)
        ArmFaultDrawing(window);
    close();
    // The record of the model just built; a cancelled sheet leaves none.
    window.theResultOnceDrawn("Start of Run"); // a fault drawn with the mouse: once it is finished
    window.Refresh();
}

void NewModel::PushButton2_Action() {
    close();
}

} // namespace ostrel
