#pragma once
// Small pieces of PDF syntax shared by the document writer's objects: number text, the lenient
// number reader of the font description setters, and name objects.

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel {

using Integer = std::int64_t;

// Number text of every coordinate, width and font value: the 32-bit value with at most five
// decimals, "." as the decimal point whatever the locale, trailing zeros and a final point
// dropped, never an exponent (1 -> "1", 2/3 -> "0.66667", 12.000001 -> "12"). A value that rounds
// to zero prints "0" without a sign; a value exactly halfway between two five-decimal results
// rounds to the even one. A non-finite value, which the drawing code never lets through, prints
// "0" so that no file can hold "inf" or "nan".
std::string FormatPdfNumber(float value);

// The number at the start of the text (an optional sign, digits, fraction and exponent), or 0
// when the text does not start with one. Never depends on the locale.
double ReadPdfNumber(std::string_view text);

// The text of a name object after its slash: blanks are left out and every byte that may not
// stand in a name (delimiters, "#", controls, bytes outside printable ASCII) is written as "#"
// and two hexadecimal digits, so "Lucida Grande" gives "LucidaGrande" and "A(b)" gives "A#28b#29".
std::string PdfNameText(std::string_view name);

} // namespace ostrel
