/*
 * Formats the text of the run log and the status line from the fault tip and the model parameters.
 * Tip coordinates are taken relative to the model origin and converted by the scale, and lengths
 * are formatted with masks. MakeRunLogRecord puts either a plain title or a locale-dated header in
 * front of the report lines, and it records where the header lies in the text so that it can be
 * styled.
 */
#include "session/RunLog.h"

#include "model/NumberFormat.h"

namespace ostrel {

namespace {
constexpr QChar kCR = QChar(13);
constexpr QChar kTab = QChar(9);
// The same padding is placed on both sides of the header text.
const QString kHeaderPadding(32, QChar(' '));
} // namespace

QString RunLogReportLines(const ModelState& m) {
    const Vertex tip = m.xyf(m.nr + 1);
    const double X = (tip.x - m.OriginX) * m.scale;
    // The y value is taken from the origin minus the tip, so that it grows upward while the canvas
    // y grows downward.
    const double Y = (m.OriginY - tip.y) * m.scale;
    QString s;
    s += "     X = " + ShownLengthMasked(X, m.scale, "-####") + kTab +
         "Y = " + ShownLengthMasked(Y, m.scale, "-####") + kTab + kTab +
         "Slip = " + ShownLengthMasked(m.displ * m.scale, m.scale, "-####") + kTab +
         "Prop. = " + ShownLengthMasked(m.prop * m.scale, m.scale, "-######") +
         "     P/S = " + FormatMask(m.PS_ratio, "-###.0") + kCR;
    // The ramp angle comes from the last segment, nr, and is negated; the trishear angle is
    // reported as twice gamma.
    s += "     Ramp angle = " + FormatMask(m.ramp(m.nr) * -kDegPerRad, "-##.0") + kTab +
         "Zoraredo Angle = " + FormatMask(2.0 * m.gamma * kDegPerRad, "###") + kTab +
         "# of beds = " + FormatMask(static_cast<double>(m.nbeds), "###") + kCR;
    return s;
}

RunLogRecord MakeRunLogRecord(const ModelState& m, const QString& title, const QDateTime& now,
                              const QLocale& locale) {
    RunLogRecord record;
    if (title.compare("Start of Run", Qt::CaseInsensitive) == 0) {
        const QString header = kHeaderPadding + "Start of Run | " +
                               locale.toString(now.date(), QLocale::ShortFormat) + " at " +
                               locale.toString(now.time(), QLocale::ShortFormat) + kHeaderPadding;
        // The leading carriage return makes headerStart 1; headerLength covers the header only,
        // not the carriage return that follows it.
        record.text = QString(kCR);
        record.headerStart = record.text.size();
        record.headerLength = header.size();
        record.text += header + kCR;
    } else {
        record.text = title + kCR;
    }
    record.text += RunLogReportLines(m);
    return record;
}

QString RunStatusLine(const ModelState& m) {
    return "Ramp = " + FormatMask(m.ramp(m.nr) * -kDegPerRad, "-##.0") +
           ";    Zoraredo angle = " + FormatMask(m.gamma * 2.0 * kDegPerRad, "###") +
           ";    P/S = " + FormatMask(m.PS_ratio, "##.0") +
           ";    Slip = " + ShownLengthMasked(m.displ * m.scale, m.scale, "-####");
}

} // namespace ostrel
