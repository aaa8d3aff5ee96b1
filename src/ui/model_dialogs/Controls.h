#pragma once
// Small pieces the model sheets share: a focus-loss hook for the fault sense fields, the sense
// rules on the controls, and arming the main window's fault drawing.

#include "model/ModelDialogs.h"
#include "ui/platform/FormControls.h"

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
// A fault from a dialog replaced the one being drawn: the drawing mode ends and its palette closes.
void EndFaultDrawing(Window1& window);

} // namespace ostrel
