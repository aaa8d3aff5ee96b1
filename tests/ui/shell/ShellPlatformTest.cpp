// The desktop side of the platform seam: the message boxes and the filters of the file dialogs.

#include "io/FileTypes.h"
#include "ui/platform/QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace ostrel;

namespace {

// Answers the next message box with the given button and records what it showed.
struct BoxAnswer {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;

    void Press(QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                buttons << box->standardButton(b);
            box->button(button)->click();
        });
    }
};

} // namespace

class ShellPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void dialogFilterOffersEveryExtensionOfTheTypesInOrder() {
        QCOMPARE(DialogFilter({FileTypes1.Jpeg().ForDialog(), FileTypes1.Png().ForDialog()}),
                 QString("image/jpeg, image/png (*.jfif *.jpe *.jpeg *.jpg *.png)"));
        QCOMPARE(DialogFilter({FileTypes1.ImageSvg().ForDialog()}), QString("image/svg (*.svg)"));
        QCOMPARE(DialogFilter({}), QString());
    }

    // A file dialog must not read a file to show it: a FIFO with no writer blocks any read for good.
    void fileDialogsTellFilesApartByNameAlone() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        PlainFileIconProvider icons;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(icons.type(QFileInfo(fifo)), QStringLiteral("File"));
        QVERIFY(!icons.icon(QFileInfo(fifo)).isNull());
        QCOMPARE(icons.type(QFileInfo(dir.filePath(QStringLiteral("model.txt")))),
                 QStringLiteral("TXT File"));
        QCOMPARE(icons.type(QFileInfo(dir.path())), QStringLiteral("Folder"));
        QVERIFY(clock.elapsed() < 5000);

        // The dialogs the seam shows use it.
        QtPlatform seam;
        const QAbstractFileIconProvider* shown = nullptr;
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->iconProvider();
                dialog->reject();
            }
        });
        QCOMPARE(seam.GetSaveFile({FileTypes1.Text().ForDialog()}, QStringLiteral("Ostrel Model.txt")),
                 QString());
        QVERIFY(dynamic_cast<const PlainFileIconProvider*>(shown));
    }

    void questionsAnswerByTheButtonPressed() {
        QtPlatform seam;
        BoxAnswer no;
        no.Press(QMessageBox::No);
        QVERIFY(!seam.YesNo("Use it again?"));
        QCOMPARE(no.text, QString("Use it again?"));
        QCOMPARE(no.title, QString());
        QCOMPARE(no.icon, QMessageBox::Question);
        QCOMPARE(no.buttons.size(), 2);

        BoxAnswer yes;
        yes.Press(QMessageBox::Yes);
        QVERIFY(seam.YesNo("Use it again?"));

        BoxAnswer cancel;
        cancel.Press(QMessageBox::Cancel);
        QCOMPARE(seam.YesNoCancel("Replace the beds?"), Answer::Cancel);
        QCOMPARE(cancel.buttons.size(), 3);

        BoxAnswer ok;
        ok.Press(QMessageBox::Ok);
        seam.MsgBox("No Ad Hoc beds have been entered");
        QCOMPARE(ok.text, QString("No Ad Hoc beds have been entered"));
        QCOMPARE(ok.buttons, QList<QMessageBox::StandardButton>({QMessageBox::Ok}));
    }
};

QTEST_MAIN(ShellPlatformTest)
#include "ShellPlatformTest.moc"
