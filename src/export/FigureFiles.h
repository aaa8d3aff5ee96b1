#pragma once
// What the two figure exports share around the drawing: the bed table's check boxes, which decide
// the beds that are drawn, and the writing of the finished figure to the file the user chose.

#include "model/ModelState.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ostrel {

// One row of the bed table as the exports read it: the text of its first column (the bed number,
// with blanks around it) and whether that column's check box is checked.
struct BedTableCheck {
    QString number;
    bool checked = false;
};

// Brings the beds' shown flags in line with the bed table: each row sets the shown flag of the bed
// whose number its first column holds (fraction dropped). A row that names no bed 1 .. nbeds is
// passed over.
void CopyBedTableChecks(ModelState& m, const std::vector<BedTableCheck>& rows);

// The message shown when a figure could not be written to path.
QString FigureNotWrittenMessage(const QString& path);

// Puts bytes in place as the whole file at path. On failure the user is told, naming the file, any
// file already there is left as it was, and the result is false.
bool WriteFigureFile(const QString& path, const QByteArray& bytes);

} // namespace ostrel
