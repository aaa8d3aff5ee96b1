#pragma once
// The Set Scale and Origin sheet: so many canvas pixels equal so long a distance in the section's
// units; optionally a click on the canvas makes that point the model's origin, and the model is
// rescaled with the new scale or keeps its canvas place.

#include "session/EditingMoves.h"

#include <QDialog>
#include <QPoint>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrel {

class SetScaleOriginDialog : public QDialog {
public:
    static SetScaleOriginDialog& Instance();
    static SetScaleOriginDialog* Existing();

    QLabel* Label1 = nullptr;
    QPushButton* PushButton1 = nullptr; // "Okay"
    QPushButton* PushButton2 = nullptr; // "Cancel"
    QLabel* Label2 = nullptr;
    QLineEdit* TextField1 = nullptr; // pixels
    QLabel* Label3 = nullptr;        // the prompt while the origin click is awaited
    QLineEdit* TextField2 = nullptr; // units
    QCheckBox* CheckBox1 = nullptr;  // "set origin with mouse"
    QCheckBox* CheckBox2 = nullptr;  // "rescale current model"
    QLabel* Label4 = nullptr;

    void Event_Open();
    void PushButton1_Action();
    void PushButton2_Action() { reject(); }
    // The origin click is awaited on the canvas.
    bool WaitingForClick() const { return waitingForClick_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    explicit SetScaleOriginDialog(QWidget* parent);
    ~SetScaleOriginDialog() override;
    void StartClickCapture();
    void StopClickCapture();
    void Apply(std::optional<QPoint> origin);

    ScaleEntries shown_; // what the fields showed at the opening, and the exact scale it states
    double newScale_ = 0.0;
    bool waitingForClick_ = false;
};

} // namespace ostrel
