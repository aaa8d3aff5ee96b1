#include "ui/model_dialogs/AddBedsW.h"

#include "ui/main/Window1.h"
#include "ui/model_dialogs/BedList.h"
#include "ui/model_dialogs/Controls.h"

#include <QGroupBox>
#include <QPushButton>

namespace ostrel {

namespace {

AddBedsW* theSheet = nullptr;

// Wide enough for a bed list that shows its tops and dips whole (see NewModel).
constexpr int kWidth = 333;
constexpr int kHeight = 400;
// "Okay" keeps its distance to the bottom-right corner when the sheet is resized.
constexpr QRect kOkayPlace{233, 360, 80, 20};

} // namespace

AddBedsW& AddBedsW::Show() {
    if (theSheet)
        theSheet->close(); // deleted once no message stands over it
    theSheet = new AddBedsW;
    QObject::connect(theSheet, &QDialog::finished, theSheet, [] { theSheet = nullptr; });
    theSheet->Event_Open();
    theSheet->open();
    return *theSheet;
}

AddBedsW* AddBedsW::Existing() {
    return theSheet;
}

AddBedsW::~AddBedsW() {
    if (theSheet == this)
        theSheet = nullptr;
}

AddBedsW::AddBedsW() : QDialog(&Window1::Instance()) {
    setWindowTitle("Add Beds");
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
    setAttribute(Qt::WA_DeleteOnClose);

    GroupBox1 = MakeGroupBox(this, "Add Beds", {20, 14, 293, 330});
    PushButton1 = MakeButton(this, "Add bed", {42, 42, 72, 20});
    PushButton2 = MakeButton(this, "Delete", {219, 42, 72, 20});
    Listbox1 = new BedList(this);
    Listbox1->setGeometry(42, 75, 249, 257);
    Listbox1->setSelectionMode(QAbstractItemView::SingleSelection);
    PushButton4 = MakeButton(this, "Cancel", {20, 360, 80, 20});
    PushButton3 = MakeButton(this, "Okay", kOkayPlace);
    PushButton3->setDefault(true);
    PushButton4->setAutoDefault(false);

    Listbox1->cellKeyDown = [this](int row, int column, int key, bool shift) {
        return Listbox1_CellKeyDown(row, column, key, shift);
    };
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });
    connect(PushButton4, &QPushButton::clicked, this, [this] { PushButton4_Action(); });
}

void AddBedsW::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (PushButton3)
        PushButton3->move(kOkayPlace.left() + width() - kWidth, kOkayPlace.top() + height() - kHeight);
}

void AddBedsW::Event_Open() {
    Window1::Instance().TabPanel1->setCurrentIndex(0);
    // The former bed count lives here until OK: a Cancel leaves the model as it was.
    formerBeds_ = static_cast<int>(GlobalModule.nbeds);
    Listbox1->SetRows(AddBedsOpen(GlobalModule), formerBeds_);
    Listbox1->EditCell(Listbox1->ListCount() - 1, 1);
}

bool AddBedsW::Listbox1_CellKeyDown(int row, int column, int key, bool shift) {
    return Listbox1->SheetKeyDown(row, column, key, shift, [this] { PushButton1_Action(); });
}

void AddBedsW::PushButton1_Action() {
    Listbox1->AddBed();
}

void AddBedsW::PushButton2_Action() {
    Listbox1->DeleteSelected(formerBeds_);
}

void AddBedsW::PushButton3_Action() {
    Listbox1->EndEditing();
    if (Window1::Instance().RefuseLockedCommit("ModelAddBeds"))
        return; // a run, a search or a drawing began under the sheet; it stays for Cancel or later
    const std::vector<BedRow> rows = Listbox1->Rows();
    const std::vector<BedRow> newRows(rows.begin() + std::min<size_t>(formerBeds_, rows.size()), rows.end());
    if (!AddBedsOK(GlobalModule, DefaultsModule, newRows))
        return; // told why; the sheet stays for Cancel
    close();
    Window1::Instance().Refresh();
}

void AddBedsW::PushButton4_Action() {
    close();
}

} // namespace ostrel
