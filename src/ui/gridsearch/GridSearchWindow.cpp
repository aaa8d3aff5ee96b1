/*
 * Builds the window-modal parameter form, fits its captions to the platform font, and turns OK
 * into a search. OK reads the seventeen fields through GridSearchFormEntries, adds the check
 * boxes, radio buttons and key-bed row, and sets up Grid_Search with SetUpSearch. It then either
 * starts the search with LaunchGridSearch or shows the tip-position palette and arms the canvas
 * drag. Opening fills the key-bed list and shows the ad hoc bed numbers on the plot. Showing or
 * hiding the form refreshes the main window's enabling so the menus follow it.
 */
#include "ui/gridsearch/GridSearchWindow.h"

#include "gridsearch/GridSearchSetup.h"
#include "model/Platform.h"
#include "session/GridSearchForm.h"
#include "session/MenuTable.h"
#include "ui/gridsearch/GridSearchLaunch.h"
#include "ui/gridsearch/SetTipPositionWindow.h"
#include "ui/main/Window1.h"
#include "ui/platform/CaptionFit.h"
#include "ui/platform/FormControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ostrel {

// Deleted on close, so each Instance() after a close builds a new form and runs Event_Open again;
// Event_Open runs only at creation.
QPointer<GridSearchWindow> GridSearchWindow::instance_;

GridSearchWindow* GridSearchWindow::Instance() {
    if (!instance_) {
        instance_ = new GridSearchWindow;
        instance_->Event_Open();
    }
    return instance_;
}

GridSearchWindow* GridSearchWindow::Existing() {
    return instance_;
}

GridSearchWindow::GridSearchWindow() : QDialog(Window1::Existing()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Specify Grid Search Parameters"));
    setFixedSize(628, 460);

    // The boxes first, so that the controls placed over them stay in front.
    GroupBox1 = MakeGroupBox(this, QStringLiteral("Fault"), {20, 26, 318, 184});
    GroupBox2 = MakeGroupBox(this, kTipBox, {20, 222, 318, 148});
    GroupBox3 = MakeGroupBox(this, QStringLiteral("Type of fault to restore"), {20, 382, 318, 56});
    GroupBox4 = MakeGroupBox(this, QStringLiteral("Key bed"), {350, 26, 258, 184});
    GroupBox5 = MakeGroupBox(this, QStringLiteral("Save Statistics"), {350, 222, 258, 148});

    Label2 =
        MakeLabel(this, QStringLiteral(">="), {143, 20, 40, 14}, {.align = Qt::AlignLeft | Qt::AlignVCenter});
    Label3 =
        MakeLabel(this, QStringLiteral("<="), {213, 20, 40, 14}, {.align = Qt::AlignLeft | Qt::AlignVCenter});
    Label4 = MakeLabel(this, QStringLiteral("step"), {282, 20, 40, 14},
                       {.align = Qt::AlignLeft | Qt::AlignVCenter});
    Label5 = MakeLabel(this, kRampCaption, {40, 50, 76, 22}, {.align = Qt::AlignRight | Qt::AlignVCenter});
    Label6 = MakeLabel(this, kPSCaption, {40, 84, 76, 22}, {.align = Qt::AlignRight | Qt::AlignVCenter});
    Label7 = MakeLabel(this, kAngleCaption, {27, 118, 89, 22}, {.align = Qt::AlignRight | Qt::AlignVCenter});
    Label8 = MakeLabel(this, kDisplacementCaption, {27, 151, 89, 22},
                       {.align = Qt::AlignRight | Qt::AlignVCenter});
    Label11 = MakeLabel(this, kTipXCaption, {40, 246, 76, 22}, {.align = Qt::AlignRight | Qt::AlignVCenter});
    Label10 = MakeLabel(this, kTipYCaption, {40, 280, 76, 22}, {.align = Qt::AlignRight | Qt::AlignVCenter});

    // Four rows (ramp, P/S, trishear, displacement) by three columns (min, max, step). For
    // example, rows[1][2] is TextField7, the P/S step, placed at x 271, y 84.
    QLineEdit** rows[4][3] = {{&TextField2, &TextField3, &TextField4},
                              {&TextField5, &TextField6, &TextField7},
                              {&TextField8, &TextField9, &TextField10},
                              {&TextField11, &TextField12, &TextField13}};
    const int rowTop[4] = {50, 84, 118, 151};
    const int columnLeft[3] = {128, 200, 271};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            *rows[r][c] = MakeField(this, {columnLeft[c], rowTop[r], 60, 22});
    TextField14 = MakeField(this, {128, 246, 60, 22});
    TextField15 = MakeField(this, {200, 246, 60, 22});
    // The shared X/Y step sits at y 264, between the X row (246) and the Y row (280).
    TextField16 = MakeField(this, {272, 264, 60, 22});
    TextField17 = MakeField(this, {128, 280, 60, 22});
    TextField18 = MakeField(this, {200, 280, 60, 22});

    CheckBox1 = MakeCheckBox(this, QStringLiteral("always search to max displ."), {128, 184, 190, 20});
    CheckBox2 = MakeCheckBox(this, QStringLiteral("use mouse to select region to search for tip"),
                             {64, 313, 254, 20});
    // The tip-region choice starts disabled, so its radio buttons stay unchecked unless CheckBox2
    // gets checked.
    CheckBox2->setEnabled(false);
    RadioButton1 = MakeRadio(this, QStringLiteral("rectangular region"), {99, 337, 120, 20});
    RadioButton1->setEnabled(false);
    RadioButton2 = MakeRadio(this, QStringLiteral("on a line"), {241, 337, 77, 20});
    RadioButton2->setEnabled(false);
    RadioButton3 = MakeRadio(this, QStringLiteral("Reverse"), {78, 408, 100, 20});
    RadioButton4 = MakeRadio(this, QStringLiteral("Normal"), {218, 408, 100, 20});
    // Two exclusive groups keep the tip-region pair and the fault-type pair independent; Reverse
    // starts checked, so Entries reports reverse unless Normal is picked.
    tipLine_ = new QButtonGroup(this);
    tipLine_->addButton(RadioButton1);
    tipLine_->addButton(RadioButton2);
    faultType_ = new QButtonGroup(this);
    faultType_->addButton(RadioButton3);
    faultType_->addButton(RadioButton4);
    RadioButton3->setChecked(true);

    Label12 = MakeLabel(this,
                        QStringLiteral("Select the number of the key bed that you want to restore using a "
                                       "linear best fit"),
                        {370, 62, 229, 52}, {.align = Qt::AlignLeft | Qt::AlignVCenter});
    Label12->setWordWrap(true);
    Label1 = MakeLabel(this, QStringLiteral("Key bed #:"), {370, 139, 63, 20},
                       {.align = Qt::AlignLeft | Qt::AlignVCenter});
    PopupMenu1 = new QComboBox(this);
    PopupMenu1->setGeometry(445, 139, 143, 20);

    CheckBox3 =
        MakeCheckBox(this, QStringLiteral("2D slice of 3D matrix (key bed only)"), {370, 251, 218, 20});
    CheckBox3->setEnabled(false);
    CheckBox4 =
        MakeCheckBox(this, QStringLiteral("Column text of 3D matrix (key bed only)"), {370, 283, 228, 20});
    CheckBox5 = MakeCheckBox(this, QStringLiteral("Best model applied to all beds"), {370, 315, 228, 20});
    CheckBox5->setEnabled(false);

    PushButton1 = MakeButton(this, kSearchFormOkCaption, {528, 420, 80, 20});
    PushButton1->setDefault(true);
    PushButton2 = MakeButton(this, QStringLiteral("Cancel"), {426, 420, 80, 20});
    PushButton2->setAutoDefault(false);
    PushButton3 = MakeButton(this, QStringLiteral("Preferences"), {466, 388, 90, 20});
    PushButton3->setAutoDefault(false);

    // The shared tip step stands between the X and Y rows, under a heading of its own.
    Label13 = MakeLabel(this, QStringLiteral("step"), {283, 248, 40, 14},
                        {.align = Qt::AlignLeft | Qt::AlignVCenter});

    // Runs after every control exists because it reads and moves their geometries, and it may
    // widen the fixed-size window.
    FitCaptionsToFont();

    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2_Action(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

// Example: boxInside is 20 + 3 = 23 and labelsEnd starts at Label5's end, 116. A label needing 110
// pixels pushes it to 133, which is then capped at fieldLeft - 4 = 124. Every row label then gets
// right edge 123 and is fitted between 23 and 124.
void GridSearchWindow::FitCaptionsToFont() {
    // The row labels end together, just before their fields; the column may widen into the gap and
    // then to the left, within the frame of its box.
    const int boxInside = GroupBox1->x() + 3;
    const int fieldLeft = TextField2->x();
    const std::initializer_list<QLabel*> rowLabels = {Label5, Label6, Label7, Label8, Label11, Label10};
    int labelsEnd = Label5->geometry().right() + 1;
    for (QLabel* label : rowLabels)
        labelsEnd = std::max(labelsEnd, boxInside + label->sizeHint().width());
    labelsEnd = std::min(labelsEnd, fieldLeft - 4);
    for (QLabel* label : rowLabels) {
        QRect r = label->geometry();
        r.setRight(labelsEnd - 1);
        label->setGeometry(r);
        FitCaption(label, boxInside, labelsEnd);
    }

    // GroupBox1 spans x 20 to 337, so the left checks may reach 335.
    const int leftBoxEnd = GroupBox1->geometry().right() - 2;
    FitCaption(CheckBox1, boxInside, leftBoxEnd);
    FitCaption(CheckBox2, boxInside, leftBoxEnd);
    // The two tip-region buttons share one row: the first stops 4 pixels before the second, and
    // the second starts 5 pixels after the first's fitted end.
    FitCaption(RadioButton1, boxInside, RadioButton2->x() - 4);
    FitCaption(RadioButton2, RadioButton1->geometry().right() + 5, leftBoxEnd);

    // The boxes on the right widen by what their widest check box lacks, the window with them, and
    // the buttons keep their distance to the right edge.
    constexpr int kRightMargin = 10;
    // GroupBox5's right edge is 350 + 258 - 1 = 607. A check box at 370 needing 250 pixels gives
    // 370 + 250 + 10 - 607 - 1 = 22, so both right boxes grow by 22, the buttons move 22 right and
    // the window becomes 650 wide. Widening comes before the fitting below, which reads
    // GroupBox4's new edge.
    int widen = 0;
    for (QCheckBox* box : {CheckBox3, CheckBox4, CheckBox5})
        widen = std::max(widen, box->x() + box->sizeHint().width() + kRightMargin -
                                    GroupBox5->geometry().right() - 1);
    if (widen > 0) {
        for (QGroupBox* box : {GroupBox4, GroupBox5})
            box->resize(box->width() + widen, box->height());
        for (QPushButton* button : {PushButton1, PushButton2, PushButton3})
            button->move(button->x() + widen, button->y());
        // Because the size was fixed in the constructor, it has to be fixed again at the new
        // width.
        setFixedSize(width() + widen, height());
    }
    const int rightBoxInside = GroupBox4->x() + 3;
    const int rightBoxEnd = GroupBox4->geometry().right() - 2;
    for (QCheckBox* box : {CheckBox3, CheckBox4, CheckBox5})
        FitCaption(box, rightBoxInside, rightBoxEnd);
    FitWrappedCaption(Label12, rightBoxInside, rightBoxEnd);
    FitCaption(Label1, rightBoxInside, PopupMenu1->x() - 4);
}

// One item per ad hoc bed, numbered from 1; with nDbeds of 0 the list is empty. Index -1 leaves
// nothing selected, so the form reports keyBedRow -1 until a bed is picked.
void GridSearchWindow::Event_Open() {
    Window1& w = Window1::Instance();
    w.SetShowDefBedNumbers(true); // so that the user can tell which ad hoc bed to choose
    w.Refresh(Window1::RefreshRepaint);
    PopupMenu1->clear();
    for (Integer i = 1; i <= GlobalModule.nDbeds; ++i)
        PopupMenu1->addItem(QStringLiteral("ad hoc bed ") + QString::number(static_cast<qlonglong>(i)));
    PopupMenu1->setCurrentIndex(-1);
}

// The options are added only when every number was read; otherwise the refusal text goes back
// unchanged. keyBedRow is the 0-based row, so "ad hoc bed 1" gives 0. The scale is passed as its
// absolute value.
std::variant<GridSearchEntries, QString> GridSearchWindow::Entries() const {
    GridSearchFormTexts t;
    t.rampMin = TextField2->text();
    t.rampMax = TextField3->text();
    t.rampStep = TextField4->text();
    t.PSmin = TextField5->text();
    t.PSmax = TextField6->text();
    t.PSstep = TextField7->text();
    t.TSAmin = TextField8->text();
    t.TSAmax = TextField9->text();
    t.TSAstep = TextField10->text();
    t.DisplMin = TextField11->text();
    t.DisplMax = TextField12->text();
    t.DisplStep = TextField13->text();
    t.Xmin = TextField14->text();
    t.Xmax = TextField15->text();
    t.XYstep = TextField16->text();
    t.Ymin = TextField17->text();
    t.Ymax = TextField18->text();
    std::variant<GridSearchEntries, QString> read = GridSearchFormEntries(t, std::abs(GlobalModule.scale));
    if (GridSearchEntries* e = std::get_if<GridSearchEntries>(&read)) {
        e->toMaxDispl = CheckBox1->isChecked();
        e->allBeds = CheckBox5->isChecked();
        e->columnText = CheckBox4->isChecked();
        e->mouseRegion = CheckBox2->isChecked();
        e->slice2D = CheckBox3->isChecked();
        e->rectRegion = RadioButton1->isChecked();
        e->reverse = RadioButton3->isChecked();
        e->keyBedRow = PopupMenu1->currentIndex();
    }
    return read;
}

// Checking the box picks the rectangle when neither shape is set. Unchecking clears both, and
// exclusivity is lifted meanwhile because an exclusive group refuses to uncheck its checked
// button.
void GridSearchWindow::CheckBox2_Action() {
    if (CheckBox2->isChecked()) {
        if (!RadioButton1->isChecked() && !RadioButton2->isChecked())
            RadioButton1->setChecked(true);
    } else {
        tipLine_->setExclusive(false);
        RadioButton1->setChecked(false);
        RadioButton2->setChecked(false);
        tipLine_->setExclusive(true);
    }
}

// Order matters: the lock is checked before anything is read, Grid_Search changes only after the
// numbers are accepted, and the form closes and the bed numbers are hidden before either the drag
// or the search begins. Any refusal leaves the form open with nothing closed.
void GridSearchWindow::PushButton1_Action() {
    // A search alive (its search would be set up over it), or a run or a fault drawing begun under
    // the form (the search would start from a model in motion).
    if (Window1::Instance().RefuseLockedCommit("RestoreGridSearchParams"))
        return;
    const std::variant<GridSearchEntries, QString> read = Entries();
    if (const QString* refusal = std::get_if<QString>(&read)) {
        Platform().MsgBox(*refusal);
        return;
    }
    const GridSearchEntries& entries = std::get<GridSearchEntries>(read);
    const QString refusal = SetUpSearch(entries, Grid_Search, GlobalModule);
    if (!refusal.isEmpty()) {
        Platform().MsgBox(refusal);
        return;
    }
    close();
    Window1& w = Window1::Instance();
    w.SetShowDefBedNumbers(false);
    w.Refresh();
    if (entries.mouseRegion) {
        // The area is dragged on the canvas, which then launches the search.
        SetTipPositionWindow::Instance()->Show();
        // The drag flag is set after the palette is up; the canvas release then starts the search.
        Grid_Search.draggingMouseForGridSearch = true;
        return;
    }
    LaunchGridSearch();
}

// Only closes the form; the bed numbers shown by Event_Open stay on the plot.
void GridSearchWindow::PushButton2_Action() {
    close();
}

// The main window is absent while the program starts or ends, so its refresh is skipped then.
void GridSearchWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (Window1* w = Window1::Existing())
        w->Refresh(Window1::RefreshEnabling);
}

void GridSearchWindow::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (Window1* w = Window1::Existing())
        w->Refresh(Window1::RefreshEnabling);
}

} // namespace ostrel
