#include "ui/shell/W_About.h"

#include "ui/platform/FormControls.h"
#include "ui/platform/GuardedTextEdit.h"
#include "ui/shell/App.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTextEdit>

namespace ostrel {

namespace {

const char* const kCredits =
    "<p>The scientific algorithms of this program follow two published papers on the trishear model: "
    "one on the forward and inverse modelling of trishear fault-propagation folds, and one on the "
    "velocity field of the trishear model. Please cite both papers whenever you use the program or its "
    "results in your own work.</p>"
    "<p>The PDF and SVG figures are written by the program's own writer classes.</p>"
    "<p>This program is provided as it is, without warranty of any kind, express or implied, including "
    "the warranties of merchantability and of fitness for a particular purpose. The makers accept no "
    "liability for any damage or loss that arises from its use. You use it at your own risk, and you "
    "check its results before you rely on them.</p>"
    "<p>Thanks to everyone who tried the program and reported what went wrong.</p>"
    "<p>Ostrel is made and owned by the Ostrel project.</p>";

} // namespace

QPointer<W_About> W_About::instance_;

W_About* W_About::Instance() {
    if (!instance_) {
        instance_ = new W_About;
        instance_->show();
        instance_->Event_Open();
    }
    return instance_;
}

W_About* W_About::Existing() {
    return instance_;
}

W_About::W_About()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowMinimizeButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Ostrel"));
    setFixedSize(314, 398);

    Label1 = MakeLabel(this, QString(), {20, 170, 274, 27},
                       {.align = Qt::AlignHCenter | Qt::AlignTop, .black = true});
    Label1->setText(QStringLiteral("Ostrel"));
    QFont nameFont = Label1->font();
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    Label1->setFont(nameFont);

    Label2 = MakeLabel(this, QString(), {20, 197, 274, 20},
                       {.align = Qt::AlignHCenter | Qt::AlignTop, .black = true});
    Label2->setWordWrap(true);
    QFont versionFont = Label2->font();
    versionFont.setPointSize(10);
    Label2->setFont(versionFont);

    ImageWell1 = new QLabel(this);
    ImageWell1->setGeometry(27, 8, 260, 161);
    ImageWell1->setAlignment(Qt::AlignCenter);
    ImageWell1->setAttribute(Qt::WA_TranslucentBackground);
    const QImage picture = App::OSFicon();
    if (!picture.isNull())
        ImageWell1->setPixmap(QPixmap::fromImage(picture));

    Label3 = MakeLabel(this, QString(), {74, 223, 162, 34},
                       {.align = Qt::AlignHCenter | Qt::AlignTop, .black = true});
    Label3->setText(QStringLiteral("The Ostrel project\n2026"));

    TextArea1 = new GuardedTextEdit(this);
    TextArea1->setGeometry(0, 261, 314, 117);
    TextArea1->setFont(QFont(QStringLiteral("Helvetica")));
    TextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea1->setLineWrapMode(QTextEdit::WidgetWidth);
    TextArea1->setTabChangesFocus(true);
    QPalette textPalette = TextArea1->palette();
    textPalette.setColor(QPalette::Base, Qt::white);
    textPalette.setColor(QPalette::Text, Qt::black);
    TextArea1->setPalette(textPalette);
    TextArea1->setHtml(QString::fromUtf8(kCredits));
    TextArea1_Open();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void W_About::Event_Open() {
    Label2->setText(QStringLiteral("v. ") + App::ShortVersion() + QStringLiteral("  (64-bit)"));
}

void W_About::TextArea1_Open() {
    TextArea1->setReadOnly(true);
}

bool W_About::Event_MouseDown(int, int) {
    hide();
    close();
    return false;
}

void W_About::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void W_About::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    Event_MouseDown(at.x(), at.y());
}

} // namespace ostrel
