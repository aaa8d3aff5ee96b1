#pragma once
// A table list box: a heading row, rows of text cells held by one table model, an optional
// check-box column, several selectable rows, column widths given as percentages, and rows shaded
// alternately (also the empty rows below the last one), with the selection highlight drawn over
// the shading. Large tables are filled in one go through the model, not row by row.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

namespace ostrel {

// The rows and cells of a list box.
class ListBoxModel : public QAbstractTableModel {
public:
    explicit ListBoxModel(QStringList headings, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Column that carries a check box beside its text, or -1 for none.
    int checkColumn = -1;

    // Replaces every row at once: cells[r][c] and, for the check-box column, the check state of row r.
    void SetRows(std::vector<QStringList> cells, std::vector<Qt::CheckState> checks = {});
    void AddRow();
    void DeleteAllRows();
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    Qt::CheckState CellCheck(int row) const;
    void SetCellCheck(int row, Qt::CheckState state);

private:
    QStringList headings_;
    std::vector<QStringList> cells_;
    std::vector<Qt::CheckState> checks_;
};

// The background of row r of every table list box: white for even rows, &cF6F6F6 for odd ones,
// counted from 0.
QColor ListRowShade(int row);

class ListBox : public QTableView {
public:
    ListBox(QStringList headings, QWidget* parent = nullptr);

    ListBoxModel* Model() const { return model_; }

    // Widths such as "10%, 20%, 17.5%": shares of the list's visible width.
    void SetColumnWidths(const QString& widths);
    void SetCheckColumn(int column) { model_->checkColumn = column; }

    int ListCount() const { return model_->rowCount(); }
    QString Cell(int row, int column) const { return model_->Cell(row, column); }
    void SetCell(int row, int column, const QString& text) { model_->SetCell(row, column, text); }
    Qt::CheckState CellCheck(int row) const { return model_->CellCheck(row); }
    void SetCellCheck(int row, Qt::CheckState state) { model_->SetCellCheck(row, state); }
    void AddRow() { model_->AddRow(); }
    void DeleteAllRows() { model_->DeleteAllRows(); }

    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    // Selects exactly the rows whose flag is set, in one change of the selection.
    void SetSelectedRows(const std::vector<bool>& selected);
    // The first visible row.
    int ScrollPosition() const;
    void SetScrollPosition(int row);

    // Paints the background of one cell; returns whether it painted the cell's contents too.
    // Set by the window that owns the list to its cell-background handler.
    std::function<bool(QPainter& g, int row, int column, const QRect& cell)> cellBackgroundPaint;
    // Called when the selection of rows changes.
    std::function<void()> change;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void ApplyColumnWidths();

    ListBoxModel* model_;
    std::vector<double> widthShares_;
};

} // namespace ostrel
