#include "ui/model_dialogs/Controls.h"

#include "ui/editing/DrawingFault.h"
#include "ui/main/Window1.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ostrel {

namespace {

class FocusWatch : public QObject {
public:
    FocusWatch(QObject* parent, std::function<void()> lostFocus)
        : QObject(parent), lostFocus_(std::move(lostFocus)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            lostFocus_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> lostFocus_;
};

} // namespace

QGroupBox* MakeGroupBox(QWidget* parent, const QString& caption, QRect place) {
    auto* box = new QGroupBox(caption, parent);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    box->setGeometry(place);
    return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

QLineEdit* MakeField(QWidget* parent, QRect place) {
    auto* field = new QLineEdit(parent);
    field->setGeometry(place);
    return field;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& caption, QRect place) {
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(place);
    return box;
}

QRadioButton* MakeRadio(QWidget* parent, const QString& caption, QRect place) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setGeometry(place);
    return radio;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect place) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    return button;
}

void OnLostFocus(QLineEdit* field, std::function<void()> lostFocus) {
    field->installEventFilter(new FocusWatch(field, std::move(lostFocus)));
}

SenseFields ReadSense(const QLineEdit* ps, const QLineEdit* slip, const QRadioButton* thrust) {
    return {ps->text(), slip->text(), thrust->isChecked()};
}

void WriteSense(const SenseFields& f, QLineEdit* ps, QLineEdit* slip, QRadioButton* thrust,
                QRadioButton* normal) {
    ps->setText(f.ps);
    slip->setText(f.slip);
    thrust->setChecked(f.thrust);
    normal->setChecked(!f.thrust);
}

void ArmFaultDrawing(Window1& window) {
    window.DrawingMBfault = true;
    DrawingFault::Instance().Show();
}

void ApplySenseRule(void (*rule)(SenseFields&), QLineEdit* ps, QLineEdit* slip, QRadioButton* thrust,
                    QRadioButton* normal) {
    SenseFields f = ReadSense(ps, slip, thrust);
    rule(f);
    WriteSense(f, ps, slip, thrust, normal);
}

} // namespace ostrel
