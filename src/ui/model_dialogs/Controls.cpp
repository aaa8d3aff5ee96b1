#include "ui/model_dialogs/Controls.h"

#include "ui/main/DrawingFault.h"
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
        // A sheet that no longer shows has nothing to tidy, and one that is being destroyed may
        // already have lost the controls the rule writes: the focus can leave a field only when its
        // own destructor clears it.
        if (event->type() == QEvent::FocusOut && static_cast<QWidget*>(watched)->window()->isVisible())
            lostFocus_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> lostFocus_;
};

} // namespace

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
    window.SetDrawingFault(true);
    DrawingFault::Instance().Show();
}

void ApplySenseRule(void (*rule)(SenseFields&), QLineEdit* ps, QLineEdit* slip, QRadioButton* thrust,
                    QRadioButton* normal) {
    SenseFields f = ReadSense(ps, slip, thrust);
    rule(f);
    WriteSense(f, ps, slip, thrust, normal);
}

} // namespace ostrel
