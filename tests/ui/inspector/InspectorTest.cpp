// The settings palette: Windows > Inspector, the refill from the model, typed options and styles,
// the velocity-field buttons, the colour picker, the picture opacity and the close box.

#include "Watchdog.h"
#include "ui/main/PaintCounter.h"
#include "ui/shell/ShellFixture.h"

#include "session/ModelDialogs.h"
#include "session/ModelOptions.h"
#include "session/RunRefusal.h"
#include "ui/inspector/ColorSwatch.h"
#include "ui/inspector/Inspector.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Replaces the field's text key by key, as the user types it.
void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Presses a button as a screen reader does, through its action on the accessibility bus.
bool PressThroughTheBus(QAbstractButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}

Inspector& Palette() {
    if (!Inspector::Existing() || !Inspector::Existing()->isVisible())
        MenuBar1::Instance().Choose("WindowsInspector");
    return Inspector::Instance();
}

} // namespace

class InspectorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        StartProgram();
        InstallInspector();
        Window1::Instance().show();
    }
    void init() {
        ResetModel();
        Window1::Instance().SetPicture(PictureShape());
        if (Inspector* palette = Inspector::Existing())
            palette->Event_Activate();
    }

    // Runs first: the palette does not exist before Windows > Inspector.
    void startUpRefillShowsTheDefaults() {
        QVERIFY(!Inspector::Existing());
        QAction* item = Item("WindowsInspector");
        QVERIFY(!item->isChecked());
        QVERIFY(MenuBar1::Instance().Choose("WindowsInspector"));
        Inspector* p = Inspector::Existing();
        QVERIFY(p);
        QVERIFY(p->isVisible());
        QVERIFY(item->isChecked());
        QCOMPARE(p->windowTitle(), QString("Inspector"));
        QCOMPARE(p->size(), QSize(312, 417));
        QCOMPARE(p->TabPanel1->currentIndex(), 0);
        QCOMPARE(p->TabPanel1->tabText(2), QString("Plot"));

        const std::pair<QLineEdit*, const char*> texts[] = {
            {p->TextField7, "1000"}, {p->TextField8, "2"},   {p->TextField9, "2"},  {p->TextField1, "0"},
            {p->TextField6, "1"},    {p->TextField2, "0.5"}, {p->TextField10, "1"}, {p->TextField11, "1"},
            {p->TextField12, "1"},   {p->TextField13, "2"},  {p->TextField14, "2"}, {p->TextField15, "1"},
            {p->TextField16, "1"},   {p->TextField17, "1"},  {p->TextField18, "1"}, {p->TextField19, "1"},
            {p->TextField20, "1"},
        };
        for (const auto& [field, text] : texts)
            QCOMPARE(field->text(), QString(text));
        QVERIFY(p->RadioButton2->isChecked() && !p->RadioButton1->isChecked());
        QVERIFY(p->RadioButton3->isChecked() && !p->RadioButton4->isChecked() &&
                !p->RadioButton5->isChecked());
        QVERIFY(p->CheckBox1->isChecked() && p->CheckBox2->isChecked());
        QVERIFY(!p->CheckBox3->isChecked() && !p->CheckBox4->isChecked() && !p->CheckBox5->isChecked());
        const Color colors[] = {0x000000, 0xFF8000, 0x804000, 0x000000, 0x808080, 0xB3B3B3,
                                0x00B300, 0xFF0000, 0x0000FF, 0xDD428C, 0x0080FF};
        for (int r = 0; r < kStyleRowCount; ++r)
            QCOMPARE(p->Swatch(static_cast<StyleRow>(r))->FillColor(), colors[r]);
        QVERIFY(!p->Slider1->isEnabled()); // no picture
    }

    void typedTextIsStoredAndShownAgain() {
        Inspector& p = Palette();
        // Growth strata 6 and 7 on top of the five pre-growth beds.
        GlobalModule.GrowBedArrays(7, 10);
        GlobalModule.nbeds = 7;
        struct Case {
            QLineEdit* field;
            const char* typed;
            double (*stored)();
            double expected;
            const char* shown; // by the next refill
        };
        const Case cases[] = {
            {p.TextField7, "5000", [] { return GlobalModule.BedLength; }, 2000.0, "2000"},
            {p.TextField7, "", [] { return GlobalModule.BedLength; }, 100.0, "100"},
            {p.TextField1, "30", [] { return GlobalModule.Alpha; }, 30.0 / 57.2957795131, "30"},
            {p.TextField9, "-3", [] { return GlobalModule.slipIncr(1); }, -3.0, "-3"},
            {p.TextField2, "0.7", [] { return GlobalModule.HWpercent; }, 0.7, "0.7"},
            {p.TextField8, "0", [] { return GlobalModule.BedPtSpacing; }, 0.0, "0"},
            {p.TextField10, "2.5", [] { return double(DefaultsModule.preGrowthWeight); }, 2.5, "2.5"},
            {p.TextField10, "2.5", [] { return double(GlobalModule.bed(5).weight); }, 2.5, "2.5"},
            {p.TextField10, "2.5", [] { return double(GlobalModule.bed(6).weight); }, 1.0, "2.5"},
            {p.TextField11, "3", [] { return double(GlobalModule.bed(7).weight); }, 3.0, "3"},
            {p.TextField11, "3", [] { return double(GlobalModule.bed(5).weight); }, 1.0, "3"},
            // Text that is not one number is refused as the entry ends: the "3" it passed through
            // is put back to what was there before.
            {p.TextField11, "3 px", [] { return double(GlobalModule.bed(7).weight); }, 1.0, "3"},
            {p.TextField12, "4", [] { return double(DefaultsModule.DefBedsWeight); }, 4.0, "4"},
            {p.TextField13, "x", [] { return double(GlobalModule.Fault.faultWeight); }, 2.0, "2"},
            {p.TextField19, "0.5", [] { return double(GlobalModule.strn.axesWeight); }, 0.5, "0.5"},
        };
        for (const Case& c : cases) {
            const QString what = QString("case %1, \"%2\"").arg(&c - cases).arg(c.typed);
            for (Integer i = 1; i <= 7; ++i)
                GlobalModule.bed(i).weight = 1.0f;
            Type(c.field, QString::fromUtf8(c.typed));
            QTest::keyClick(c.field, Qt::Key_Return); // ends the entry
            QVERIFY2(c.stored() == c.expected, qPrintable(what));
            p.Event_Activate();
            QVERIFY2(c.field->text() == QString(c.shown), qPrintable(what + " shows " + c.field->text()));
        }
        QCOMPARE(Seam().messages.size(), 2); // one for each refused entry
    }

    void aTinySpacingKeepsNewBedsWithinTheirArrays() {
        Inspector& p = Palette();
        Type(p.TextField8, "1e-9");
        QCOMPARE(GlobalModule.BedPtSpacing, 1e-9);
        QCOMPARE(GlobalModule.BedLength, 1e-6);
        QVERIFY(Seam().messages.isEmpty());
        // File > New > Okay and Model > Add Beds > Okay lay out beds of 1000 points.
        QVERIFY(MenuBar1::Instance().Choose("FileNew"));
        QVERIFY(NewModel::Existing());
        QTest::mouseClick(NewModel::Existing()->PushButton1, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!NewModel::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(GlobalModule.bed(1).nVert, kBedVertexBound);
        QVERIFY(MenuBar1::Instance().Choose("ModelAddBeds"));
        QVERIFY(AddBedsW::Existing());
        QTest::mouseClick(AddBedsW::Existing()->PushButton3, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!AddBedsW::Existing(), ostrel::testing::kHangMs);
        QCOMPARE(GlobalModule.bed(GlobalModule.nbeds).nVert, kBedVertexBound);
        QVERIFY(!Seam().messages.contains(kBedPointsRefusal)); // the clipping may speak
        // A wider spacing gives the typed length back.
        Type(p.TextField8, "0.5");
        QCOMPARE(GlobalModule.BedLength, 500.0);
    }

    void anUnusableEntryIsSaidAsItEndsAndChangesNothing() {
        Inspector& p = Palette();
        // The focus moves on, as Tab or a click elsewhere moves it.
        const auto leave = [](QLineEdit* field) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(field, &out);
        };
        const QString slipRefusal =
            "\"Slip increment\" must be a number from -1000000000 to 1000000000. Nothing was changed.";
        struct Case {
            const char* typed; // over the stored 2, key by key
            double stored;     // once the field is left
            const char* said;  // the message then, if any
        };
        const Case cases[] = {
            // "", "0", "0." on the way are no numbers the field takes, and nothing is said of them.
            {"0.5", 0.5, nullptr},
            {"-3", -3.0, nullptr},
            // A decimal comma: the "1" typed on the way is put back as well.
            {"1,5", 2.0, "slip"},
            {"abc", 2.0, "slip"},
            {"1e999", 2.0, "slip"},
            {"0", 2.0, "\"Slip increment\" must be a number other than 0. Nothing was changed."},
            {"", 2.0, "\"Slip increment\" must be a number other than 0. Nothing was changed."},
            {" 1e-7 ", 1e-7, nullptr},
        };
        for (const Case& c : cases) {
            const QString what = QString("\"%1\"").arg(c.typed);
            GlobalModule.slipIncr(1) = 2.0;
            p.Event_Activate();
            Seam().messages.clear();
            Type(p.TextField9, QString::fromUtf8(c.typed));
            QVERIFY2(Seam().messages.isEmpty(), qPrintable(what + " was refused while typed"));
            leave(p.TextField9);
            QVERIFY2(GlobalModule.slipIncr(1) == c.stored, qPrintable(what));
            const QString said = !c.said                     ? QString()
                                 : QString(c.said) == "slip" ? slipRefusal
                                                             : QString(c.said);
            QCOMPARE(Seam().messages, said.isEmpty() ? QStringList() : QStringList{said});
            // The field shows what is stored, and no text the model does not hold.
            if (!said.isEmpty())
                QCOMPARE(p.TextField9->text(), QString("2"));
        }
        // The field shows 1e-7 in digits that read back as it.
        p.Event_Activate();
        QCOMPARE(p.TextField9->text(), QString("1e-07"));

        // Return ends an entry as leaving does; a weight row that was refused is drawn as it was.
        Seam().messages.clear();
        p.TextField13->setText("1e300");
        QVERIFY(Seam().messages.isEmpty());
        QTest::keyClick(p.TextField13, Qt::Key_Return);
        QCOMPARE(Seam().messages.size(), 1);
        QVERIFY(Seam().messages[0].startsWith("\"Active fault\" weight must be a number"));
        QCOMPARE(GlobalModule.Fault.faultWeight, 2.0f);

        // A shortcut may run a command that uses the value: the entry ends before it does.
        Seam().messages.clear();
        Type(p.TextField9, "0,5");
        QAction* beds = Item("PlotBeds");
        const bool shown = beds->isChecked();
        QShortcutEvent shortcut(beds->shortcut(), 0);
        QCoreApplication::sendEvent(beds, &shortcut);
        QCOMPARE(Seam().messages, QStringList{slipRefusal});
        QCOMPARE(GlobalModule.slipIncr(1), 1e-7);
        if (beds->isChecked() != shown)
            beds->trigger();

        // A number pasted with the line break a spreadsheet copies, or with the minus sign printed
        // text uses, is that number.
        const std::pair<const char*, double> pasted[] = {{"5\r\n", 5.0}, {"\u22120.5\n", -0.5}};
        for (const auto& [text, stored] : pasted) {
            Seam().messages.clear();
            QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
            p.TextField9->setFocus();
            p.TextField9->selectAll();
            p.TextField9->paste();
            leave(p.TextField9);
            QCOMPARE(GlobalModule.slipIncr(1), stored);
            QCOMPARE(Seam().messages, QStringList());
        }
    }

    void duringARunOnlyTheFieldsTheRunReadsWaitForTheEntryToEnd() {
        // A long run of increments of 2, shown every 50. The keys of "1e99" come a turn of the event
        // loop apart: the run goes on with its own increment all along, the text is refused as the
        // entry ends, and the run and the model are as they would have been without it.
        Inspector& p = Palette();
        Window1& window = Window1::Instance();
        GlobalModule.Slip = 200000.0;
        GlobalModule.i_display = 50;
        QVERIFY(Choose("ModelRun"));
        QVERIFY(window.RunGoing());
        // Types text over the field's own, each key after an increment of the run, and tells whether
        // read() kept what it held all along (false as well when the run stood still).
        const auto typeDuringTheRun = [&](QLineEdit* field, const QString& text, double (*read)()) {
            const double before = read();
            bool kept = true;
            field->setFocus();
            field->selectAll();
            QCoreApplication::processEvents(); // the palette comes to the front before the entry
            QTest::keyClick(field, Qt::Key_Backspace);
            kept = kept && read() == before;
            for (const QChar key : text) {
                const Integer counted = window.forwardRun.Counter();
                if (!QTest::qWaitFor([&] { return window.forwardRun.Counter() > counted; }, kHangMs))
                    return false;
                QTest::keyClicks(field, QString(key));
                kept = kept && read() == before;
            }
            return kept;
        };
        const auto slipIncrement = [] { return GlobalModule.slipIncr(1); };
        QVERIFY(typeDuringTheRun(p.TextField9, "1e99", slipIncrement));
        QVERIFY(Seam().messages.isEmpty());
        QTest::keyClick(p.TextField9, Qt::Key_Return);
        QCOMPARE(Seam().messages, QStringList{"\"Slip increment\" must be a number from -1000000000 to "
                                              "1000000000. Nothing was changed."});
        QCOMPARE(GlobalModule.slipIncr(1), 2.0);
        QCOMPARE(p.TextField9->text(), QString("2"));
        QVERIFY(window.RunGoing());
        QCOMPARE(GlobalModule.displ, 2.0 * static_cast<double>(window.forwardRun.Counter()));

        // An increment the run could not end with: the run's own refusal, as the entry ends.
        Seam().messages.clear();
        QVERIFY(typeDuringTheRun(p.TextField9, "1e-7", slipIncrement));
        QVERIFY(Seam().messages.isEmpty());
        QTest::keyClick(p.TextField9, Qt::Key_Return);
        QCOMPARE(Seam().messages, QStringList{kRunningIncrementTooSmall});
        QCOMPARE(GlobalModule.slipIncr(1), 2.0);
        QCOMPARE(p.TextField9->text(), QString("2"));
        QCOMPARE(GlobalModule.displ, 2.0 * static_cast<double>(window.forwardRun.Counter()));

        // One the run can end with is taken as the field is left; so is the exponent of the velocity
        // field, which every increment reads as well.
        Seam().messages.clear();
        QVERIFY(typeDuringTheRun(p.TextField9, "4", slipIncrement));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(p.TextField9, &out);
        QCOMPARE(GlobalModule.slipIncr(1), 4.0);
        QVERIFY(typeDuringTheRun(p.TextField6, "3", [] { return GlobalModule.CenterConc; }));
        QTest::keyClick(p.TextField6, Qt::Key_Return);
        QCOMPARE(GlobalModule.CenterConc, 3.0);

        // What the running model does not read is stored at each keystroke, as without a run: the
        // weights, and the options of new models and of the next run.
        struct AsTyped {
            QLineEdit* field;
            const char* typed;
            double (*stored)();
            double expected;
        };
        const AsTyped asTyped[] = {
            {p.TextField13, "3", [] { return double(GlobalModule.Fault.faultWeight); }, 3.0},
            {p.TextField10, "0.5", [] { return double(GlobalModule.bed(2).weight); }, 0.5},
            {p.TextField7, "1500", [] { return GlobalModule.BedLength; }, 1500.0},
            {p.TextField1, "30", [] { return GlobalModule.Alpha; }, 30.0 / 57.2957795131},
            {p.TextField2, "0.7", [] { return GlobalModule.HWpercent; }, 0.7},
        };
        for (const AsTyped& c : asTyped) {
            QVERIFY2(!typeDuringTheRun(c.field, c.typed, c.stored), c.typed);
            QCOMPARE(c.stored(), c.expected); // before the entry ends
            QTest::keyClick(c.field, Qt::Key_Return);
            QCOMPARE(c.stored(), c.expected);
        }
        QVERIFY(Seam().messages.isEmpty());
        QVERIFY(window.RunGoing());

        // The folding is no option of the next run alone: the bends are fitted to it. A key that
        // chooses similar folding while the run goes on is refused at once, the buttons show parallel
        // folding again, and the run goes on as it was.
        p.RadioButton1->setFocus();
        QTest::keyClick(p.RadioButton1, Qt::Key_Space);
        QCOMPARE(Seam().messages, QStringList{kFoldingUnderRun});
        QVERIFY(GlobalModule.parallel);
        QVERIFY(p.RadioButton2->isChecked() && !p.RadioButton1->isChecked());
        QVERIFY(window.RunGoing());
        // The button's own action on the accessibility bus goes through the same handler.
        Seam().messages.clear();
        QVERIFY(PressThroughTheBus(p.RadioButton1));
        QCOMPARE(Seam().messages, QStringList{kFoldingUnderRun});
        QVERIFY(GlobalModule.parallel);
        QVERIFY(p.RadioButton2->isChecked() && !p.RadioButton1->isChecked());
        QVERIFY(window.RunGoing());
        window.StopRun();
        WaitForRunEnd();
        // Without a run the model follows the button the bus presses, and back.
        Seam().messages.clear();
        QVERIFY(PressThroughTheBus(p.RadioButton1));
        QVERIFY(!GlobalModule.parallel && p.RadioButton1->isChecked());
        QVERIFY(PressThroughTheBus(p.RadioButton2));
        QVERIFY(GlobalModule.parallel && p.RadioButton2->isChecked());
        QVERIFY(Seam().messages.isEmpty());

        // Under similar folding the shear angle is the folding: typed while a run goes on, it waits for
        // the entry to end and is refused then, and so is a click on "Parallel".
        Seam().messages.clear();
        p.RadioButton1->click();
        QVERIFY(!GlobalModule.parallel);
        const double alpha = GlobalModule.Alpha;
        QVERIFY(Choose("ModelRun"));
        QVERIFY(window.RunGoing());
        QVERIFY(typeDuringTheRun(p.TextField1, "-60", [] { return GlobalModule.Alpha; }));
        QTest::keyClick(p.TextField1, Qt::Key_Return);
        QCOMPARE(Seam().messages, QStringList{kFoldingUnderRun});
        QCOMPARE(GlobalModule.Alpha, alpha);
        Seam().messages.clear();
        p.RadioButton2->click();
        QCOMPARE(Seam().messages, QStringList{kFoldingUnderRun});
        QVERIFY(!GlobalModule.parallel && p.RadioButton1->isChecked());
        QVERIFY(window.RunGoing());
        window.StopRun();
        WaitForRunEnd();
        p.RadioButton2->click();
        QVERIFY(GlobalModule.parallel);
        Seam().messages.clear();

        // Without a run the palette takes each keystroke; Model > Run would refuse this one.
        Type(p.TextField9, "1e-7");
        QCOMPARE(GlobalModule.slipIncr(1), 1e-7);
        QTest::keyClick(p.TextField9, Qt::Key_Return);
        QVERIFY(Seam().messages.isEmpty());
        QCOMPARE(GlobalModule.slipIncr(1), 1e-7);
    }

    void anEntryOpenAsThePaletteClosesEndsThereDuringARun() {
        // A long run of increments of 2. An entry is typed key by key between its increments and
        // left open, and the palette is closed. The entry ends there and then: a text it refuses is
        // said at once, over the palette showing the value in force, and the run goes on with what
        // it had; one it takes is stored at once.
        Window1& window = Window1::Instance();
        GlobalModule.Slip = 200000.0;
        GlobalModule.i_display = 50;
        QVERIFY(Choose("ModelRun"));
        QVERIFY(window.RunGoing());
        // What the user sees as a message comes: the field, the palette and the run.
        struct WatchingSeam : ScriptedPlatform {
            std::function<QString()> look;
            QStringList seen;
            void MsgBox(const QString& text) override {
                seen << look();
                ScriptedPlatform::MsgBox(text);
            }
        } seam;
        const ScopedPlatform installed(seam);
        // The run makes at least one more increment, each of the given slip.
        const auto goesOnBy = [&](double increment) {
            const Integer counted = window.forwardRun.Counter();
            const double displ = GlobalModule.displ;
            if (!QTest::qWaitFor([&] { return window.forwardRun.Counter() > counted; }, kHangMs))
                return false;
            return GlobalModule.displ - displ ==
                   increment * static_cast<double>(window.forwardRun.Counter() - counted);
        };

        struct Close {
            const char* how;
            void (*close)(Inspector&);
        };
        const Close closes[] = {
            {"Windows > Inspector", [](Inspector&) { Choose("WindowsInspector"); }},
            {"close box", [](Inspector& p) { p.close(); }},
            {"the program quits", [](Inspector& p) { p.Event_CancelClose(true); }},
        };
        struct Case {
            QLineEdit* Inspector::*field;
            int page;
            const char* typed;
            const char* said; // at the close, if anything
            const char* shown;
            double (*stored)();
        };
        const auto slipIncrement = [] { return GlobalModule.slipIncr(1); };
        const auto faultWeight = [] { return double(GlobalModule.Fault.faultWeight); };
        const Case cases[] = {
            // Waits for its end while the run goes on, and is refused there.
            {&Inspector::TextField9, 0, "0.0",
             "\"Slip increment\" must be a number other than 0. Nothing was changed.", "2", slipIncrement},
            // Stored as typed ("-1" on the way), and put back as the whole is refused.
            {&Inspector::TextField13, 2, "-1e9",
             "\"Active fault\" weight must be a number from -100 to 100. Nothing was changed.", "2",
             faultWeight},
            // Waits for its end and is taken there.
            {&Inspector::TextField9, 0, "4", nullptr, "4", slipIncrement},
        };
        for (const Close& close : closes) {
            for (const Case& c : cases) {
                const QString what = QString("\"%1\", %2").arg(c.typed, close.how);
                GlobalModule.slipIncr(1) = 2.0;
                Inspector& p = Palette();
                p.TabPanel1->setCurrentIndex(c.page);
                QLineEdit* field = p.*c.field;
                seam.look = [&p, field, &window] {
                    return QStringList{field->text(), p.isVisible() ? "in view" : "hidden",
                                       window.RunGoing() ? "run going" : "run stopped"}
                        .join(", ");
                };
                seam.messages.clear();
                seam.seen.clear();
                field->setFocus();
                QCoreApplication::processEvents(); // the palette comes to the front before the entry
                field->selectAll();
                QTest::keyClick(field, Qt::Key_Backspace);
                for (const QChar key : QString(c.typed)) {
                    const Integer counted = window.forwardRun.Counter();
                    QVERIFY(QTest::qWaitFor([&] { return window.forwardRun.Counter() > counted; }, kHangMs));
                    QTest::keyClicks(field, QString(key));
                }
                QCOMPARE(field->text(), QString(c.typed));
                QVERIFY2(seam.messages.isEmpty(), qPrintable(what + " was refused while typed"));
                close.close(p);
                QVERIFY2(!p.isVisible(), qPrintable(what));
                QCOMPARE(seam.messages, c.said ? QStringList{c.said} : QStringList());
                if (c.said)
                    QCOMPARE(seam.seen, QStringList{QString(c.shown) + ", in view, run going"});
                QVERIFY2(c.stored() == QString(c.shown).toDouble(), qPrintable(what));
                QVERIFY2(goesOnBy(GlobalModule.slipIncr(1)), qPrintable(what));
                QVERIFY(!Item("WindowsInspector")->isChecked());
                // Shown again, the palette has nothing left to say.
                QCOMPARE((Palette().*c.field)->text(), QString(c.shown));
                QCOMPARE(seam.messages.size(), c.said ? 1 : 0);
                p.TabPanel1->setCurrentIndex(0);
            }
        }
        window.StopRun();
        WaitForRunEnd();
    }

    void refillNeverStoresWhatItShows() {
        Inspector& p = Palette();
        GlobalModule.BedLength = 5000.0; // beyond 1000 spacings, as another command may leave it
        GlobalModule.Alpha = 0.1234567890123456789;
        p.Event_Activate();
        QCOMPARE(p.TextField7->text(), QString("5000"));
        QCOMPARE(GlobalModule.BedLength, 5000.0);
        QCOMPARE(GlobalModule.Alpha, 0.1234567890123456789);
    }

    void aRunStartedDuringAnEntryKeepsTheIncrementItStartedWith() {
        // "0.5" is typed, stored key by key, and the entry left open; a command starts a run without
        // moving the focus (as the accessibility bus does). The entry then turns unusable and is refused
        // as it ends: the run goes on with the 0.5 it was judged with as it started, not with the 2 the
        // entry began from, which no rule of the run has judged.
        Inspector& p = Palette();
        Window1& window = Window1::Instance();
        GlobalModule.Slip = 200000.0;
        GlobalModule.i_display = 50;
        Type(p.TextField9, "0.5");
        QCOMPARE(GlobalModule.slipIncr(1), 0.5);
        QVERIFY(Choose("ModelRun"));
        QVERIFY(window.RunGoing());
        QTest::keyClicks(p.TextField9, ",");
        QTest::keyClick(p.TextField9, Qt::Key_Return);
        QCOMPARE(Seam().messages.size(), 1);
        QCOMPARE(GlobalModule.slipIncr(1), 0.5);
        QCOMPARE(p.TextField9->text(), QString("0.5"));
        QVERIFY(window.RunGoing());
        window.StopRun();
        WaitForRunEnd();
    }

    void slipIncrementShowsTheEnteredOneThatReturnKeeps() {
        // A fault of one segment under similar folding slips, in a run, the increment it derives from
        // the entered one: the field shows the entered 2, and Return on it keeps the run's increment.
        Inspector& p = Palette();
        p.RadioButton1->click();
        Type(p.TextField1, "-60");
        QTest::keyClick(p.TextField1, Qt::Key_Return);
        NewModelForm ramp20 = NewModelOpen(GlobalModule);
        ramp20.rampAngle = "20";
        QCOMPARE(NewModelOK(GlobalModule, DefaultsModule, ramp20), FaultOutcome::Typed);
        const double derived = GlobalModule.SimilarSlipIncr(1);
        QVERIFY(Choose("ModelRun"));
        WaitForRunEnd();
        QCOMPARE(GlobalModule.slipIncr(1), derived);
        p.Event_Activate();
        QCOMPARE(p.TextField9->text(), QString("2"));
        Type(p.TextField9, p.TextField9->text());
        QTest::keyClick(p.TextField9, Qt::Key_Return);
        const double before = GlobalModule.displ;
        QVERIFY(Choose("ModelContinue"));
        WaitForRunEnd();
        QVERIFY(Seam().messages.isEmpty());
        QCOMPARE(GlobalModule.displ - before,
                 derived * static_cast<double>(Window1::Instance().forwardRun.Counter()));
    }

    void velocityFieldButtons() {
        Inspector& p = Palette();
        // "Center concentrated:" with its field still at 1 is the linear field again.
        p.RadioButton5->click();
        QVERIFY(GlobalModule.NormVelField);
        QCOMPARE(GlobalModule.CenterConc, 1.0);
        QCOMPARE(p.focusWidget(), p.TextField6);
        p.Event_Activate();
        QVERIFY(p.RadioButton3->isChecked());

        // Typing an exponent under the linear field selects the centre-concentrated one next time.
        Type(p.TextField6, "2");
        QCOMPARE(GlobalModule.CenterConc, 2.0);
        p.Event_Activate();
        QVERIFY(p.RadioButton5->isChecked());

        // Sine keeps the exponent; the field still shows it.
        p.RadioButton4->click();
        QVERIFY(!GlobalModule.NormVelField);
        QCOMPARE(GlobalModule.CenterConc, 2.0);
        p.Event_Activate();
        QVERIFY(p.RadioButton4->isChecked());
        QCOMPARE(p.TextField6->text(), QString("2"));

        // Linear resets it and shows 1.
        p.RadioButton3->click();
        QVERIFY(GlobalModule.NormVelField);
        QCOMPARE(GlobalModule.CenterConc, 1.0);
        QCOMPARE(p.TextField6->text(), QString("1"));

        // Similar folding moves the focus into the shear field; the two groups are independent.
        p.RadioButton1->click();
        QVERIFY(!GlobalModule.parallel);
        QCOMPARE(p.focusWidget(), p.TextField1);
        QCOMPARE(p.TextField1->selectedText(), p.TextField1->text());
        QVERIFY(p.RadioButton3->isChecked());
        p.RadioButton2->click();
        QVERIFY(GlobalModule.parallel);
    }

    void colourChosenInThePickerIsStoredAndRepainted() {
        Inspector& p = Palette();
        p.TabPanel1->setCurrentIndex(2);
        PaintCounter counter;
        Window1::Instance().Canvas1->installEventFilter(&counter);
        QApplication::processEvents();
        counter.paints = 0;

        Seam().colors.push_back(0x123456);
        QTest::mouseClick(p.Rectangle1, Qt::LeftButton);
        QCOMPARE(Seam().colorPrompts, QStringList{"Select a Color"});
        QCOMPARE(Seam().lastStartColor, 0x000000u);
        QCOMPARE(p.Rectangle1->FillColor(), 0x123456u);
        QCOMPARE(DefaultsModule.preGrowthColor, 0x123456u);
        for (Integer i = 1; i <= GlobalModule.nbedsStart; ++i)
            QCOMPARE(GlobalModule.bed(i).color, 0x123456u);
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, ostrel::testing::kHangMs);

        // A cancelled picker keeps the colour; a press released outside the swatch still opens it.
        counter.paints = 0;
        QTest::mousePress(p.Rectangle4, Qt::LeftButton);
        QCOMPARE(p.Rectangle4->TopLeftColor(), p.Rectangle4->palette().color(QPalette::Dark));
        QTest::mouseRelease(p.Rectangle4, Qt::LeftButton, {}, QPoint(-40, 60));
        QCOMPARE(Seam().colorPrompts.size(), 2);
        QCOMPARE(Seam().lastStartColor, 0x000000u);
        QCOMPARE(GlobalModule.Fault.faultColor, 0x000000u);
        QCOMPARE(p.Rectangle4->TopLeftColor(), p.Rectangle4->palette().color(QPalette::Light));
        QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, ostrel::testing::kHangMs);
        Window1::Instance().Canvas1->removeEventFilter(&counter);
        p.TabPanel1->setCurrentIndex(0);
    }

    void opacitySliderNeedsAPicture() {
        Inspector& p = Palette();
        Window1& window = Window1::Instance();
        p.Slider1->setValue(80);
        QVERIFY(window.View().pix.IsNull());

        PictureShape pix;
        pix.image = QImage(20, 10, QImage::Format_RGB32);
        pix.opacity = 50.0;
        window.SetPicture(pix);
        p.Event_Activate();
        QVERIFY(p.Slider1->isEnabled());
        QCOMPARE(p.Slider1->value(), 50);
        QCOMPARE(window.View().pix.opacity, 50.0);
        p.Slider1->setValue(100);
        QCOMPARE(window.View().pix.opacity, 100.0);
    }

    void closeBoxHidesThePaletteAndClearsTheCheckMark() {
        Inspector& p = Palette();
        QAction* item = Item("WindowsInspector");
        p.CheckBox5->click();
        QVERIFY(GlobalModule.strn.fillByStrain);
        QVERIFY(item->isChecked());

        QVERIFY(!p.close()); // the close is cancelled: the palette is only hidden
        QVERIFY(!p.isVisible());
        QVERIFY(!item->isChecked());

        GlobalModule.BedLength = 1500.0;
        QVERIFY(MenuBar1::Instance().Choose("WindowsInspector"));
        QCOMPARE(Inspector::Existing(), &p);
        QVERIFY(p.isVisible());
        QVERIFY(item->isChecked());
        QCOMPARE(p.TextField7->text(), QString("1500"));
        QVERIFY(p.CheckBox5->isChecked()); // never refilled
        p.CheckBox5->click();
    }
};

QTEST_MAIN(InspectorTest)
#include "InspectorTest.moc"
