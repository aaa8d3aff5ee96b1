#pragma once
// The program's one number formatter and one number parser.

#include <QString>
#include <optional>
#include <string>

namespace ostrel {

// Formats a value with a picture mask such as "-##.0", "###", "-####0.0" or "##.0#":
// '#' is a digit place shown only when significant, '0' a digit place always shown, '.' the
// decimal point. The value is rounded half away from zero to the mask's last digit place; an
// integer part longer than the mask's places is shown in full. A negative value always shows its
// minus sign; a value that rounds to zero prints without one; a non-finite value prints "--".
QString FormatMask(double value, const QString& mask);

// Decimal places of a number shown in a field or a table: model units to 1e-6, angles to 1e-6
// degrees, ratios alike.
inline constexpr int kShownDecimals = 6;

// A number as a field or a table shows it to the user: rounded to `decimals` places (half away from
// zero), without trailing zeros or an exponent, so that the noise of binary arithmetic never shows
// ("200" for 199.99999999994333, "1.9" for 1.9000000000000001, "0.5" with its leading zero, "0" for
// the 5.55112e-17 that moving a model by 0.1, 0.2 and -0.3 leaves, "-0.000021" for -2.14988e-05).
// Negative decimals round to tens, hundreds, ... ("300000000000" for 299999999932.32 to -3 places).
// A value that rounds to zero shows "0"; a value that is not finite shows as Str writes it.
QString ShownNumber(double value, int decimals = kShownDecimals);

// The decimal places of a length or coordinate in model units at a model scale (model units a canvas
// unit): its last place is the power of ten at or below a millionth of a canvas unit, as
// kShownDecimals places are at scale 1. So a field keeps the canvas to a millionth of a unit at every
// scale (15 places at 2e-9 units a pixel, -3 at 1e9), and round-off hides as it does at scale 1. A
// scale that is not a finite number above 0 converts nothing: kShownDecimals.
int LengthDecimals(double scale);
// A length or coordinate in model units as a field shows it: ShownNumber to LengthDecimals(scale).
QString ShownLength(double value, double scale);
// A length or coordinate in model units through a picture mask laid out for scale 1 ("####.0",
// "-####"): below scale 1 the mask takes the places LengthDecimals adds for the scale, so that its
// last place stays the same share of a canvas unit ("####.0" shows a tenth of a pixel at every
// scale, to 0.0000000002 units at 2e-9 units a pixel). At scale 1 and above, and at a scale that
// converts nothing, it is the mask as written.
QString ShownLengthMasked(double value, double scale, const QString& mask);

// A number that is small by nature, such as the model units of a scale or a slip increment typed as
// such: as ShownNumber, except that a magnitude below kSmallShown, which the places would cut to a
// digit or two or to 0, is shown with kShownDecimals significant digits in exponent form ("2e-09",
// "-1.5e-07"), so that it reads back as itself. The caller chooses it where such values are meant;
// everywhere else a tiny magnitude is round-off and ShownNumber hides it.
inline constexpr double kSmallShown = 1e-4;
QString ShownSmallNumber(double value);

// The default number-to-text form: plain decimal notation, no exponent, no trailing zeros, the
// shortest digits that read back as the same Double. Integral values print without a point.
QString Str(double value);
std::string StrStd(double value);
// The longest text Str writes, with the TAB or the line's end after it in a file: a Double in plain
// decimal with all its digits. The smallest normal one, -2.2250738585072014e-308, takes 327
// characters, its 307 zeros after the point included; no other takes more.
inline constexpr qint64 kLongestNumberBytes = 328;

// Lenient parse, for the files the program reads: the number at the start of the text (after leading
// blanks and tabs) is taken; text that does not begin with a number, the empty text included, reads
// as 0. Accepts an optional sign, digits, an optional fraction and an optional exponent. A number
// beyond the range of a Double reads as infinite when it is too large and as 0 when it is too small,
// however it is written ("1e-400" and "0." with 400 zeros and a 1 alike). Never depends on the locale.
double Val(const QString& text);
double Val(std::string_view text);
// Strict parse, for what the user types or pastes: the whole text, white space of any kind around it
// allowed (a pasted line break, a tab, a no-break space), must be one number in the form Val reads
// ("1.5", "-2e-09", " +3 "); nothing for any other text ("1,5", "2x", "abc", "-", "1e", "1 000", the
// empty text). A minus sign, before the number or its exponent, may also be the typographic minus
// U+2212 that printed text uses ("−3", "1e−7"). The number is the one Val reads from the text with the
// white space around it removed and each typographic minus written "-" (1e999 reads as infinite).
std::optional<double> WholeNumber(const QString& text);
// The lenient parse truncated toward zero for an Integer target (0 for a value out of range or not
// finite).
long long ValInt(const QString& text);

} // namespace ostrel
