#include "session/FieldEntries.h"

#include "model/NumberFormat.h"
#include "model/Platform.h"

#include <cmath>

namespace ostrel {

bool FiniteWithin(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

std::optional<double> EntryValue(const QString& text) {
    if (text.trimmed().isEmpty())
        return 0.0;
    return WholeNumber(text);
}

double EntryNumber(const QString& text) {
    return EntryValue(text).value_or(0.0);
}

bool Unedited(const QString& text, const QString& shownText) {
    return text == shownText;
}

bool Unedited(const QString& text, const std::optional<ShownValue>& shown) {
    return shown && Unedited(text, shown->text);
}

double FieldValue(const QString& text, const std::optional<ShownValue>& shown,
                  const std::function<double(double)>& fromEntry) {
    return Unedited(text, shown) ? shown->value : fromEntry(EntryNumber(text));
}

QString FieldName(const QString& caption) {
    QString name = caption.trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('=')))
        name = name.chopped(1).trimmed();
    return QLatin1Char('"') + name + QLatin1Char('"');
}

FieldEntry PlainEntry(const QString& caption, const QString& text) {
    return RangedEntry(caption, text, -kPlainReach, kPlainReach);
}

FieldEntry RangedEntry(const QString& caption, const QString& text, double low, double high) {
    return {FieldName(caption), text, low, high};
}

FieldEntry ZoneAngleEntry(const QString& caption, const QString& text) {
    FieldEntry entry = RangedEntry(caption, text, kLeastZoneAngle, 180.0);
    entry.orZero = true;
    return entry;
}

FieldEntry ExponentEntry(const QString& caption, const QString& text) {
    return RangedEntry(caption, text, 0.0, kPlainReach);
}

FieldEntry ModelLengthEntry(const QString& caption, const QString& text, double scale) {
    // A scale that is not a finite number above 0 leaves no length usable; the callers refuse such a
    // scale first with its own message.
    const double reach = std::isfinite(scale) && scale > 0.0 ? kCanvasReach * scale : 0.0;
    return {FieldName(caption), text, -reach, reach};
}

QString EntryRefusal(const FieldEntry& entry) {
    const QString refusal =
        entry.orZero ? QStringLiteral("%1 must be 0 or a number from %2 to %3. Nothing was changed.")
                     : QStringLiteral("%1 must be a number from %2 to %3. Nothing was changed.");
    return refusal.arg(entry.name, Str(entry.low), Str(entry.high));
}

QString NonZeroRefusal(const FieldEntry& entry) {
    return entry.name + QStringLiteral(" must be a number other than 0. Nothing was changed.");
}

QString FirstRefusal(const std::vector<FieldEntry>& entries) {
    for (const FieldEntry& entry : entries) {
        const std::optional<double> value = EntryValue(entry.text);
        if (!value || (!FiniteWithin(*value, entry.low, entry.high) && !(entry.orZero && *value == 0.0)))
            return EntryRefusal(entry);
        if (entry.notZero && *value == 0.0)
            return NonZeroRefusal(entry);
    }
    return QString();
}

bool AcceptEntries(const std::vector<FieldEntry>& entries) {
    const QString refusal = FirstRefusal(entries);
    if (refusal.isEmpty())
        return true;
    Platform().MsgBox(refusal);
    return false;
}

} // namespace ostrel
