#pragma once
// The texts of a run: the records of the run log (a title or the highlighted header of a new model,
// then two lines on the fault tip and the model parameters) and the status line of a forward run.
// Lines end with a carriage return; fields are separated by tabs where the log has them.

#include "model/ModelState.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace ostrel {

// The text colour of the header that opens the record of a new model.
inline constexpr Color kRunLogHeaderColor = 0xFF0202;

// One record to append to the run log. The characters headerStart .. headerStart + headerLength - 1
// are the header, shown bold, underlined and in kRunLogHeaderColor; everything else is plain.
// headerLength is 0 for a record without a header.
struct RunLogRecord {
    QString text;
    qsizetype headerStart = 0;
    qsizetype headerLength = 0;
};

// The record for a title. "Start of Run", in any letter case, gives an empty line and the header
// with the date and time of now in the locale's short formats; any other title is written as it is.
// Both are followed by the two report lines.
RunLogRecord MakeRunLogRecord(const ModelState& m, const QString& title, const QDateTime& now,
                              const QLocale& locale = QLocale::system());

// The two report lines: tip position, slip, propagation and P/S; ramp angle, trishear angle and the
// number of beds; in model units and degrees.
QString RunLogReportLines(const ModelState& m);

// The status line of a forward run: ramp angle, trishear angle, P/S and the slip so far.
QString RunStatusLine(const ModelState& m);

} // namespace ostrel
