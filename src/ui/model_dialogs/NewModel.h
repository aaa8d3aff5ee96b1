#pragma once
// The New Model sheet: the fault and trishear zone, the sense and size of slip, the initial tip and
// the pre-growth beds of a new model. File > New shows it within the main window.

#include "session/ModelDialogs.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostrel {

class BedList;

class NewModel : public QDialog {
public:
    // Builds the sheet afresh, fills it from the model and shows it within the main window.
    static NewModel& Show();
    // The sheet while it is open, else nullptr.
    static NewModel* Existing();
    ~NewModel() override;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TextField1 = nullptr; // ramp angle
    QLabel* Label2 = nullptr;
    QLineEdit* TextField2 = nullptr; // trishear angle
    QLabel* Label3 = nullptr;
    QLineEdit* TextField3 = nullptr; // P/S
    QLabel* Label4 = nullptr;
    QLineEdit* TextField4 = nullptr;      // total slip
    QRadioButton* RadioButton1 = nullptr; // thrust
    QRadioButton* RadioButton2 = nullptr; // normal
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* TextField5 = nullptr; // tip x
    QLabel* Label7 = nullptr;
    QLineEdit* TextField6 = nullptr; // tip y
    QCheckBox* CheckBox1 = nullptr;  // ramp up from decollement
    QCheckBox* CheckBox2 = nullptr;  // initial multi-bend fault
    QGroupBox* GroupBox2 = nullptr;
    QPushButton* PushButton3 = nullptr; // Add bed
    QPushButton* PushButton4 = nullptr; // Delete
    BedList* Listbox1 = nullptr;
    QPushButton* PushButton1 = nullptr; // Okay
    QPushButton* PushButton2 = nullptr; // Cancel

    void Event_Open();
    void TextField3_LostFocus();
    void TextField4_LostFocus();
    void RadioButton1_Action();
    void RadioButton2_Action();
    bool Listbox1_CellKeyDown(int row, int column, int key, bool shift);
    void PushButton3_Action();
    void PushButton4_Action();
    void PushButton1_Action();
    void PushButton2_Action();

private:
    NewModel();
    NewModelForm ReadForm() const;

    NewModelForm opened_; // what Open showed
};

} // namespace ostrel
