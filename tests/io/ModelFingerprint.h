#pragma once
// A fingerprint of everything of a model that a reader writes or derives, as text: a refused file
// must leave it as it was. Shared by the file tests and the reader fuzz targets.

#include "io/AdHocBedFile.h"
#include "io/ModelTextFile.h"
#include "io/TextFields.h"
#include "model/ModelState.h"

#include <QString>

namespace ostrel::iotest {

// Everything of a model that an import reads or derives, as text, for "unchanged" checks.
inline QString Fingerprint(const ModelState& m, const PlotMarks& marks) {
    QString s = ForwardModelText(m, marks) + DigitizedBedsText(m);
    s += QStringLiteral("x0=%1 y0=%2 OriginX=%3 OriginY=%4 dbeds=%5 marks=%6%7%8 bedub=%9 vertub=%10\n")
             .arg(DoubleField(m.x0), DoubleField(m.y0))
             .arg(m.OriginX)
             .arg(m.OriginY)
             .arg(m.dbeds)
             .arg(marks.PlotLNFEs)
             .arg(marks.PlotEllipses)
             .arg(marks.PlotDigitizedBeds)
             .arg(m.bed.ub())
             .arg(m.beds.ub2());
    for (Integer i = 1; i <= m.bed.ub(); ++i)
        s += QStringLiteral("%1 %2 %3 ").arg(m.bed(i).color).arg(m.bed(i).weight).arg(m.bed(i).shown);
    for (Integer i = 1; i <= m.nr; ++i)
        s += DoubleField(m.ramplength(i)) + QLatin1Char(' ');
    return s;
}

} // namespace ostrel::iotest
