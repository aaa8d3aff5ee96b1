#pragma once
// Controls placed at their form positions, for the program's sheets and dialogs.

#include <QRect>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ostrel {

// A group box with its caption in bold.
QGroupBox* MakeGroupBox(QWidget* parent, const QString& caption, QRect place);
// A label; a wrapped one runs over several lines from the top of its place.
QLabel* MakeLabel(QWidget* parent, const QString& text, QRect place, bool wrap = false);
QLineEdit* MakeField(QWidget* parent, QRect place);
QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, QRect place,
                        const QString& helpTag = QString());
QRadioButton* MakeRadio(QWidget* parent, const QString& caption, QRect place,
                        const QString& helpTag = QString());
QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect place);

} // namespace ostrel
