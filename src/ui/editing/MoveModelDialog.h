#pragma once
// The two sheets that shift things by offsets typed in model units: Move Model moves the whole
// section, Move Ad Hoc Beds only the digitized beds. One form, two texts and two Okay actions.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrel {

class MoveOffsetForm : public QDialog {
public:
    QLabel* Label1 = nullptr;
    QPushButton* PushButton1 = nullptr; // "Okay"
    QPushButton* PushButton2 = nullptr; // "Cancel"
    QLabel* Label2 = nullptr;
    QLineEdit* TextField1 = nullptr; // delta X, model units
    QLineEdit* TextField2 = nullptr; // delta Y, model units
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;

    void PushButton2_Action() { reject(); }

protected:
    MoveOffsetForm(QWidget* parent, const QString& title, const QString& prompt, const QString& note);
    void Event_Open();
    virtual void PushButton1_Action() = 0;
};

class MoveModelDialog : public MoveOffsetForm {
public:
    // The open sheet, created (and filled) on first use; closing it destroys it.
    static MoveModelDialog& Instance();
    static MoveModelDialog* Existing();
    void PushButton1_Action() override;

private:
    explicit MoveModelDialog(QWidget* parent);
    ~MoveModelDialog() override;
};

class MoveDefBeds : public MoveOffsetForm {
public:
    static MoveDefBeds& Instance();
    static MoveDefBeds* Existing();
    void PushButton1_Action() override;

private:
    explicit MoveDefBeds(QWidget* parent);
    ~MoveDefBeds() override;
};

} // namespace ostrel
