#pragma once
// The bed list of the New Model and Add Beds sheets: columns "Bed #" (a check box and the number),
// "Top" and "Dip", rows shaded like the main window's tables, and a cell editor whose Tab, Shift+Tab
// and Return keys go to the sheet's key handler first.

#include "session/ModelDialogs.h"

#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace ostrel {

class BedList : public QTableWidget {
public:
    explicit BedList(QWidget* parent = nullptr);

    // Replaces every row; the Top and Dip cells of rows from firstEditable on can be edited.
    void SetRows(const std::vector<BedRow>& rows, int firstEditable = 0);
    std::vector<BedRow> Rows() const;
    std::vector<bool> SelectedRows() const;
    int ListCount() const { return rowCount(); }
    // Appends one row whose Top and Dip cells can be edited.
    void AppendRow(const BedRow& row);
    // Starts editing a cell, making it editable for that edit; an edit under way is kept first.
    void EditCell(int row, int column);
    // Keeps the text of the cell being edited and closes its editor.
    void EndEditing();

    // The sheets' Add: a new bed row, its Top being edited.
    void AddBed();
    // The sheets' Delete: the selected rows from firstDeletable on go, the numbers close up.
    void DeleteSelected(int firstDeletable = 0);
    // The sheets' keys in a cell: Return and Enter run add (not the default button), Tab and
    // Shift+Tab move between the Top and Dip cells. True when the key was consumed.
    bool SheetKeyDown(int row, int column, int key, bool shift, const std::function<void()>& add);

    // A key while a cell is edited: (row, column, Qt key, Shift held) -> the key was consumed.
    std::function<bool(int row, int column, int key, bool shift)> cellKeyDown;

    // The row and column of the cell being edited, or -1.
    int editRow = -1;
    int editColumn = -1;

private:
    void SetRow(int r, const BedRow& row, bool editable);

    QPointer<QWidget> editor_; // the open cell editor
    class Delegate;
    friend class Delegate;
};

} // namespace ostrel
