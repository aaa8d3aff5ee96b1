#include "session/InfoTables.h"

#include "model/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

void CopyBedTableChecks(ModelState& m, const std::vector<BedTableCheck>& rows) {
    for (const BedTableCheck& row : rows) {
        const long long k = ValInt(row.number);
        if (k >= 1 && k <= m.nbeds)
            m.bed(k).shown = row.checked;
    }
}

void CopyStrainTableSelection(ModelState& m, const std::vector<StrainTableSelection>& rows) {
    const Integer last = std::min(m.n_ellipse, m.ellipSelected.ub());
    for (const StrainTableSelection& row : rows) {
        const long long k = ValInt(row.number);
        if (k >= 1 && k <= last)
            m.ellipSelected(k) = row.selected;
    }
}

namespace {

const QString kNone = QStringLiteral("--");
const QString kDegree = QString(QChar(0x00B0));

QString ModelPoint(const ModelState& m, const Vertex& v) {
    double xm = 0.0, ym = 0.0;
    m.ScreenToModelReal(v.x, v.y, xm, ym);
    return ShownLengthMasked(xm, m.scale, "-####0.0") + ", " + ShownLengthMasked(ym, m.scale, "-####0.0");
}

} // namespace

QString RowNumberText(Integer n) {
    return QString::number(n).rightJustified(3, QChar(' '));
}

double BedLengthWithoutGaps(const ModelState& m, Integer i) {
    double length = 0.0;
    for (Integer k = 2; k <= m.bed(i).nVert; ++k) {
        const Vertex a = m.beds(i, k - 1);
        const Vertex b = m.beds(i, k);
        const double step = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        if (step <= 25.0)
            length += step;
    }
    return length;
}

double BedAverageDip(const ModelState& m, Integer i) {
    double intercept = 0.0, slope = 0.0;
    m.FitBedLine(i, intercept, slope);
    // Canvas y grows downwards, so a bed rising to the right has a negative slope.
    return slope != 0.0 ? -std::atan(slope) * kDegPerRad : 0.0;
}

BedTableRow BedTableRowOf(const ModelState& m, Integer i) {
    const BedProperties& bed = m.bed(i);
    BedTableRow row;
    row.checked = bed.shown;
    row.selected = bed.selected;
    row.cells[0] = RowNumberText(i);
    row.cells[1] = QString::number(bed.nVert);
    row.cells[2] = ModelPoint(m, m.beds(i, 1));
    row.cells[3] = ModelPoint(m, m.beds(i, bed.nVert));
    row.cells[4] = FormatMask(BedLengthWithoutGaps(m, i), "#####0.0");
    if (i == 1) {
        row.cells[5] = kNone;
    } else {
        double area = 0.0;
        m.CalcBedArea(i, i - 1, area);
        row.cells[5] = FormatMask(area, "#####0.0");
    }
    row.cells[6] = FormatMask(BedAverageDip(m, i), "-##0.0");
    return row;
}

std::vector<BedTableRow> BedTableRows(const ModelState& m) {
    std::vector<BedTableRow> rows;
    rows.reserve(static_cast<size_t>(std::max<Integer>(m.nbeds, 0)));
    for (Integer i = 1; i <= m.nbeds; ++i)
        rows.push_back(BedTableRowOf(m, i));
    return rows;
}

StrainTableRow StrainTableRowOf(const ModelState& m, Integer n) {
    double length1 = 0, length2 = 0, stretch1 = 0, stretch2 = 0, orient1 = 0, orient2 = 0, lnfe1 = 0,
           lnfe2 = 0, xc = 0, yc = 0;
    m.EllipseFit(n, length1, length2, stretch1, stretch2, orient1, orient2, lnfe1, lnfe2, xc, yc);
    double xm = 0.0, ym = 0.0;
    m.ScreenToModelReal(xc, yc, xm, ym);

    StrainTableRow row;
    row.selected = m.ellipSelected(n);
    row.cells[0] = RowNumberText(n);
    row.cells[1] = ShownLengthMasked(xm, m.scale, "#####0.0");
    row.cells[2] = ShownLengthMasked(ym, m.scale, "#####0.0");
    if (stretch1 == 0.0) {
        for (int c = 3; c < kStrainTableColumns; ++c)
            row.cells[c] = kNone;
        return row;
    }
    row.cells[3] = FormatMask(length1, "#####0.0");
    row.cells[4] = FormatMask(stretch1, "##.0#");
    row.cells[5] = FormatMask(orient1, "-##.0") + kDegree;
    row.cells[6] = FormatMask(length2, "#####0.0");
    row.cells[7] = FormatMask(stretch2, "##.0#");
    row.cells[8] = FormatMask(orient2, "-##.0") + kDegree;
    // The lines of no finite elongation of a marker that is still a circle are undefined.
    if (std::fabs(length1 - length2) > 0.01) {
        row.cells[9] = FormatMask(lnfe1, "-##.0") + kDegree;
        row.cells[10] = FormatMask(lnfe2, "-##.0") + kDegree;
    } else {
        row.cells[9] = kNone;
        row.cells[10] = kNone;
    }
    return row;
}

std::vector<StrainTableRow> StrainTableRows(const ModelState& m) {
    std::vector<StrainTableRow> rows;
    rows.reserve(static_cast<size_t>(std::max<Integer>(m.n_ellipse, 0)));
    for (Integer n = 1; n <= m.n_ellipse; ++n)
        rows.push_back(StrainTableRowOf(m, n));
    return rows;
}

} // namespace ostrel
