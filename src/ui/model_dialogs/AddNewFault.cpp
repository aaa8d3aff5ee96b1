/*
 * Keeps at most one Start New Fault dialog alive through a file-level pointer. Create closes any
 * open one, builds a fresh one, fills it from the model through AddNewFaultOpen, and shows it
 * either as a sheet or as a free window. The ramp, slip and sense controls feed ApplySenseRule
 * whenever a field loses focus or a sense button is clicked. Okay gathers the controls into a
 * NewFaultForm for AddNewFaultOK. Every way out passes through reject(), which asks
 * AddNewFaultMayClose unless closing_ is already set, so closing_ must be set before any close()
 * that should skip that question.
 */
#include "ui/model_dialogs/AddNewFault.h"

#include "session/PlotLayers.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/Controls.h"
#include "ui/platform/CaptionFit.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>

namespace ostrel {

namespace {

// The dialog now open, or null; both the finished signal and the destructor clear it.
AddNewFault* theDialog = nullptr;

} // namespace

AddNewFault& AddNewFault::Create(bool asSheet) {
    if (theDialog) {
        // Set first because close() reaches reject(); the old dialog is then replaced without
        // asking AddNewFaultMayClose.
        theDialog->closing_ = true;
        theDialog->close(); // deleted once no message stands over it
    }
    theDialog = new AddNewFault(asSheet);
    // Cleared as soon as the dialog finishes, before its deferred delete, so Existing() no longer
    // hands out a dialog on its way out.
    QObject::connect(theDialog, &QDialog::finished, theDialog, [] { theDialog = nullptr; });
    theDialog->Event_Open();
    return *theDialog;
}

AddNewFault& AddNewFault::ShowAsSheet() {
    AddNewFault& dialog = Create(true);
    dialog.open();
    return dialog;
}

AddNewFault& AddNewFault::ShowAsWindow() {
    AddNewFault& dialog = Create(false);
    dialog.show();
    return dialog;
}

AddNewFault* AddNewFault::Existing() {
    return theDialog;
}

AddNewFault::~AddNewFault() {
    // An old dialog deleted after its replacement exists must not clear the pointer to the new
    // one.
    if (theDialog == this)
        theDialog = nullptr;
}

// Qt::Window makes the dialog a top-level window of its own; Qt::Dialog keeps it a dialog of the
// main window for open().
AddNewFault::AddNewFault(bool asSheet) : QDialog(&Window1::Instance(), asSheet ? Qt::Dialog : Qt::Window) {
    setWindowTitle("Start New Fault");
    // Wide enough that each field shows a number whole, sign included, to six decimals (see NewModel).
    setFixedSize(309, 400);
    // Each close deletes the dialog, so Create always builds it afresh.
    setAttribute(Qt::WA_DeleteOnClose);

    GroupBox1 = MakeGroupBox(this, "Fault && Zoraredo Zone", {20, 21, 269, 327});
    Label1 = MakeLabel(this, "Ramp angle:", {33, 49, 100, 20});
    TextField1 = MakeField(this, {182, 48, 92, 22});
    Label2 = MakeLabel(this, "Zoraredo angle:", {33, 81, 100, 20});
    TextField2 = MakeField(this, {182, 80, 92, 22});
    Label3 = MakeLabel(this, "Propagation/Slip:", {33, 114, 115, 20});
    TextField3 = MakeField(this, {182, 112, 92, 22});
    Label4 = MakeLabel(this, "Total slip:", {33, 145, 115, 20});
    TextField4 = MakeField(this, {182, 144, 92, 22});
    RadioButton1 = MakeRadio(this, "thrust", {67, 176, 66, 20});
    RadioButton2 = MakeRadio(this, "normal", {160, 176, 66, 20});
    RadioButton1->setChecked(true);
    Label5 = MakeLabel(this, "Initial Coords of tip line:", {33, 216, 162, 20});
    Label6 = MakeLabel(this, "X =", {33, 248, 24, 20});
    TextField5 = MakeField(this, {58, 248, 92, 22});
    Label7 = MakeLabel(this, "Y =", {158, 248, 24, 20});
    TextField6 = MakeField(this, {182, 248, 92, 22});
    CheckBox1 = MakeCheckBox(this, "Ramp up from decollement", {33, 280, 213, 20});
    CheckBox2 = MakeCheckBox(this, "Initial multi-bend fault", {33, 312, 213, 20});
    PushButton4 = MakeButton(this, "Cancel", {20, 360, 80, 20});
    PushButton3 = MakeButton(this, "Okay", {209, 360, 80, 20});
    PushButton3->setDefault(true);
    PushButton4->setAutoDefault(false);

    FitFaultGroupCaptions(*this);

    QWidget* order[] = {TextField1, TextField2, TextField3, TextField4,   TextField5,
                        TextField6, CheckBox1,  CheckBox2,  RadioButton1, RadioButton2};
    // Chains neighbouring widgets: the ten widgets give nine setTabOrder calls, running through
    // the fields, then the check boxes, then the sense buttons.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    OnLostFocus(TextField3, [this] { TextField3_LostFocus(); });
    OnLostFocus(TextField4, [this] { TextField4_LostFocus(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1_Action(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2_Action(); });
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });
    connect(PushButton4, &QPushButton::clicked, this, [this] { PushButton4_Action(); });
}

void AddNewFault::Event_Open() {
    Window1::Instance().TabPanel1->setCurrentIndex(0);
    // Kept whole so that Okay can carry its shown part into the form it builds.
    opened_ = AddNewFaultOpen(GlobalModule);
    const NewFaultForm& f = opened_;
    TextField1->setText(f.rampAngle);
    TextField2->setText(f.tsAngle);
    WriteSense(f.sense, TextField3, TextField4, RadioButton1, RadioButton2);
    CheckBox1->setChecked(f.rampUp);
    CheckBox2->setChecked(f.multiBend);
    TextField1->selectAll();
    TextField1->setFocus();
}

void AddNewFault::TextField3_LostFocus() {
    ApplySenseRule(PSFieldLeft, TextField3, TextField4, RadioButton1, RadioButton2);
}

void AddNewFault::TextField4_LostFocus() {
    ApplySenseRule(SlipFieldLeft, TextField3, TextField4, RadioButton1, RadioButton2);
}

void AddNewFault::RadioButton1_Action() {
    // Acts only when the click leaves this button checked.
    if (!RadioButton1->isChecked())
        return;
    ApplySenseRule(ThrustChosen, TextField3, TextField4, RadioButton1, RadioButton2);
}

void AddNewFault::RadioButton2_Action() {
    if (!RadioButton2->isChecked())
        return;
    ApplySenseRule(NormalChosen, TextField3, TextField4, RadioButton1, RadioButton2);
}

void AddNewFault::PushButton3_Action() {
    Window1& window = Window1::Instance();
    if (window.RefuseLockedCommit("ModelStartNewFault"))
        return; // a run, a search or a drawing began under the dialog; it stays for later
    NewFaultForm f;
    // Every other part of the form is read back from the controls; shown comes only from what Open
    // got.
    f.shown = opened_.shown;
    f.rampAngle = TextField1->text();
    f.tsAngle = TextField2->text();
    f.sense = ReadSense(TextField3, TextField4, RadioButton1);
    f.tipX = TextField5->text();
    f.tipY = TextField6->text();
    f.rampUp = CheckBox1->isChecked();
    f.multiBend = CheckBox2->isChecked();
    const FaultOutcome outcome = AddNewFaultOK(GlobalModule, f);
    if (outcome == FaultOutcome::Refused)
        return; // told why; the dialog stays
    // Set before close() so reject() does not ask AddNewFaultMayClose again once the model has
    // taken the fault.
    closing_ = true;
    close();
    // For a fault still to be drawn, the fault and trishear zone layers are switched on before
    // drawing is armed, and the canvas takes focus so that it receives the keys.
    if (outcome == FaultOutcome::DrawWithMouse) {
        SetPlotSwitch(&PlotSwitches::PlotFault, true);
        SetPlotSwitch(&PlotSwitches::PlotTrishearZone, true);
        ArmFaultDrawing(window);
        window.Canvas1->setFocus();
    }
    window.theResultOnceDrawn("Add New Fault"); // a fault drawn with the mouse: once it is finished
    window.Refresh();
}

void AddNewFault::PushButton4_Action() {
    // When AddNewFaultMayClose refuses, the dialog stays open.
    if (!AddNewFaultMayClose(GlobalModule))
        return;
    closing_ = true;
    close();
}

// Reached by Escape, by the close box and by every close(). An exit already decided passes
// through; otherwise AddNewFaultMayClose decides whether the dialog may go.
void AddNewFault::reject() {
    // Escape: the Cancel rule.
    if (!closing_ && !AddNewFaultMayClose(GlobalModule))
        return;
    // Set so that a further close after leaving has been allowed is not asked again.
    closing_ = true;
    QDialog::reject();
}

} // namespace ostrel
