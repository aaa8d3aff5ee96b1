/*
 * Puts a QTableView over its own table model of text rows, with one check state per row, and
 * paints alternating row shades itself. ListBoxModel keeps cells_ and checks_ the same length and
 * signals every change by reset, insert or dataChanged, so the view refreshes. ListBox turns
 * percentage strings into column widths and reapplies them on each resize. It selects whole rows
 * and calls the change and cellBackgroundPaint hooks its owner sets.
 */
#include "ui/main/ListBox.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace ostrel {

// ---- the model ---------------------------------------------------------------------------------

ListBoxModel::ListBoxModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)) {}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    // A flat table: child indexes report no rows or columns.
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int ListBoxModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return Cell(index.row(), index.column());
    // The check state belongs to the row, so it is shown only in the one column checkColumn names;
    // -1 shows it nowhere.
    if (role == Qt::CheckStateRole && checkColumn >= 0 && index.column() == checkColumn)
        return CellCheck(index.row());
    return {};
}

bool ListBoxModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only check toggles are writable here; text goes through SetCell.
    if (!index.isValid() || role != Qt::CheckStateRole || checkColumn < 0 || index.column() != checkColumn)
        return false;
    SetCellCheck(index.row(), static_cast<Qt::CheckState>(value.toInt()));
    return true;
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < headings_.size())
        return headings_[section];
    return {};
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkColumn >= 0 && index.column() == checkColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void ListBoxModel::SetRows(std::vector<QStringList> cells, std::vector<Qt::CheckState> checks) {
    beginResetModel();
    cells_ = std::move(cells);
    checks_ = std::move(checks);
    // Pads or cuts checks to the row count, so 5 rows with 2 states leave rows 2 to 4 unchecked
    // and CellCheck stays in range.
    checks_.resize(cells_.size(), Qt::Unchecked);
    endResetModel();
}

void ListBoxModel::AddRow() {
    const int row = rowCount();
    // Announcing the insert lets the view add one row without a reset, keeping its selection and
    // scroll.
    beginInsertRows(QModelIndex(), row, row);
    cells_.emplace_back();
    checks_.push_back(Qt::Unchecked);
    endInsertRows();
}

void ListBoxModel::DeleteAllRows() {
    SetRows({});
}

QString ListBoxModel::Cell(int row, int column) const {
    // Rows may be shorter than the heading count; missing cells read as empty.
    if (row < 0 || row >= rowCount() || column < 0 || column >= cells_[row].size())
        return {};
    return cells_[row][column];
}

void ListBoxModel::SetCell(int row, int column, const QString& text) {
    // Writes outside the table are ignored.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    QStringList& r = cells_[row];
    // A 1-cell row set at column 3 grows to 4 cells, the new ones empty.
    while (r.size() <= column)
        r.append(QString());
    r[column] = text;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

Qt::CheckState ListBoxModel::CellCheck(int row) const {
    if (row < 0 || row >= rowCount())
        return Qt::Unchecked;
    return checks_[row];
}

void ListBoxModel::SetCellCheck(int row, Qt::CheckState state) {
    if (row < 0 || row >= rowCount())
        return;
    checks_[row] = state;
    // With no check column, no cell shows the state, so no change is signalled.
    if (checkColumn >= 0)
        emit dataChanged(index(row, checkColumn), index(row, checkColumn), {Qt::CheckStateRole});
}

// ---- the view ----------------------------------------------------------------------------------

QColor ListRowShade(int row) {
    // Depends only on the row index, so empty slots below the data continue the stripes.
    return row % 2 == 1 ? QColor(0xF6, 0xF6, 0xF6) : QColor(Qt::white);
}

ListBox::ListBox(QStringList headings, QWidget* parent)
    : QTableView(parent), model_(new ListBoxModel(std::move(headings), this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Widths are shares of the viewport width, so no horizontal scrolling is offered.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt's own alternation is off because paintEvent draws the shades, including below the last
    // row.
    setAlternatingRowColors(false);
    setShowGrid(true);
    setGridStyle(Qt::DotLine);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
}

void ListBox::SetColumnWidths(const QString& widths) {
    widthShares_.clear();
    // " 25% " is trimmed, loses its percent sign and becomes 0.25; a part that does not parse
    // becomes 0.
    for (const QString& part : widths.split(',', Qt::SkipEmptyParts))
        widthShares_.push_back(part.trimmed().remove('%').toDouble() / 100.0);
    ApplyColumnWidths();
}

void ListBox::ApplyColumnWidths() {
    const int width = viewport()->width();
    // Shares past the model's columns are ignored; 0.25 of a 400-px viewport gives 100 px.
    for (size_t c = 0; c < widthShares_.size() && static_cast<int>(c) < model_->columnCount(); ++c)
        setColumnWidth(static_cast<int>(c), static_cast<int>(widthShares_[c] * width));
}

bool ListBox::Selected(int row) const {
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void ListBox::SetSelected(int row, bool selected) {
    if (row < 0 || row >= ListCount())
        return;
    // The Rows flag widens the one index to its whole row.
    selectionModel()->select(model_->index(row, 0),
                             (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void ListBox::SetSelectedRows(const std::vector<bool>& selected) {
    QItemSelection selection;
    const int n = std::min(ListCount(), static_cast<int>(selected.size()));
    for (int r = 0; r < n; ++r) {
        if (!selected[r])
            continue;
        // Consecutive flagged rows merge into one range: flags 1,1,0,1 give rows 0 to 1 and row 3.
        int end = r;
        while (end + 1 < n && selected[end + 1])
            ++end;
        selection.select(model_->index(r, 0), model_->index(end, model_->columnCount() - 1));
        r = end;
    }
    // ClearAndSelect drops every unflagged row, including rows past the flags, in one selection
    // change.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ListBox::ScrollPosition() const {
    // In per-item scroll mode the scroll bar's value counts rows.
    return verticalScrollBar()->value();
}

void ListBox::SetScrollPosition(int row) {
    verticalScrollBar()->setValue(row);
}

void ListBox::paintEvent(QPaintEvent* event) {
    {
        // Row backgrounds first, for the rows that hold data and for the empty ones below them;
        // the cells' contents and the selection highlight are drawn over them.
        QPainter g(viewport());
        const int height = viewport()->height();
        const int width = viewport()->width();
        const int slot = std::max(1, verticalHeader()->defaultSectionSize());
        // rowAt gives -1 when no row is at the top edge, as in an empty table.
        int row = std::max(0, rowAt(0));
        // The first row's top may be negative when it is partly scrolled off.
        int y = ListCount() > 0 ? rowViewportPosition(row) : 0;
        while (y < height) {
            // Rows past the data take the default row height, so the stripes reach the viewport's
            // bottom.
            const int h = row < ListCount() ? std::max(1, rowHeight(row)) : slot;
            g.fillRect(QRect(0, y, width, h), ListRowShade(row));
            // The handler is also called for the empty slots, with row numbers at or past
            // ListCount.
            if (cellBackgroundPaint)
                for (int c = 0; c < model_->columnCount(); ++c)
                    cellBackgroundPaint(g, row, c, QRect(columnViewportPosition(c), y, columnWidth(c), h));
            y += h;
            ++row;
        }
    }
    // The shading painter has ended by now, so the base class paints the viewport alone, over the
    // shades.
    QTableView::paintEvent(event);
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Runs after the base resize so that the new viewport width is used.
    ApplyColumnWidths();
}

void ListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    // The hook runs after the base class has updated, so Selected already reports the new rows.
    if (change)
        change();
}

} // namespace ostrel
