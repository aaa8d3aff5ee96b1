#pragma once
// Writing the program's text files: one TAB between fields and a line end after every line.
// Doubles in the default number text, Integers in plain decimal, Booleans as "True" or "False".

#include "model/Arrays.h"

#include <QString>

namespace ostrel {

// The default number text, except that a negative zero keeps its sign ("-0"): a flat segment's
// angle and slope are -0.0, and the side a point lies on depends on that sign.
QString DoubleField(double value);
inline QString IntegerField(Integer value) {
    return QString::number(value);
}
inline QString BoolField(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A text built line by line.
class TextLines {
public:
    // One line of fields separated by TABs.
    void Line(std::initializer_list<QString> fields);
    void Line(const QString& text);
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace ostrel
