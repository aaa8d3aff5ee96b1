#include "io/TextFields.h"

#include "model/NumberFormat.h"

#include <cmath>

namespace ostrel {

QString DoubleField(double value) {
    if (value == 0.0 && std::signbit(value))
        return QStringLiteral("-0");
    return Str(value);
}

void TextLines::Line(std::initializer_list<QString> fields) {
    bool first = true;
    for (const QString& field : fields) {
        if (!first)
            text_ += QLatin1Char('\t');
        text_ += field;
        first = false;
    }
    text_ += QLatin1Char('\n');
}

void TextLines::Line(const QString& text) {
    text_ += text;
    text_ += QLatin1Char('\n');
}

} // namespace ostrel
