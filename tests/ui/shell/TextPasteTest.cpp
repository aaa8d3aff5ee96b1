// Pasting into the multi-line text fields with nothing on the clipboard: Qt's own text edit reads
// clipboard data that is not there and ends the program. Every multi-line field of every window a
// menu item shows must be the guarded one, and a paste of nothing inserts nothing.

#include "ShellFixture.h"

#include "session/MenuTable.h"
#include "ui/platform/GuardedTextEdit.h"
#include "ui/shell/W_About.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <QTimer>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// The multi-line text fields of the windows on screen.
QList<QAbstractScrollArea*> VisibleTextAreas() {
    QList<QAbstractScrollArea*> areas;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QTextEdit* edit : top->findChildren<QTextEdit*>())
            areas << edit;
        for (QPlainTextEdit* edit : top->findChildren<QPlainTextEdit*>())
            areas << edit;
    }
    return areas;
}

QString TextOf(QAbstractScrollArea* area) {
    if (auto* edit = qobject_cast<QTextEdit*>(area))
        return edit->toPlainText();
    return static_cast<QPlainTextEdit*>(area)->toPlainText();
}

// Pastes an empty clipboard into the field every way a user can; returns a failure, or nothing.
QString PasteNothingInto(QAbstractScrollArea* area) {
    if (!dynamic_cast<GuardedTextEdit*>(area))
        return QStringLiteral("%1 is not a GuardedTextEdit").arg(area->objectName());
    const QString before = TextOf(area);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(new QMimeData); // data of no format: what the window system hands over
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(area->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
    clipboard->clear();
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_Insert, Qt::ShiftModifier);
    if (TextOf(area) != before)
        return QStringLiteral("a paste of nothing changed the text");
    return QString();
}

void CloseDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->reject();
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
            menu->close();
    }
}

} // namespace

class TextPasteTest : public QObject {
    Q_OBJECT

private slots:
    void pastingAnEmptyClipboardIntoTheRunLogAndTheAboutTextInsertsNothing() {
        Window1& window = StartProgram();
        ResetModel();
        window.show();
        window.TabPanel1->setCurrentIndex(1); // the Info tab, where the run log is
        window.TextArea1->setPlainText(QStringLiteral("Start of Run"));
        W_About* about = W_About::Instance();
        about->show();
        for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(window.TextArea1),
                                          static_cast<QAbstractScrollArea*>(about->TextArea1)}) {
            const QString failure = PasteNothingInto(area);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }
        QCOMPARE(window.TextArea1->toPlainText(), QStringLiteral("Start of Run"));
        about->close();
    }

    void everyMultiLineFieldThatAMenuItemShowsIsGuarded() {
        Window1& window = StartProgram();
        window.show();
        QSet<QAbstractScrollArea*> checked;
        QStringList failures;
        const auto checkShown = [&] {
            for (QAbstractScrollArea* area : VisibleTextAreas()) {
                if (checked.contains(area))
                    continue;
                checked.insert(area);
                const QString failure = PasteNothingInto(area);
                if (!failure.isEmpty())
                    failures << failure;
            }
        };
        // A modal dialog or pop-up menu that a command runs in its own loop is looked at and
        // cancelled from there.
        QTimer watchdog;
        watchdog.setInterval(20);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
                checkShown();
                CloseDialogs();
            }
        });
        watchdog.start();
        for (const MenuItemDef& def : MenuItems()) {
            if (def.kind != MenuItemKind::Command && def.kind != MenuItemKind::About)
                continue;
            ResetModel(); // every question answered Yes, every file dialog cancelled
            QAction* action = MenuBar1::Instance().Item(def.name);
            MenuBar1::Instance().PrepareMenus();
            if (!action || !action->isEnabled())
                continue;
            action->trigger();
            QCoreApplication::processEvents();
            checkShown();
            CloseDialogs();
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        QVERIFY(checked.size() >= 1); // the run log at least
    }
};

QTEST_MAIN(TextPasteTest)
#include "TextPasteTest.moc"
