#pragma once
// Numbers typed into the fields of the dialogs and the settings palette. A field's whole text must be
// one number, white space around it allowed (see WholeNumber), and an empty field reads as 0; the
// number is taken only when it is finite and within the range its field allows. Anything else ("1,5"
// from a decimal-comma keyboard, "2x", "abc", 1e999, 1e308) is refused with a message that names the
// field, before anything changes: no text is ever read as some other number.

#include "model/ModelState.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace ostrel {

// The one test of a typed value: a finite number from low to high.
bool FiniteWithin(double value, double low, double high);

// One typed field: its name as the message gives it (the caption in quotes, and which row for a
// list), its text and the range it allows.
struct FieldEntry {
    QString name;
    QString text;
    double low = -kPlainReach;
    double high = kPlainReach;
    bool orZero = false;  // 0 is taken besides the range
    bool notZero = false; // 0 is refused although the range holds it
};

// The number an entry's text stands for: 0 for an empty or blank text, else the whole text read as
// one number (see WholeNumber); nothing when the text is not a number.
std::optional<double> EntryValue(const QString& text);
// The number of an entry that was accepted (0 for any other text).
double EntryNumber(const QString& text);

// What a dialog showed in a number field: the text, and the model's own value behind it in the
// model's units, of which the text is a conversion rounded to the field's places.
struct ShownValue {
    QString text;
    double value = 0.0;
    bool operator==(const ShownValue&) const = default;
};
// Whether a field still holds the text its dialog showed in it. Such a field stands for the exact
// value behind what the dialog showed, not for its shown digits read back, so that Okay without
// edits keeps every value bit for bit.
bool Unedited(const QString& text, const QString& shownText);
// The same for a field that showed a value of the model; never for one that showed none.
bool Unedited(const QString& text, const std::optional<ShownValue>& shown);
// The value a field gives the model. A field left as the dialog showed it gives the model's own
// value back, bit for bit: its text is rounded, and reading that back would round the model away
// though the user changed nothing. A field typed over gives its number, taken to the model's units
// by fromEntry.
double FieldValue(const QString& text, const std::optional<ShownValue>& shown,
                  const std::function<double(double)>& fromEntry);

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

// The message that refuses an entry: not a number, or not within its range.
QString EntryRefusal(const FieldEntry& entry);
// The message that refuses 0 in a field that needs another number.
QString NonZeroRefusal(const FieldEntry& entry);
// The first entry that is not a finite number within its range, or is a 0 it may not be, as its
// refusal; empty when every entry is usable.
QString FirstRefusal(const std::vector<FieldEntry>& entries);
// Shows the refusal of the first unusable entry; false then, true when every entry is usable.
bool AcceptEntries(const std::vector<FieldEntry>& entries);

} // namespace ostrel
