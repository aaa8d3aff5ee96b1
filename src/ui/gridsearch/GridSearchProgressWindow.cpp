/*
 * Builds the floating progress window of a grid search and keeps it to one instance through a
 * guarded pointer. The model counter echoes Grid_Search.nModel whatever is written into it,
 * Suspend hands off to SuspendGridSearch, and resizing stretches the progress bar with the window.
 */
#include "ui/gridsearch/GridSearchProgressWindow.h"

#include "gridsearch/GridSearchState.h"
#include "ui/gridsearch/GridSearchLaunch.h"
#include "ui/main/Window1.h"
#include "ui/platform/FormControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace ostrel {

namespace {

constexpr int kWidth = 322;
constexpr int kHeight = 129;
constexpr int kBarMargin = kWidth - 282; // the bar keeps its distance from both edges

} // namespace

// A QPointer turns null once the window is deleted on close, so the next Instance() builds a
// fresh, hidden window, while Existing() then answers nullptr.
QPointer<GridSearchProgressWindow> GridSearchProgressWindow::instance_;

GridSearchProgressWindow* GridSearchProgressWindow::Instance() {
    if (!instance_)
        instance_ = new GridSearchProgressWindow;
    return instance_;
}

GridSearchProgressWindow* GridSearchProgressWindow::Existing() {
    return instance_;
}

GridSearchProgressWindow::GridSearchProgressWindow()
    : QWidget(Window1::Existing(),
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Grid Search Progress"));
    resize(kWidth, kHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    // Fixed geometry for the 322 by 129 layout; only the progress bar follows later resizes.
    Label1 = MakeLabel(this, QStringLiteral("model: "), {20, 20, 43, 20}, {.black = true});
    TextField1 = new QLineEdit(this);
    TextField1->setGeometry(65, 19, 92, 22);
    Label2 = MakeLabel(this, QStringLiteral("of x models"), {169, 20, 133, 20}, {.black = true});
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(20, 53, 282, 20);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    PushButton1 = new QPushButton(QStringLiteral("Suspend"), this);
    PushButton1->setGeometry(222, 89, 80, 20);
    PushButton1->setAutoDefault(false);
    Label3 = MakeLabel(this, QStringLiteral("elapsed time = "), {20, 89, 170, 20}, {.black = true});
    QFont small = Label3->font();
    small.setPixelSize(11); // the size the window was laid out for
    Label3->setFont(small);

    connect(TextField1, &QLineEdit::textChanged, this, [this] { TextField1_TextChange(TextField1); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

void GridSearchProgressWindow::TextField1_TextChange(QLineEdit* field) {
    // Writing the text the field already holds raises no further change.
    field->setText(QString::number(static_cast<qlonglong>(Grid_Search.nModel)));
}

void GridSearchProgressWindow::PushButton1_Action() {
    SuspendGridSearch();
}

// The bar keeps x = 20 and loses kBarMargin (322 - 282 = 40) from the width, leaving 20 pixels on
// each side. A width of 400 gives a bar 360 wide, ending at 380; std::max keeps the width from
// going negative.
void GridSearchProgressWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ProgressBar1->setGeometry(20, 53, std::max(0, width() - kBarMargin), 20);
}

} // namespace ostrel
