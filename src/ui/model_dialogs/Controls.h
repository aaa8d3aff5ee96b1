#pragma once
// Small pieces the model sheets share: a focus-loss hook for the fault sense fields, the sense
// rules on the controls, and arming the main window's fault drawing.

#include "session/ModelDialogs.h"
#include "ui/platform/CaptionFit.h"
#include "ui/platform/FormControls.h"

#include <QGroupBox>
#include <QWidget>
#include <initializer_list>

#include <QRect>
#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ostrel {

class Window1;

// Calls lostFocus whenever the field loses the keyboard focus.
void OnLostFocus(QLineEdit* field, std::function<void()> lostFocus);

// The sense fields as the controls show them, and back.
SenseFields ReadSense(const QLineEdit* ps, const QLineEdit* slip, const QRadioButton* thrust);
void WriteSense(const SenseFields& f, QLineEdit* ps, QLineEdit* slip, QRadioButton* thrust,
                QRadioButton* normal);
// Runs one of the sense rules on a sheet's P/S and total-slip fields and its two sense buttons.
void ApplySenseRule(void (*rule)(SenseFields&), QLineEdit* ps, QLineEdit* slip, QRadioButton* thrust,
                    QRadioButton* normal);

// A fault is to be drawn with the mouse: the window's drawing mode and the instruction palette.
void ArmFaultDrawing(Window1& window);

// The fault group of New Model and Start New Fault, laid out alike: its captions widen, when the
// platform's font needs it, up to the fields and the box's frame.
template <class FaultSheet> void FitFaultGroupCaptions(FaultSheet& s) {
    const int boxEnd = s.GroupBox1->geometry().right() - 2;
    for (QWidget* caption : std::initializer_list<QWidget*>{s.Label1, s.Label2, s.Label3, s.Label4})
        FitCaption(caption, 33, s.TextField1->x() - 4);
    FitCaption(s.RadioButton1, 33, s.RadioButton2->x() - 4);
    for (QWidget* caption :
         std::initializer_list<QWidget*>{s.RadioButton2, s.Label5, s.CheckBox1, s.CheckBox2})
        FitCaption(caption, 33, boxEnd);
    FitCaption(s.Label6, 33, s.TextField5->x());
    FitCaption(s.Label7, s.TextField5->geometry().right() + 4, s.TextField6->x());
}

} // namespace ostrel
