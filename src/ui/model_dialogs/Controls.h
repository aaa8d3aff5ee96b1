#pragma once
// Small pieces the model sheets share: controls placed at their form positions, a focus-loss hook
// for the fault sense fields, and arming the main window's fault drawing.

#include "model/ModelDialogs.h"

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

QGroupBox* MakeGroupBox(QWidget* parent, const QString& caption, QRect place);
QLabel* MakeLabel(QWidget* parent, const QString& text, QRect place);
QLineEdit* MakeField(QWidget* parent, QRect place);
QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, QRect place);
QRadioButton* MakeRadio(QWidget* parent, const QString& caption, QRect place);
QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect place);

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

} // namespace ostrel
