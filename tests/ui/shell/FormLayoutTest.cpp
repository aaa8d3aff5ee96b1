// The forms as the platform's font shows them: every caption whole and in its place. Each form is
// opened through its command and every label, check box, radio button and group box caption of it
// is measured against the place it was given.

#include "ui/shell/ShellFixture.h"

#include "ui/main/DrawingBed.h"
#include "ui/main/DrawingFault.h"
#include "ui/editing/RotateModelDialog.h"
#include "ui/gridsearch/GridSearchWindow.h"
#include "ui/model_dialogs/AddBedsW.h"
#include "ui/model_dialogs/AddNewFault.h"
#include "ui/model_dialogs/BedList.h"
#include "ui/model_dialogs/ModifyModel.h"
#include "ui/model_dialogs/NewModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <functional>

using namespace ostrel;
using namespace ostrel::testing;

Q_DECLARE_METATYPE(std::function<QWidget*()>)

namespace {

QString Describe(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    else if (auto* box = qobject_cast<const QGroupBox*>(w))
        text = box->title();
    const QRect r = w->geometry();
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(w->metaObject()->className(), text)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

bool IsCaption(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QGroupBox*>(w);
}

// What is wrong with a caption's size, or nothing.
QString CaptionDoesNotFit(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty())
            return {};
        const QRect inside = label->contentsRect();
        if (label->wordWrap()) {
            // Wrapped at its width: no word may run past the edge and no line below the bottom.
            const QRect need = label->fontMetrics().boundingRect(QRect(0, 0, inside.width(), 100000),
                                                                 Qt::TextWordWrap, label->text());
            if (need.width() > inside.width() || need.height() > inside.height())
                return QStringLiteral("needs %1x%2").arg(need.width()).arg(need.height());
            return {};
        }
        const QSize need = label->sizeHint();
        if (need.width() > w->width() || need.height() > w->height())
            return QStringLiteral("needs %1x%2").arg(need.width()).arg(need.height());
        return {};
    }
    if (auto* box = qobject_cast<const QGroupBox*>(w)) {
        const int need = box->minimumSizeHint().width();
        if (need > w->width())
            return QStringLiteral("caption needs %1 wide").arg(need);
        return {};
    }
    const QSize need = w->sizeHint();
    if (need.width() > w->width() || need.height() > w->height())
        return QStringLiteral("needs %1x%2").arg(need.width()).arg(need.height());
    return {};
}

// The part of a control's place that its caption uses: a one-line caption's text (with the box or
// the circle of a button) as far as it reaches, aligned as the control aligns it; anything else, and
// a wrapped label, its whole place.
QRect UsedPlace(const QWidget* w) {
    const QRect r = w->geometry();
    int used = r.width();
    Qt::Alignment align = Qt::AlignLeft;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap())
            return r;
        used = label->sizeHint().width();
        align = label->alignment();
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        used = w->sizeHint().width();
    } else {
        return r;
    }
    used = std::min(used, r.width());
    if (align & Qt::AlignRight)
        return QRect(r.right() + 1 - used, r.top(), used, r.height());
    if (align & Qt::AlignHCenter)
        return QRect(r.left() + (r.width() - used) / 2, r.top(), used, r.height());
    return QRect(r.left(), r.top(), used, r.height());
}

QRect GroupBoxPart(const QGroupBox* box, QStyle::SubControl part) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect local = box->style()->subControlRect(QStyle::CC_GroupBox, &option, part, box);
    return local.translated(box->pos());
}

// Every caption of the form fits its place, lies inside the form, stays clear of its siblings and
// of the captions of the group boxes, and does not cross the frame of a box it stands in.
void VerifyCaptions(QWidget* form) {
    QVERIFY(form);
    QApplication::processEvents();
    const QRect formRect = form->rect();
    QList<QWidget*> controls;
    QList<QGroupBox*> boxes;
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        if (auto* box = qobject_cast<QGroupBox*>(w))
            boxes.append(box);
        else
            controls.append(w);
    }
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || !IsCaption(w))
            continue;
        const QString fault = CaptionDoesNotFit(w);
        QVERIFY2(fault.isEmpty(), qPrintable(Describe(w) + " is cut: " + fault));
        QVERIFY2(formRect.contains(w->geometry()), qPrintable(Describe(w) + " runs past the window's edge"));
    }
    for (QWidget* c : controls) {
        for (QWidget* other : controls) {
            if (other == c || !(IsCaption(c) || IsCaption(other)))
                continue;
            QVERIFY2(!UsedPlace(c).intersects(UsedPlace(other)),
                     qPrintable(Describe(c) + " overlaps " + Describe(other)));
        }
        for (QGroupBox* box : boxes) {
            QVERIFY2(!UsedPlace(c).intersects(GroupBoxPart(box, QStyle::SC_GroupBoxLabel)),
                     qPrintable(Describe(c) + " covers the caption of " + Describe(box)));
            // The top of the frame runs along the caption, which is checked above; headings may
            // stand beside the caption.
            const QRect frame = GroupBoxPart(box, QStyle::SC_GroupBoxFrame);
            const QRect r = UsedPlace(c);
            if (r.intersects(frame)) {
                const bool inside = r.left() >= frame.left() + 2 && r.right() <= frame.right() - 2 &&
                                    r.bottom() <= frame.bottom() - 2;
                QVERIFY2(inside, qPrintable(Describe(c) + " crosses the frame of " + Describe(box)));
            }
        }
    }
}

// The last column of a bed list ends inside its view, clear of the scroll bar.
void VerifyBedColumns(BedList* list) {
    QVERIFY(list);
    QApplication::processEvents();
    QHeaderView* header = list->horizontalHeader();
    const int last = list->columnCount() - 1;
    const int end = header->sectionViewportPosition(last) + header->sectionSize(last);
    QVERIFY2(end <= list->viewport()->width(),
             qPrintable(QStringLiteral("the Dip column ends at %1, the view at %2")
                            .arg(end)
                            .arg(list->viewport()->width())));
    QVERIFY(header->sectionSize(last) >= header->sectionSizeHint(last));
}

} // namespace

class FormLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartProgram(); }
    void init() { ResetModel(); }
    void cleanup() { CloseModelSheets(); }

    void everyCaptionIsWholeAndInItsPlace_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<std::function<QWidget*()>>("form");
        QTest::newRow("New Model") << "FileNew"
                                   << std::function<QWidget*()>([] { return NewModel::Existing(); });
        QTest::newRow("Modify Model Parameters")
            << "ModelModify" << std::function<QWidget*()>([] { return ModifyModel::Existing(); });
        QTest::newRow("Add Beds") << "ModelAddBeds"
                                  << std::function<QWidget*()>([] { return AddBedsW::Existing(); });
        QTest::newRow("Start New Fault")
            << "ModelStartNewFault"
            << std::function<QWidget*()>([]() -> QWidget* { return AddNewFault::Existing(); });
        QTest::newRow("Specify Grid Search Parameters")
            << "RestoreGridSearchParams"
            << std::function<QWidget*()>([]() -> QWidget* { return GridSearchWindow::Existing(); });
        QTest::newRow("Rotate Model")
            << "ModelRotateModel"
            << std::function<QWidget*()>([]() -> QWidget* { return RotateModelDialog::Existing(); });
        QTest::newRow("Drawing Bed") << "DigitizeDrawDigitizedBed"
                                     << std::function<QWidget*()>(
                                            []() -> QWidget* { return DrawingBed::Existing(); });
    }

    void everyCaptionIsWholeAndInItsPlace() {
        QFETCH(QString, command);
        QFETCH(std::function<QWidget*()>, form);
        QVERIFY(Choose(qPrintable(command)));
        QWidget* shown = form();
        QVERIFY(shown);
        // A label shown only at times is measured too.
        for (QLabel* label : shown->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            label->setVisible(true);
        VerifyCaptions(shown);
        delete DrawingBed::Existing();
    }

    void theFaultPaletteHasTheBedPalettesFrameAndFont() {
        QVERIFY(Choose("DigitizeDrawDigitizedBed"));
        DrawingBed* bed = DrawingBed::Existing();
        DrawingFault& fault = DrawingFault::Instance();
        VerifyCaptions(&fault);
        QCOMPARE(fault.windowFlags(), bed->windowFlags());
        QVERIFY(fault.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(fault.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(fault.Label1->font(), bed->Label1->font());
        QCOMPARE(fault.Label1->font().pixelSize(), 11);
        QCOMPARE(fault.Label1->pos(), QPoint(10, 7));
        QCOMPARE(fault.Label1->width(), 209);
        QCOMPARE(fault.width(), 239);
        QVERIFY(fault.height() >= 83);
        delete bed;
    }

    void theSharedTipStepHasItsHeading() {
        QVERIFY(Choose("RestoreGridSearchParams"));
        GridSearchWindow* form = GridSearchWindow::Existing();
        QVERIFY(form);
        QLineEdit* step = form->TextField16;
        const auto heading = [&]() -> QLabel* {
            for (QLabel* label : form->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                const QRect r = UsedPlace(label);
                const bool above = r.bottom() < step->y() && step->y() - r.bottom() <= 6;
                if (above && r.left() >= step->x() && r.right() <= step->geometry().right())
                    return label;
            }
            return nullptr;
        }();
        QVERIFY2(heading, "the tip step field has no heading");
        QCOMPARE(heading->text(), QString("step"));
    }

    void theBedListsKeepTheirColumnsClearOfTheScrollBar() {
        QVERIFY(Choose("FileNew"));
        VerifyBedColumns(NewModel::Existing()->Listbox1);
        CloseModelSheets();
        QVERIFY(Choose("ModelAddBeds"));
        VerifyBedColumns(AddBedsW::Existing()->Listbox1);
    }
};

QTEST_MAIN(FormLayoutTest)
#include "FormLayoutTest.moc"
