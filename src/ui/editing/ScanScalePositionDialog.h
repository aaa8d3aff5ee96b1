#pragma once
// The picture sheet: scales, offsets and turns the scanned picture under the plot, arms a drag of
// the picture with the mouse, or fits it to the canvas's width. The model is not touched.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostrel {

class ScanScalePositionDialog : public QDialog {
public:
    static ScanScalePositionDialog& Instance();
    static ScanScalePositionDialog* Existing();

    QLabel* Label1 = nullptr;
    QPushButton* PushButton1 = nullptr; // "Okay"
    QPushButton* PushButton2 = nullptr; // "Cancel"
    QLineEdit* TextField1 = nullptr;    // scale, percent
    QLineEdit* TextField2 = nullptr;    // offset X, model units
    QCheckBox* CheckBox1 = nullptr;     // "set offset by clicking and dragging mouse"
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* TextField3 = nullptr; // offset Y, model units
    QLabel* Label6 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "scale ="
    QRadioButton* RadioButton2 = nullptr; // "fit window width"
    QLineEdit* TextField4 = nullptr;      // rotation, degrees counter-clockwise
    QLabel* Label7 = nullptr;

    void Event_Open();
    void PushButton1_Action();
    void PushButton2_Action() { reject(); }

private:
    explicit ScanScalePositionDialog(QWidget* parent);
    ~ScanScalePositionDialog() override;
};

} // namespace ostrel
