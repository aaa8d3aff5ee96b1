#pragma once
// Model > Rotate Model: turns the whole model by an angle about the fault tip or about a point
// clicked after Okay.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostrel {

class RotateModelDialog : public QDialog {
public:
    // The open sheet, created on first use; closing it destroys it.
    static RotateModelDialog& Instance();
    static RotateModelDialog* Existing();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TextField1 = nullptr;      // angle in degrees, positive clockwise
    QRadioButton* RadioButton1 = nullptr; // about the tip
    QRadioButton* RadioButton2 = nullptr; // about the point clicked
    QLabel* Label3 = nullptr;             // shown while the click is awaited
    QPushButton* PushButton1 = nullptr;   // "Okay"
    QPushButton* PushButton2 = nullptr;   // "Cancel"

    void Event_Open();
    void PushButton1_Action();
    void PushButton2_Action() { reject(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Okay and Cancel stay anchored to the bottom corners.
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit RotateModelDialog(QWidget* parent);
    ~RotateModelDialog() override;
    void Rotate(double xc, double yc);

    double angle_ = 0.0;
    bool waiting_ = false;
    bool pressed_ = false;
    QPointF centre_;
};

} // namespace ostrel
