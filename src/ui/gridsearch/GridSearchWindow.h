#pragma once
// The sheet "Specify Grid Search Parameters": the ranges and steps of ramp angle, P/S ratio,
// trishear angle, displacement and tip position, the type of fault to restore, the key bed and
// the statistics output. OK turns them into the search and starts it.

#include "gridsearch/GridSearchSetup.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <variant>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostrel {

class GridSearchWindow : public QDialog {
public:
    // The one form, created (and opened) when none exists; shown by the caller as a sheet.
    static GridSearchWindow* Instance();
    // The form, or nullptr.
    static GridSearchWindow* Existing();

    QGroupBox* GroupBox1 = nullptr; // "Fault"
    QGroupBox* GroupBox2 = nullptr; // "Tip Line"
    QGroupBox* GroupBox3 = nullptr; // "Type of fault to restore"
    QGroupBox* GroupBox4 = nullptr; // "Key bed"
    QGroupBox* GroupBox5 = nullptr; // "Save Statistics"
    QLabel* Label2 = nullptr;       // ">="
    QLabel* Label3 = nullptr;       // "<="
    QLabel* Label4 = nullptr;       // "step"
    QLabel* Label5 = nullptr;       // "Ramp angle:"
    QLabel* Label6 = nullptr;       // "P/S ratio:"
    QLabel* Label7 = nullptr;       // "Zoraredo angle:"
    QLabel* Label8 = nullptr;       // "Displacement:"
    QLabel* Label11 = nullptr;      // "X (hz):"
    QLabel* Label10 = nullptr;      // "Y (vt):"
    // Minimum, maximum and step of ramp angle (2-4), P/S (5-7), trishear angle (8-10) and
    // displacement (11-13); the tip region's x (14, 15) and y (17, 18) and its one step (16).
    QLineEdit* TextField2 = nullptr;
    QLineEdit* TextField3 = nullptr;
    QLineEdit* TextField4 = nullptr;
    QLineEdit* TextField5 = nullptr;
    QLineEdit* TextField6 = nullptr;
    QLineEdit* TextField7 = nullptr;
    QLineEdit* TextField8 = nullptr;
    QLineEdit* TextField9 = nullptr;
    QLineEdit* TextField10 = nullptr;
    QLineEdit* TextField11 = nullptr;
    QLineEdit* TextField12 = nullptr;
    QLineEdit* TextField13 = nullptr;
    QLineEdit* TextField14 = nullptr;
    QLineEdit* TextField15 = nullptr;
    QLineEdit* TextField16 = nullptr;
    QLineEdit* TextField17 = nullptr;
    QLineEdit* TextField18 = nullptr;
    QCheckBox* CheckBox1 = nullptr;       // "always search to max displ."
    QCheckBox* CheckBox2 = nullptr;       // "use mouse to select region to search for tip" (disabled)
    QRadioButton* RadioButton1 = nullptr; // "rectangular region" (disabled)
    QRadioButton* RadioButton2 = nullptr; // "on a line" (disabled)
    QRadioButton* RadioButton3 = nullptr; // "Reverse"
    QRadioButton* RadioButton4 = nullptr; // "Normal"
    QLabel* Label12 = nullptr;
    QLabel* Label1 = nullptr;           // "Key bed #:"
    QLabel* Label13 = nullptr;          // "step", heading of the shared tip step TextField16
    QComboBox* PopupMenu1 = nullptr;    // one row per ad hoc bed
    QCheckBox* CheckBox3 = nullptr;     // "2D slice of 3D matrix (key bed only)" (disabled)
    QCheckBox* CheckBox4 = nullptr;     // "Column text of 3D matrix (key bed only)"
    QCheckBox* CheckBox5 = nullptr;     // "Best model applied to all beds" (disabled)
    QPushButton* PushButton1 = nullptr; // "OK"
    QPushButton* PushButton2 = nullptr; // "Cancel"
    QPushButton* PushButton3 = nullptr; // "Preferences": no action

    // The form as the search takes it: its numbers (GridSearchFormEntries) with its options and key
    // bed, or the refusal of the first field that holds no usable number.
    std::variant<GridSearchEntries, QString> Entries() const;

    void CheckBox2_Action();
    // OK: sets the search up and starts it, or says why not and stays open; while a search is alive
    // it changes nothing.
    void PushButton1_Action();
    // Cancel (and Escape): closes the form; the ad hoc bed numbers stay on the plot.
    void PushButton2_Action();
    void Event_Open();

protected:
    // While the form stands open no other search may start: the menus learn when it opens and closes.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    GridSearchWindow();
    // Gives every caption the room its text needs in the platform's font (see CaptionFit.h).
    void FitCaptionsToFont();
    QButtonGroup* tipLine_ = nullptr;
    QButtonGroup* faultType_ = nullptr;
    static QPointer<GridSearchWindow> instance_;
};

} // namespace ostrel
