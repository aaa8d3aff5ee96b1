/*
 * Shows beds in a three-column table: a check box with the bed number, then Top and Dip. The table
 * is built from BedRow values and read back into them by Rows(). Only rows from firstEditable on
 * accept typing. Each Top and Dip cell may also carry the text and value Open showed, kept in item
 * roles so that a row keeps them when rows above it are deleted. The delegate shades rows, records
 * the cell under edit and sends Tab and Return to cellKeyDown. SheetKeyDown answers those keys by
 * adding a bed or by moving the editor to the cell BedRowTabTarget names. Operations that rebuild
 * rows call EndEditing first, so typed text is committed before any item changes.
 */
#include "ui/model_dialogs/BedList.h"

#include "ui/main/ListBox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <optional>

namespace ostrel {

namespace {

constexpr int kNumberColumn = 0;

QTableWidgetItem* TextItem(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

// A Top or Dip cell keeps what Open showed in it beside its text, so that its row carries it when
// rows above it are deleted.
constexpr int kShownTextRole = Qt::UserRole;
constexpr int kShownValueRole = Qt::UserRole + 1;

QTableWidgetItem* ValueItem(const QString& text, bool editable, const std::optional<ShownValue>& shown) {
    QTableWidgetItem* item = TextItem(text, editable);
    if (shown) {
        item->setData(kShownTextRole, shown->text);
        item->setData(kShownValueRole, shown->value);
    }
    return item;
}

std::optional<ShownValue> ShownIn(const QTableWidgetItem* item) {
    // Only the value role decides here, so a cell never given a shown value yields nullopt.
    if (!item || !item->data(kShownValueRole).isValid())
        return std::nullopt;
    return ShownValue{item->data(kShownTextRole).toString(), item->data(kShownValueRole).toDouble()};
}

} // namespace

// Shades each row as the main window's tables do and hands the editor's Tab and Return keys to
// the list's key handler before the view moves on by itself.
class BedList::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(BedList* list) : QStyledItemDelegate(list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->fillRect(option.rect, ListRowShade(index.row()));
        QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Remembers the cell and its editor so that EndEditing and the key handler know where
        // typing goes.
        list_->editRow = index.row();
        list_->editColumn = index.column();
        list_->editor_ = QStyledItemDelegate::createEditor(parent, option, index);
        return list_->editor_;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // Without a cellKeyDown handler, every key takes the default path.
        if (event->type() == QEvent::KeyPress && list_->cellKeyDown) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int k = key->key();
            const bool handled =
                k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter;
            if (handled) {
                auto* editor = qobject_cast<QWidget*>(object);
                // Backtab arrives as a key of its own; it is passed on as Tab with shift, so the
                // handler sees one key with two directions.
                const bool shift = k == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                const int tabKey = k == Qt::Key_Backtab ? Qt::Key_Tab : k;
                // The typed text belongs to its cell before the editor moves.
                emit commitData(editor);
                // A true answer swallows the key so the view does not also move the editor; false
                // leaves the key to the default handling.
                if (list_->cellKeyDown(list_->editRow, list_->editColumn, tabKey, shift))
                    return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    BedList* list_;
};

// Starts with no rows and three columns; SetRows fills them.
BedList::BedList(QWidget* parent) : QTableWidget(0, 3, parent) {
    setHorizontalHeaderLabels({"Bed #", "Top", "Dip"});
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    setShowGrid(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setItemDelegate(new Delegate(this));
}

void BedList::SetRows(const std::vector<BedRow>& rows, int firstEditable) {
    // An open editor is closed first so that its text is not written into items about to be
    // cleared.
    EndEditing();
    clearContents();
    setRowCount(static_cast<int>(rows.size()));
    // Rows before firstEditable, the beds that already exist, stay read-only.
    for (int r = 0; r < rowCount(); ++r)
        SetRow(r, rows[static_cast<size_t>(r)], r >= firstEditable);
    // Inside the frame and the vertical scroll bar, "Bed #" takes what its heading and its check
    // boxes and numbers need, and "Top" and "Dip" share the rest, so that each shows a number whole.
    const int inside = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
    const int numberWidth =
        std::max(horizontalHeader()->sectionSizeHint(kNumberColumn), sizeHintForColumn(kNumberColumn));
    // For example, with 231 pixels inside and 51 for the number column, Top gets (231-51)/2 = 90
    // and Dip the remaining 90. With 232 inside, Dip gets 91, so an odd pixel always goes to Dip.
    const int valueWidth = (inside - numberWidth) / 2;
    // Before the table has a usable width, the column widths are left as they are.
    if (valueWidth <= 0)
        return;
    const int widths[] = {numberWidth, valueWidth, inside - numberWidth - valueWidth};
    // "Dip" takes the rest, up to the scroll bar: the header stretches its last section only when the
    // view is resized, not when the other columns are.
    for (int c = 0; c < 3; ++c)
        if (widths[c] != columnWidth(c))
            setColumnWidth(c, widths[c]);
}

void BedList::SetRow(int r, const BedRow& row, bool editable) {
    QTableWidgetItem* number = TextItem(row.number, false);
    // The number cell is never editable, but its box can be ticked, and Rows() turns that state
    // into BedRow::shown.
    number->setFlags(number->flags() | Qt::ItemIsUserCheckable);
    number->setCheckState(row.shown ? Qt::Checked : Qt::Unchecked);
    setItem(r, kNumberColumn, number);
    setItem(r, 1, ValueItem(row.top, editable, row.shownTop));
    setItem(r, 2, ValueItem(row.dip, editable, row.shownDip));
}

void BedList::AppendRow(const BedRow& row) {
    EndEditing();
    const int r = rowCount();
    insertRow(r);
    SetRow(r, row, true);
}

void BedList::EndEditing() {
    // Only an editor still open is committed; the pointer is cleared before the commit and the
    // close run.
    if (editor_ && state() == QAbstractItemView::EditingState) {
        QWidget* editor = editor_;
        editor_ = nullptr;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // -1 marks no cell under edit, and is set even when no editor was open.
    editRow = editColumn = -1;
}

std::vector<BedRow> BedList::Rows() const {
    std::vector<BedRow> rows;
    for (int r = 0; r < rowCount(); ++r) {
        // A missing item reads as an empty string.
        const auto text = [&](int c) { return item(r, c) ? item(r, c)->text() : QString(); };
        const QTableWidgetItem* number = item(r, kNumberColumn);
        // An indeterminate box counts as unchecked.
        rows.push_back({number && number->checkState() == Qt::Checked, text(0), text(1), text(2),
                        ShownIn(item(r, 1)), ShownIn(item(r, 2))});
    }
    return rows;
}

std::vector<bool> BedList::SelectedRows() const {
    std::vector<bool> selected(static_cast<size_t>(rowCount()), false);
    // One flag per row; an empty table gives an empty vector.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected[static_cast<size_t>(index.row())] = true;
    return selected;
}

void BedList::EditCell(int row, int column) {
    EndEditing();
    QTableWidgetItem* cell = item(row, column);
    // A missing cell is created, and the cell is made editable whatever SetRows decided, so that
    // Open can start typing in the last row.
    if (!cell) {
        cell = TextItem(QString(), true);
        setItem(row, column, cell);
    }
    cell->setFlags(cell->flags() | Qt::ItemIsEditable);
    setCurrentCell(row, column);
    editItem(cell);
}

void BedList::AddBed() {
    std::vector<BedRow> rows = Rows();
    // AppendBedRow extends the rows read from the table. Only the new last row is added to the
    // view, and its Top cell is opened for typing.
    AppendBedRow(rows);
    AppendRow(rows.back());
    EditCell(ListCount() - 1, 1);
}

void BedList::DeleteSelected(int firstDeletable) {
    EndEditing();
    std::vector<BedRow> rows = Rows();
    // DeleteBedRows works on the copied rows with the selection and firstDeletable. The whole
    // table is then rebuilt from the result, and stored shown values travel with their rows.
    DeleteBedRows(rows, SelectedRows(), firstDeletable);
    SetRows(rows, firstDeletable);
}

bool BedList::SheetKeyDown(int row, int column, int key, bool shift, const std::function<void()>& add) {
    // Return and Enter add a bed from whichever cell is being edited.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        add();
        return true;
    }
    if (key != Qt::Key_Tab)
        return false;
    const std::optional<CellPos> target = BedRowTabTarget(row, column, shift, ListCount());
    // With no target, Tab is left to the view's own handling.
    if (!target)
        return false;
    EditCell(target->row, target->column);
    return true;
}

} // namespace ostrel
