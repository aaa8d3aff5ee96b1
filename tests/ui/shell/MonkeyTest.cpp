// A careless user at the keyboard and mouse: a fixed-seed random run of menu commands (every item
// of the menu bar, chosen by name), key presses, pastes and canvas gestures, with every question
// and file dialog answered at random. A dialog that a command opens, and the settings palette, get
// typed values that break a careless program (1e999, 1e308, -0, nan, letters, tiny steps) in every
// text field before their default button is pressed. After every step the model must still be
// whole: counts within their arrays and no coordinate that is not a finite number. Dialogs left
// open are cancelled, so the run never waits for a hand.

#include "ShellFixture.h"

#include "io/AdHocBedFile.h"
#include "io/ModelTextFile.h"
#include "pdf/PdfFile.h"
#include "session/MenuTable.h"
#include "ui/inspector/Inspector.h"

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <random>
#include <sys/stat.h>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Answers every question and dialog of the program at random. File dialogs are cancelled or given
// a file of a temporary folder: one the run saved before, or a small file of each kind.
class RandomPlatform : public PlatformSeam {
public:
    RandomPlatform(std::mt19937& rng, const QTemporaryDir& dir) : rng_(rng), dir_(dir) {
        const auto put = [this](const QString& name, const QByteArray& bytes) {
            QFile f(dir_.filePath(name));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
            files_ << f.fileName();
        };
        ModelState m = GlobalModule;
        put(QStringLiteral("model.txt"), ForwardModelText(m, {}).toUtf8());
        m.nDbeds = 2;
        for (Integer i = 1; i <= 2; ++i) {
            m.dBed(i).nVert = 4;
            for (Integer k = 1; k <= 4; ++k)
                m.defBeds(i, k) = {50.0 + 120.0 * static_cast<double>(k),
                                   420.0 - 60.0 * static_cast<double>(i)};
        }
        put(QStringLiteral("adhoc.txt"), DigitizedBedsText(m).toUtf8());
        put(QStringLiteral("garbage.txt"), QByteArrayLiteral("ZorAredo.dat_4.0\n1e999\t2\n"));
        put(QStringLiteral("empty.txt"), QByteArray());
        pdfFile pdf(300, 200);
        put(QStringLiteral("page.pdf"), QByteArray::fromStdString(pdf.data()));
        // A named pipe: a reader that opened it would wait for a writer that never comes.
        const QString pipe = dir_.filePath(QStringLiteral("pipe.txt"));
        if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0)
            files_ << pipe;
    }

    int messages = 0;

    void MsgBox(const QString&) override { ++messages; }
    bool YesNo(const QString&) override { return Coin(); }
    Answer YesNoCancel(const QString&) override {
        return static_cast<Answer>(std::uniform_int_distribution<int>(0, 2)(rng_));
    }
    QString GetSaveFile(const QList<FileType>&, const QString& defaultName) override {
        if (Coin())
            return QString();
        const QString path = dir_.filePath(QStringLiteral("saved %1 %2").arg(++saved_).arg(defaultName));
        files_ << path;
        return path;
    }
    QString GetOpenFile(const QList<FileType>&) override {
        if (Coin())
            return QString();
        return files_[std::uniform_int_distribution<qsizetype>(0, files_.size() - 1)(rng_)];
    }
    QString SelectFolder(const QString&) override { return Coin() ? QString() : dir_.path(); }
    bool SelectColor(std::uint32_t& color, const QString&) override {
        if (Coin())
            return false;
        color = std::uniform_int_distribution<std::uint32_t>(0, 0xFFFFFF)(rng_);
        return true;
    }
    bool OpenDocument(const QString&) override { return Coin(); }

private:
    bool Coin() { return std::uniform_int_distribution<int>(0, 1)(rng_) == 1; }

    std::mt19937& rng_;
    const QTemporaryDir& dir_;
    QStringList files_;
    int saved_ = 0;
};

// What a user types into a field: ordinary numbers and the values that break a careless program.
const char* const kTypedValues[] = {"0",    "-0",   "1e308", "1e999",  "nan", "letters",
                                    "1e-9", "2e-8", "-2e-8", "1e-300", "",    "1",
                                    "-1",   "30",   "-45",   "100",    "0.5", "1000"};

bool Finite(const Vertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// What must hold of the model after any step; empty when it does.
QString BrokenInvariant(const ModelState& m) {
    if (m.nbeds < 0 || m.nbeds > m.bed.ub() || m.nbeds > m.beds.ub1())
        return QStringLiteral("nbeds %1").arg(m.nbeds);
    for (Integer i = 1; i <= m.nbeds; ++i) {
        const Integer n = m.bed(i).nVert;
        if (n < 0 || n > m.beds.ub2())
            return QStringLiteral("bed %1 has %2 vertices").arg(i).arg(n);
        for (Integer k = 1; k <= n; ++k)
            if (!Finite(m.beds(i, k)))
                return QStringLiteral("bed %1 vertex %2 not finite").arg(i).arg(k);
    }
    if (m.nr < 0 || m.nr + 1 > m.xyf.ub())
        return QStringLiteral("nr %1").arg(m.nr);
    for (Integer i = 1; i <= m.nr + 1; ++i)
        if (!Finite(m.xyf(i)))
            return QStringLiteral("fault vertex %1 not finite").arg(i);
    if (m.nDbeds < 0 || m.nDbeds > m.dBed.ub() || m.nDbeds > m.defBeds.ub1())
        return QStringLiteral("nDbeds %1").arg(m.nDbeds);
    for (Integer i = 1; i <= m.nDbeds; ++i) {
        const Integer n = m.dBed(i).nVert;
        if (n < 0 || n > m.defBeds.ub2())
            return QStringLiteral("ad hoc bed %1 has %2 points").arg(i).arg(n);
        for (Integer k = 1; k <= n; ++k)
            if (!Finite(m.defBeds(i, k)))
                return QStringLiteral("ad hoc bed %1 point %2 not finite").arg(i).arg(k);
    }
    if (m.n_ellipse < 0 || m.n_ellipse > m.ellipse.ub1() || m.ptperEllps < 0 ||
        m.ptperEllps > m.ellipse.ub2())
        return QStringLiteral("markers %1 x %2").arg(m.n_ellipse).arg(m.ptperEllps);
    for (Integer i = 1; i <= m.n_ellipse; ++i)
        for (Integer k = 1; k <= m.ptperEllps; ++k)
            if (!Finite(m.ellipse(i, k)))
                return QStringLiteral("marker %1 point %2 not finite").arg(i).arg(k);
    if (m.nPP < 0 || m.nPP > m.PP.ub1() || m.nPP > m.nPPsteps.ub())
        return QStringLiteral("nPP %1").arg(m.nPP);
    for (Integer p = 1; p <= m.nPP; ++p) {
        if (m.nPPsteps(p) < 0 || m.nPPsteps(p) > m.PP.ub2())
            return QStringLiteral("path %1 has %2 steps").arg(p).arg(m.nPPsteps(p));
        for (Integer s = 1; s <= m.nPPsteps(p); ++s)
            if (!Finite(m.PP(p, s)))
                return QStringLiteral("path %1 step %2 not finite").arg(p).arg(s);
    }
    if (m.nfaults < -1 || m.nfaults > m.oldFaults.ub1())
        return QStringLiteral("nfaults %1").arg(m.nfaults);
    if (m.nSurfVert < 0 || m.nSurfVert > m.surface.ub())
        return QStringLiteral("nSurfVert %1").arg(m.nSurfVert);
    for (Integer k = 1; k <= m.nSurfVert; ++k)
        if (!Finite(m.surface(k)))
            return QStringLiteral("surface point %1 not finite").arg(k);
    return QString();
}

// Cancels every dialog that is open, modal or not, so that the next step finds the window free.
void CloseDialogs() {
    for (int round = 0; round < 4; ++round) {
        bool closed = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (dialog && dialog->isVisible()) {
                dialog->reject();
                closed = true;
            }
            auto* menu = qobject_cast<QMenu*>(w);
            if (menu && menu->isVisible()) {
                menu->close();
                closed = true;
            }
        }
        if (!closed)
            return;
        QCoreApplication::processEvents();
    }
}

class Monkey {
public:
    Monkey(Window1& window, std::mt19937& rng) : w_(window), rng_(rng) {
        for (const MenuItemDef& def : MenuItems())
            if ((def.kind == MenuItemKind::Command || def.kind == MenuItemKind::About) &&
                MenuBar1::Instance().Item(def.name))
                items_ << def.name;
    }

    // One random act of the user; returns what it did, for the failure message.
    QString Step() {
        switch (Pick(10)) {
        case 0:
        case 1:
            return ChooseItem();
        case 2:
        case 3:
            return PressKey();
        case 4:
            return Paste();
        case 5:
            return Wheel();
        case 6:
            return DoubleClick();
        default:
            return Drag();
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    Qt::KeyboardModifiers Modifiers() {
        Qt::KeyboardModifiers mods;
        if (Pick(3) == 0)
            mods |= Qt::ShiftModifier;
        if (Pick(4) == 0)
            mods |= Qt::ControlModifier;
        if (Pick(4) == 0)
            mods |= Qt::AltModifier;
        return mods;
    }

    QPoint CanvasPoint() { return {Pick(w_.Canvas1->width()), Pick(w_.Canvas1->height())}; }

    // A command through its menu item, as the user chooses it: only when the menus, prepared as
    // they are before a menu opens, offer it.
    QString ChooseItem() {
        const QString name = items_[Pick(static_cast<int>(items_.size()))];
        MenuBar1::Instance().PrepareMenus();
        QAction* action = MenuBar1::Instance().Item(name);
        if (!action->isEnabled())
            return QStringLiteral("item %1 (disabled)").arg(name);
        // A dialog the command opens gets typed values, and so does the palette now and then.
        QTimer::singleShot(0, w_.Canvas1, [this] {
            FillDialogs();
            CloseDialogs();
        });
        action->trigger();
        return QStringLiteral("item %1").arg(name);
    }

    QString TypedValue() {
        return QString::fromLatin1(kTypedValues[Pick(static_cast<int>(std::size(kTypedValues)))]);
    }

    // Replaces the field's text key by key, as the user types it.
    void TypeInto(QLineEdit* field) {
        field->clear();
        QTest::keyClicks(field, TypedValue());
    }

    // Every text field of each open dialog gets a typed value, a switch may flip, and the dialog's
    // default button is pressed; one field of the palette, when it shows, is typed into too.
    void FillDialogs() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                if (field->isEnabled() && Pick(4) != 0)
                    TypeInto(field);
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
                if (button->isCheckable() && button->isEnabled() && Pick(6) == 0)
                    button->click();
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isDefault() && button->isEnabled() && dialog->isVisible()) {
                    button->click();
                    break;
                }
        }
        Inspector* palette = Inspector::Existing();
        if (palette && palette->isVisible()) {
            const QList<QLineEdit*> fields = palette->findChildren<QLineEdit*>();
            if (!fields.isEmpty())
                TypeInto(fields[Pick(static_cast<int>(fields.size()))]);
        }
    }

    QString PressKey() {
        static const Qt::Key keys[] = {Qt::Key_A,      Qt::Key_Z,      Qt::Key_Space,     Qt::Key_Return,
                                       Qt::Key_Escape, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Left,
                                       Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,      Qt::Key_Tab,
                                       Qt::Key_1,      Qt::Key_Period, Qt::Key_Minus,     Qt::Key_E};
        const Qt::Key key = keys[Pick(static_cast<int>(std::size(keys)))];
        Qt::KeyboardModifiers mods = Modifiers();
        if (key == Qt::Key_Tab)
            mods &= ~Qt::ControlModifier;
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w_.Canvas1;
        QTimer::singleShot(0, &CloseDialogs);
        QTest::keyClick(target, key, mods);
        return QStringLiteral("key %1 mods %2").arg(key).arg(mods.toInt());
    }

    // A paste into one of the text fields, with nothing, an empty selection or some text on the
    // clipboard; by Ctrl+V or, in the run log, by the middle button.
    QString Paste() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const int what = Pick(3);
        if (what == 0)
            clipboard->clear();
        else if (what == 1)
            clipboard->setMimeData(new QMimeData);
        else
            clipboard->setText(QStringLiteral("12.5\t3\n-7e2"));
        QWidget* fields[] = {w_.TextArea1, w_.TextField1, w_.TextField2, w_.TextField3};
        QWidget* field = fields[Pick(4)];
        if (field == w_.TextArea1 && Pick(2) == 0) {
            QTest::mouseClick(w_.TextArea1->viewport(), Qt::MiddleButton, {}, QPoint(10, 10));
            return QStringLiteral("middle-click paste %1").arg(what);
        }
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        return QStringLiteral("paste %1 into %2").arg(what).arg(field->metaObject()->className());
    }

    QString Wheel() {
        const QPoint at = CanvasPoint();
        const int delta = (Pick(2) == 0 ? -1 : 1) * 120 * (1 + Pick(3));
        QWheelEvent wheel(at, w_.Canvas1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Modifiers(), Qt::NoScrollPhase, false);
        QApplication::sendEvent(w_.Canvas1, &wheel);
        return QStringLiteral("wheel %1").arg(delta);
    }

    QString DoubleClick() {
        const QPoint at = CanvasPoint();
        QTimer::singleShot(0, &CloseDialogs);
        QTest::mouseDClick(w_.Canvas1, Qt::LeftButton, Modifiers(), at);
        return QStringLiteral("double-click %1,%2").arg(at.x()).arg(at.y());
    }

    // A press, a few moves with the button held and a release; sometimes the right button.
    QString Drag() {
        const Qt::MouseButton button = Pick(5) == 0 ? Qt::RightButton : Qt::LeftButton;
        const Qt::KeyboardModifiers mods = Modifiers();
        QPoint at = CanvasPoint();
        QTimer::singleShot(0, &CloseDialogs);
        QTest::mousePress(w_.Canvas1, button, mods, at);
        const int moves = Pick(4);
        for (int i = 0; i < moves; ++i) {
            at = CanvasPoint();
            QMouseEvent move(QEvent::MouseMove, at, w_.Canvas1->mapToGlobal(at), Qt::NoButton, button, mods);
            QApplication::sendEvent(w_.Canvas1, &move);
        }
        QTest::mouseRelease(w_.Canvas1, button, mods, at);
        return QStringLiteral("drag %1 moves mods %2").arg(moves).arg(mods.toInt());
    }

    Window1& w_;
    std::mt19937& rng_;
    QStringList items_;
};

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void randomUseKeepsTheModelWhole() {
        Window1& window = StartProgram();
        InstallInspector();
        ResetModel();
        window.show();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::mt19937 rng(20261214);
        RandomPlatform seam(rng, dir);
        ScopedPlatform scoped(seam);

        const int steps = qEnvironmentVariableIsSet("OSTREL_MONKEY_STEPS")
                              ? qEnvironmentVariableIntValue("OSTREL_MONKEY_STEPS")
                              : 10000;
        Monkey monkey(window, rng);
        // A modal dialog or pop-up menu that a step runs in its own loop is cancelled from there.
        QTimer watchdog;
        watchdog.setInterval(20);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
                CloseDialogs();
        });
        watchdog.start();
        QStringList recent;
        for (int step = 1; step <= steps; ++step) {
            recent << monkey.Step();
            if (recent.size() > 8)
                recent.removeFirst();
            QCoreApplication::processEvents();
            CloseDialogs();
            const QString broken = BrokenInvariant(GlobalModule);
            if (!broken.isEmpty())
                QFAIL(qPrintable(
                    QStringLiteral("step %1: %2 after %3").arg(step).arg(broken, recent.join(", "))));
        }
        // The run ends with the window still answering.
        CloseDialogs();
        QVERIFY(window.isVisible());
        qInfo("%d steps, %d messages", steps, seam.messages);
    }
};

QTEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
