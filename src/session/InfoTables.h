#pragma once
// The rows of the two tables of the Info tab: one row per model bed (vertex count, end points,
// length without its gaps, area to the bed before it, mean dip) and one per strain marker (centre,
// both principal axes with length, stretch and orientation, both lines of no finite elongation).
// Texts are computed when the table is filled; "--" stands where a value does not exist.

#include "model/ModelState.h"

#include <QString>
#include <array>
#include <vector>

namespace ostrel {

inline constexpr int kBedTableColumns = 7;
inline constexpr int kStrainTableColumns = 11;

// A row number as the tables show it: padded on the left to three characters.
QString RowNumberText(Integer n);

struct BedTableRow {
    std::array<QString, kBedTableColumns> cells;
    bool checked = false;  // the bed is drawn and exported
    bool selected = false; // the row is selected after the fill
};

struct StrainTableRow {
    std::array<QString, kStrainTableColumns> cells;
    bool selected = false;
};

// Length of a bed in canvas units, leaving out steps longer than 25 (its gaps).
// One row of the bed table as the user left it: the text of its first column (the bed number, with
// blanks around it) and whether that column's check box is checked.
struct BedTableCheck {
    QString number;
    bool checked = false;
};
// Writes the bed table's check boxes into the beds' shown flags: each row sets the shown flag of the
// bed whose number its first column holds (fraction dropped). A row that names no bed 1 .. nbeds is
// passed over.
void CopyBedTableChecks(ModelState& m, const std::vector<BedTableCheck>& rows);

// One row of the strain table as the user left it: its marker number and whether it is selected.
struct StrainTableSelection {
    QString number;
    bool selected = false;
};
// Writes the strain table's selection into the markers' selection flags, every selected row at
// once. A row that names no marker 1 .. n_ellipse is passed over.
void CopyStrainTableSelection(ModelState& m, const std::vector<StrainTableSelection>& rows);

double BedLengthWithoutGaps(const ModelState& m, Integer i);
// Mean dip of a bed in degrees from a straight line fitted through its vertices, positive for a bed
// that rises to the right on the screen; 0 for a fitted slope of exactly 0.
double BedAverageDip(const ModelState& m, Integer i);

BedTableRow BedTableRowOf(const ModelState& m, Integer i);
std::vector<BedTableRow> BedTableRows(const ModelState& m);
StrainTableRow StrainTableRowOf(const ModelState& m, Integer n);
std::vector<StrainTableRow> StrainTableRows(const ModelState& m);

} // namespace ostrel
