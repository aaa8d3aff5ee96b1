#pragma once
// Reading the program's text files: cutting a file into lines, finding a line's separator and taking
// its values. Values are the non-empty fields of a line, so runs of blanks, or TABs at either end,
// shift nothing.

#include "model/Arrays.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

// The separator of a line: TAB when the line holds one anywhere, otherwise a blank.
QString FindSeperator(const QString& line);

// Calls visit(start, length) for each line of a whole text, in order, and stops, returning false, at
// the first call that returns false. CR, LF and CR LF all end a line; a line end after the last line
// adds no empty line.
template <typename Visit> bool ForEachLine(const QString& text, Visit visit) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        if (!visit(start, i - start))
            return false;
        if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return start == n || visit(start, n - start);
}

// The lines of a whole text, as ForEachLine cuts it.
QStringList SplitLines(const QString& text);

// A Boolean field: "F" and "False" in any letter case read as False, anything else as True.
bool BoolValue(const QString& field);

// A number field of a file. The model needs finite numbers: a field that reads as infinite (such as
// 1e999), or that spells a value that is not finite ("INF", "-inf", "NAN"), makes the file unusable
// and throws NotCorrectFormat; any other field reads by the lenient rule (0 when not a number).
double FileDouble(const QString& field);
// The same truncated toward zero for an Integer target; a value no Integer holds throws.
Integer FileInteger(const QString& field);
// A number truncated toward zero for an Integer target, as FileInteger takes it; nothing for a value
// no Integer holds.
std::optional<Integer> TruncatedInteger(double value);

// The values of one line cut at a separator. Each setter assigns its target only when the line has
// a k-th value (k from 1), so a value the line lacks keeps what the target held.
class LineValues {
public:
    LineValues(const QString& line, const QString& separator);

    qsizetype count() const { return values_.size(); }
    const QString& operator[](qsizetype k) const { return values_[k - 1]; }

    // A value that is not finite, or outside an Integer's range, throws NotCorrectFormat.
    void Set(qsizetype k, double& target) const;
    void Set(qsizetype k, Integer& target) const; // truncated toward zero
    void SetBool(qsizetype k, bool& target) const;

private:
    QStringList values_;
};

// Thrown by a reader for a file it refuses: one that ends early or whose counts do not fit the model.
// For a file refused for its size, reason says which bound it passes, in the user's words. A number
// field that is not finite, or too large for its Integer, marks notANumber, with the place of its
// value on its line (from 1; 0 for a line read whole); the reader that knows the line names it
// (NotANumberReason).
struct NotCorrectFormat {
    QString reason;
    bool notANumber = false;
    qsizetype value = 0;
};

// Why a file is refused for a number field that is not a number, or too large a one: %1 the line as
// an editor counts it (the header's line 1), %2 the value on it.
inline const QString kValueNotANumberRefusal =
    QStringLiteral("value %2 of its line %1 is not a number, or too large a one");
inline const QString kLineNotANumberRefusal =
    QStringLiteral("its line %1 is not a number, or too large a one");
// The refusal above for a field of the line numbered line.
QString NotANumberReason(const NotCorrectFormat& refused, qsizetype line);

// The lines of a file taken in order. A reader asks for each line it expects; a file that ends
// before one is not whole, and the reader refuses it.
class LineCursor {
public:
    LineCursor(const QStringList& lines, qsizetype first) : lines_(lines), pos_(first) {}

    // The next line; throws NotCorrectFormat past the last line.
    const QString& Next();
    // The number of the line Next gave last, as an editor counts it when the lines are a whole file's
    // (the first line's 1).
    qsizetype LineNumber() const { return pos_; }
    // The next line, or nullptr past the last one, for an optional block.
    const QString* Peek() const { return pos_ < lines_.size() ? &lines_[pos_] : nullptr; }
    qsizetype Remaining() const { return lines_.size() - pos_; }
    // Passes over n lines; throws NotCorrectFormat when fewer are left.
    void Skip(Integer n);

private:
    const QStringList& lines_;
    qsizetype pos_;
};

} // namespace ostrel
