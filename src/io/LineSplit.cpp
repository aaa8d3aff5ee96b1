#include "io/LineSplit.h"

#include "model/NumberFormat.h"

namespace ostrel {

QString FindSeperator(const QString& line) {
    return line.contains(QLatin1Char('\t')) ? QStringLiteral("\t") : QStringLiteral(" ");
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

bool BoolValue(const QString& field) {
    return field.compare(QLatin1String("F"), Qt::CaseInsensitive) != 0 &&
           field.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

LineValues::LineValues(const QString& line, const QString& separator)
    : values_(line.split(separator, Qt::SkipEmptyParts)) {}

void LineValues::Set(qsizetype k, double& target) const {
    if (k <= count())
        target = Val((*this)[k]);
}

void LineValues::Set(qsizetype k, Integer& target) const {
    if (k <= count())
        target = ValInt((*this)[k]);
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

} // namespace ostrel
