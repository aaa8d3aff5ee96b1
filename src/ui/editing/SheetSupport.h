#pragma once
// Small builders for the controls of the editing sheets, placed at the form's pixel positions.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>

namespace ostrel {

// Said when a sheet would convert with a model scale that is not a finite number above 0.
inline const QString kUnusableScaleMessage =
    QStringLiteral("The model scale must be a number above 0. Set it with Model > Set Scale and Origin.");

inline QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& place, bool wrap = false) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

inline QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& place) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

inline QLineEdit* MakeField(QWidget* parent, const QRect& place) {
    auto* field = new QLineEdit(parent);
    field->setGeometry(place);
    return field;
}

inline QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, const QRect& place,
                               const QString& helpTag = QString()) {
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(place);
    box->setToolTip(helpTag);
    return box;
}

inline QRadioButton* MakeRadio(QWidget* parent, const QString& caption, const QRect& place,
                               const QString& helpTag = QString()) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setGeometry(place);
    radio->setToolTip(helpTag);
    return radio;
}

} // namespace ostrel
