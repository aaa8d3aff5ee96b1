#pragma once
// Numbers typed into the fields of the dialogs and the settings palette. Every field is read
// leniently (text that holds no number reads as 0), and a value is taken only when it is a finite
// number within the range its field allows: an entry such as 1e999 or 1e308 is refused with a
// message that names the field, before anything changes.

#include <QString>
#include <vector>

namespace ostrel {

// How far (canvas units) a typed length or coordinate may reach: far beyond any section, yet small
// enough that products and squares of coordinates stay finite with room to spare.
inline constexpr double kCanvasReach = 1e9;
// The largest magnitude of a plain typed number: an angle in degrees, a ratio, an exponent, a
// line weight, a count.
inline constexpr double kPlainReach = 1e9;

// The one test of a typed value: a finite number from low to high.
bool FiniteWithin(double value, double low, double high);

// One typed field: its name as the message gives it (the caption in quotes, and which row for a
// list), its text and the range it allows.
struct FieldEntry {
    QString name;
    QString text;
    double low = -kPlainReach;
    double high = kPlainReach;
    bool orZero = false; // 0 is taken besides the range
};

// The caption of a field as a message names it: in quotes, without a trailing ":" or "=".
QString FieldName(const QString& caption);
// A plain number.
FieldEntry PlainEntry(const QString& caption, const QString& text);
// A number the field allows only from low to high.
FieldEntry RangedEntry(const QString& caption, const QString& text, double low, double high);
// The full apical angle of a trishear zone in degrees: 0 (no zone) or from kLeastZoneAngle to 180.
// Beyond either end the zone turns inside out and the velocity field takes roots of negative
// numbers; in a zone narrower than the least angle the rounding of a point's place dwarfs the zone's
// width, and the velocity field's terms overflow.
inline constexpr double kLeastZoneAngle = 1e-6;
FieldEntry ZoneAngleEntry(const QString& caption, const QString& text);
// The exponent of the centre-concentrated velocity field: 0 or more; a negative exponent raises 0
// to a negative power at the fault.
FieldEntry ExponentEntry(const QString& caption, const QString& text);
// A length or coordinate typed in model units, converted with the model scale.
FieldEntry ModelLengthEntry(const QString& caption, const QString& text, double scale);

// The message that refuses an entry.
QString EntryRefusal(const FieldEntry& entry);
// The first entry that is not a finite number within its range, as its refusal; empty when every
// entry is usable.
QString FirstRefusal(const std::vector<FieldEntry>& entries);
// Shows the refusal of the first unusable entry; false then, true when every entry is usable.
bool AcceptEntries(const std::vector<FieldEntry>& entries);

} // namespace ostrel
