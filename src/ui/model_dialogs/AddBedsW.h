#pragma once
// The Add Beds sheet: growth strata laid on the present, deformed section between runs. The
// existing beds are listed for reference; the rows below them are the new beds.

#include "session/ModelDialogs.h"

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace ostrel {

class BedList;

class AddBedsW : public QDialog {
public:
    // Builds the sheet afresh, fills it from the model and shows it within the main window.
    static AddBedsW& Show();
    static AddBedsW* Existing();
    ~AddBedsW() override;

    QGroupBox* GroupBox1 = nullptr;
    QPushButton* PushButton1 = nullptr; // Add bed
    QPushButton* PushButton2 = nullptr; // Delete
    BedList* Listbox1 = nullptr;
    QPushButton* PushButton4 = nullptr; // Cancel
    QPushButton* PushButton3 = nullptr; // Okay

    void Event_Open();
    bool Listbox1_CellKeyDown(int row, int column, int key, bool shift);
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void PushButton4_Action();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AddBedsW();

    int formerBeds_ = 0; // rows above this stand for beds that exist already
};

} // namespace ostrel
