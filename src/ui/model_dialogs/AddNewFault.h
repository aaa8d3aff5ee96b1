#pragma once
// The Start New Fault dialog: the active fault is kept as an old fault and a new one, typed in or
// drawn with the mouse, takes its place. Model > Start New Fault shows it as a sheet of the main
// window; a model built from ad hoc beds shows it as a window of its own and may not be left
// without a fault.

#include "session/ModelDialogs.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostrel {

class AddNewFault : public QDialog {
public:
    // Builds the dialog afresh and fills it from the model: as a sheet of the main window, or as a
    // window of its own.
    static AddNewFault& ShowAsSheet();
    static AddNewFault& ShowAsWindow();
    static AddNewFault* Existing();
    ~AddNewFault() override;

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
    QLineEdit* TextField6 = nullptr;    // tip y
    QCheckBox* CheckBox1 = nullptr;     // ramp up from decollement
    QCheckBox* CheckBox2 = nullptr;     // initial multi-bend fault
    QPushButton* PushButton4 = nullptr; // Cancel
    QPushButton* PushButton3 = nullptr; // Okay

    void Event_Open();
    void TextField3_LostFocus();
    void TextField4_LostFocus();
    void RadioButton1_Action();
    void RadioButton2_Action();
    void PushButton3_Action();
    void PushButton4_Action();

    // Escape and the close box go the way of Cancel.
    void reject() override;

private:
    explicit AddNewFault(bool asSheet);
    static AddNewFault& Create(bool asSheet);

    NewFaultForm opened_;  // what Open showed
    bool closing_ = false; // OK or an allowed Cancel is closing the dialog
};

} // namespace ostrel
