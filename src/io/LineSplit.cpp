/*
 * Cuts a file's text into lines and reads their fields as numbers or Booleans, turning a value the
 * model cannot take into a NotCorrectFormat refusal. FileDouble reads through Val and refuses
 * anything not finite; FileInteger builds on it and also refuses a value no Integer holds.
 * LineValues setters read through ValueAt, which stamps the field's place on a refusal so that
 * NotANumberReason can later name both the line and the value. LineCursor hands out lines in order
 * and throws once a file ends early.
 */
#include "io/LineSplit.h"

#include "model/NumberFormat.h"

#include <cmath>

namespace ostrel {

QString FindSeperator(const QString& line) {
    return line.contains(QLatin1Char('\t')) ? QStringLiteral("\t") : QStringLiteral(" ");
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    ForEachLine(text, [&](qsizetype start, qsizetype length) {
        lines << text.mid(start, length);
        return true;
    });
    return lines;
}

bool BoolValue(const QString& field) {
    return field.compare(QLatin1String("F"), Qt::CaseInsensitive) != 0 &&
           field.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

namespace {

// A field that names a value that is not finite, as a writer may have spelt it.
bool NamesNonFinite(const QString& field) {
    QString t = field.trimmed();
    // Only one leading sign is dropped, so "-inf" and "+NaN" are caught.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    return t.startsWith(QLatin1String("inf"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("nan"), Qt::CaseInsensitive);
}

} // namespace

double FileDouble(const QString& field) {
    const double v = Val(field);
    // Both checks are needed: a field spelling "inf" may still read as a finite value under the
    // lenient rule, so the spelling is checked as well.
    if (!std::isfinite(v) || NamesNonFinite(field))
        throw NotCorrectFormat{.reason = {}, .notANumber = true};
    return v;
}

Integer FileInteger(const QString& field) {
    const std::optional<Integer> v = TruncatedInteger(FileDouble(field));
    if (!v)
        throw NotCorrectFormat{.reason = {}, .notANumber = true};
    return *v;
}

QString NotANumberReason(const NotCorrectFormat& refused, qsizetype line) {
    return refused.value > 0 ? kValueNotANumberRefusal.arg(line).arg(refused.value)
                             : kLineNotANumberRefusal.arg(line);
}

std::optional<Integer> TruncatedInteger(double value) {
    const double v = std::trunc(value);
    // 2^63 is the first Double past the range; every Double below it converts exactly.
    constexpr double kIntegerLimit = 9223372036854775808.0;
    // The comparison is negated so that NaN fails it and is refused. -2^63 passes and 2^63 does
    // not.
    if (!(v < kIntegerLimit && v >= -kIntegerLimit))
        return std::nullopt;
    return static_cast<Integer>(v);
}

LineValues::LineValues(const QString& line, const QString& separator)
    : values_(line.split(separator, Qt::SkipEmptyParts)) {}

namespace {

// A field's number, a refusal of it naming its place on the line.
template <class Read> auto ValueAt(qsizetype k, Read read) {
    try {
        return read();
    } catch (NotCorrectFormat& refused) {
        // The same object is rethrown, so the caller's catch sees the place k.
        refused.value = k;
        throw;
    }
}

} // namespace

void LineValues::Set(qsizetype k, double& target) const {
    // k counts from 1: a line of 3 values sets targets for k up to 3 and leaves the target for k =
    // 4 as it was.
    if (k <= count())
        target = ValueAt(k, [&] { return FileDouble((*this)[k]); });
}

void LineValues::Set(qsizetype k, Integer& target) const {
    if (k <= count())
        target = ValueAt(k, [&] { return FileInteger((*this)[k]); });
}

void LineValues::SetBool(qsizetype k, bool& target) const {
    if (k <= count())
        target = BoolValue((*this)[k]);
}

const QString& LineCursor::Next() {
    if (pos_ >= lines_.size())
        throw NotCorrectFormat{};
    return lines_[pos_++];
}

void LineCursor::Skip(Integer n) {
    // A negative n, or more lines than remain, is refused before the cast.
    if (n < 0 || n > Remaining())
        throw NotCorrectFormat{};
    pos_ += static_cast<qsizetype>(n);
}

} // namespace ostrel
