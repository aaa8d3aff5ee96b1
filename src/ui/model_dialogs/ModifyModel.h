#pragma once
// The Modify Model Parameters sheet: between runs it bends the fault at its tip and changes P/S,
// the total slip, the trishear zone, the backlimb kinematics and the display increment.

#include "session/ModelDialogs.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostrel {

class ModifyModel : public QDialog {
public:
    // Builds the sheet afresh, fills it from the model and shows it within the main window.
    static ModifyModel& Show();
    static ModifyModel* Existing();
    ~ModifyModel() override;

    // Edit > Undo after an OK whose new bend could not be fitted: puts the model back as it was
    // before that OK and refreshes the window. False, changing nothing, when there is no such OK
    // to undo (the model has changed since).
    static bool UndoLastOK();
    // The model kept for that undo.
    static ModifyUndo& UndoPoint();

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* TextField1 = nullptr; // new ramp angle
    QLabel* Label2 = nullptr;
    QLineEdit* TextField2 = nullptr; // P/S
    QLabel* Label3 = nullptr;
    QLineEdit* TextField3 = nullptr; // total slip
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* TextField4 = nullptr;      // apical angle
    QRadioButton* RadioButton1 = nullptr; // linear field
    QRadioButton* RadioButton2 = nullptr; // sine field
    QRadioButton* RadioButton3 = nullptr; // center concentrated
    QLineEdit* TextField5 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* RadioButton4 = nullptr; // parallel folding
    QLabel* Label5 = nullptr;
    QRadioButton* RadioButton5 = nullptr; // similar folding
    QLineEdit* TextField7 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* TextField8 = nullptr;    // display increment
    QPushButton* PushButton2 = nullptr; // Cancel
    QPushButton* PushButton1 = nullptr; // Okay

    void Event_Open();
    void PushButton1_Action();
    void PushButton2_Action();

private:
    ModifyModel();
    ModifyForm ReadForm() const;

    ModifyForm opened_; // what Open showed
};

} // namespace ostrel
