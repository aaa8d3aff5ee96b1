/*
 * Builds PDF font dictionaries, font descriptors and widths arrays as text. A family that matches
 * one of five standard families, ignoring ASCII case, becomes a Type1 font whose base name depends
 * on bold and italic, and it gets no descriptor or widths object. Any other family gets a
 * descriptor and a widths object made through the file. Their fields are filled by parsing the
 * text given to setDescriptor, setWidths and setData. Parsing looks for each key as a literal
 * substring, and a value runs to the next single blank, so the input must use single blanks as
 * separators.
 */
#include "pdf/PdfFonts.h"

#include "pdf/PdfFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace ostrel {

namespace {

// Lowers only the bytes A to Z by adding 32. All other bytes, including non-ASCII ones, pass
// through unchanged, so the result does not depend on the C locale.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

struct StandardFamily {
    std::string_view family;               // lower case
    // The slot index is bold + 2 * italic: 0 regular, 1 bold, 2 italic, 3 bold italic.
    std::array<std::string_view, 4> names; // regular, bold, italic, bold italic
};

// Symbol and ZapfDingbats repeat one name in all four slots because those fonts have no styled
// variants. Any style therefore maps to the same font.
constexpr std::array<StandardFamily, 5> kStandardFamilies{{
    {"times", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"helvetica", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {"courier", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {"symbol", {"Symbol", "Symbol", "Symbol", "Symbol"}},
    {"zapf dingbats", {"ZapfDingbats", "ZapfDingbats", "ZapfDingbats", "ZapfDingbats"}},
}};

// Only the requested family is lowered; the table key must then match exactly. "HELVETICA"
// matches, but "Times New Roman" does not match "times" and becomes a described font.
const StandardFamily* FindStandardFamily(const std::string& family) {
    const std::string lower = Lower(family);
    for (const StandardFamily& standard : kStandardFamilies)
        if (standard.family == lower)
            return &standard;
    return nullptr;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kWhite = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kWhite);
    // Empty or all-whitespace text yields an empty view.
    if (first == std::string_view::npos)
        return {};
    // The length is last - first + 1. For "  ab " that is first 2, last 3, length 2, giving "ab".
    return text.substr(first, text.find_last_not_of(kWhite) - first + 1);
}

// The text after the first occurrence of key up to the end mark (or to the end of the text);
// nothing when the key is missing.
std::string_view After(std::string_view text, std::string_view key, std::string_view end) {
    const size_t start = text.find(key);
    if (start == std::string_view::npos)
        return {};
    std::string_view rest = text.substr(start + key.size());
    return rest.substr(0, rest.find(end));
}

// Fields of the text split at every single blank.
std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t blank = text.find(' ', start);
        // Passing npos as the length takes the rest of the text. Repeated blanks give empty
        // fields: "a  b" gives "a", "", "b". Empty text gives one empty field, never an empty
        // vector.
        fields.push_back(text.substr(start, blank == std::string_view::npos ? blank : blank - start));
        if (blank == std::string_view::npos)
            return fields;
        start = blank + 1;
    }
}

// The number text runs from just after the key to the next blank.
float NumberAfter(std::string_view text, std::string_view key) {
    return static_cast<float>(ReadPdfNumber(After(text, key, " ")));
}

Integer WholeNumberAfter(std::string_view text, std::string_view key) {
    // trunc drops the fraction toward zero, so 32.9 becomes 32 and -1.5 becomes -1.
    const double value = std::trunc(ReadPdfNumber(After(text, key, " ")));
    constexpr double kLimit = 9.0e18;
    if (std::isnan(value))
        return 0;
    // Clamping bounds infinities and huge values before the conversion to Integer. For example,
    // 1e30 becomes 9e18.
    return static_cast<Integer>(std::clamp(value, -kLimit, kLimit));
}

} // namespace

std::string pdfFontObject::BaseFontName(const std::string& family, bool bold, bool italic) {
    if (const StandardFamily* standard = FindStandardFamily(family))
        return std::string(standard->names[static_cast<size_t>((bold ? 1 : 0) + (italic ? 2 : 0))]);
    return family;
}

bool pdfFontObject::IsStandardFamily(const std::string& family) {
    return FindStandardFamily(family) != nullptr;
}

// A standard font returns early with fontDescriptor and fontWidths left null. The setters test for
// null, and getData stops before using them.
pdfFontObject::pdfFontObject(pdfFile& file, const std::string& family, bool boldStyle, bool italicStyle,
                             const std::string& resourceName)
    : baseFont(family), bold(boldStyle), italic(italicStyle) {
    type = "Font";
    name = resourceName;
    if (IsStandardFamily(family)) {
        isInStandard14 = true;
        subType = "Type1";
        baseFont = BaseFontName(family, bold, italic);
        return;
    }
    // The order of these two calls fixes which of the two objects the file creates first.
    fontDescriptor = file.newObject<pdfFontDescriptorObject>();
    fontWidths = file.newObject<pdfFontWidthsObject>();
    // LastChar starts at 255, but getData cuts it to the widths actually present. The widths array
    // starts as one zero, so an untouched font writes LastChar 0.
    firstChar = 0;
    lastChar = 255;
    // Installed fonts are not read on this platform, so the font starts without metrics; the
    // descriptor still carries the font's name, which readers need to find a substitute.
    fontDescriptor->fontName = baseFont;
}

// Every one of the eight metrics is overwritten on each call, not only those present in the text.
// xHeight and avgWidth are not read here.
void pdfFontObject::setDescriptor(const std::string& text) {
    if (!fontDescriptor)
        return;
    const std::string_view t = Trimmed(text);
    pdfFontDescriptorObject& d = *fontDescriptor;
    d.ascent = NumberAfter(t, "/Ascent ");
    d.descent = NumberAfter(t, "/Descent ");
    d.leading = NumberAfter(t, "/Leading ");
    d.maxWidth = NumberAfter(t, "/MaxWidth ");
    d.stemH = NumberAfter(t, "/StemH ");
    d.stemV = NumberAfter(t, "/StemV ");
    d.capHeight = NumberAfter(t, "/CapHeight ");
    d.italicAngle = NumberAfter(t, "/ItalicAngle ");
    // The box is found only with the exact spacing "[ " and " ]". For "/FontBBox [ -166 -225 1000
    // 931 ]" the fields are -166, -225, 1000 and 931. The box becomes set after any call.
    const std::vector<std::string_view> box = Fields(After(t, "/FontBBox [ ", " ]"));
    const auto field = [&box](size_t i) {
        // Any of the four fields beyond what the text supplies falls back to 0.
        return i < box.size() ? static_cast<float>(ReadPdfNumber(box[i])) : 0.0f;
    };
    d.fontBBox = pdfRectangle{field(0), field(1), field(2), field(3)};
}

// Replaces the whole list on every call. Because Fields never returns an empty vector, the list
// always keeps at least one entry.
void pdfFontObject::setWidths(const std::string& text) {
    if (!fontWidths)
        return;
    std::string_view t = Trimmed(text);
    // Without "[ " the whole trimmed text is parsed.
    const size_t open = t.find("[ ");
    if (open != std::string_view::npos)
        t = t.substr(open + 2);
    // Without " ]" everything after the opening bracket is kept.
    t = t.substr(0, t.find(" ]"));
    std::vector<float>& widths = fontWidths->widths;
    widths.clear();
    for (const std::string_view field : Fields(t))
        widths.push_back(static_cast<float>(ReadPdfNumber(field)));
}

void pdfFontObject::setData(const std::string& text) {
    const std::string_view t = Trimmed(text);
    // The key uses the capital T in "/SubType". A missing key leaves subType empty, and getData
    // then writes TrueType.
    subType = std::string(After(t, "/SubType /", " "));
    firstChar = WholeNumberAfter(t, "/FirstChar ");
    lastChar = WholeNumberAfter(t, "/LastChar ");
}

std::string pdfFontObject::getData() const {
    std::string subtypeName = PdfNameText(subType);
    // A font dictionary must name its kind; a described font that was not told one is TrueType.
    if (subtypeName.empty())
        subtypeName = "TrueType";
    std::string text =
        "<< /Type /" + type + " /Subtype /" + subtypeName + " /BaseFont /" + PdfNameText(baseFont);
    // Standard fonts end here, which is why their null descriptor and widths pointers are never
    // dereferenced.
    if (isInStandard14)
        return text + " >>";
    // The widths array covers FirstChar to LastChar, so LastChar may not run past the widths.
    const Integer covered = firstChar + static_cast<Integer>(fontWidths->widths.size()) - 1;
    // With FirstChar 32 and 95 widths, coverage ends at 32 + 95 - 1 = 126. A LastChar of 255 is
    // therefore written as 126.
    text += " /FirstChar " + std::to_string(firstChar) + " /LastChar " +
            std::to_string(std::min(lastChar, covered)) + " /Widths " + fontWidths->indirectReference() +
            " /FontDescriptor " + fontDescriptor->indirectReference() + " >>";
    return text;
}

pdfFontDescriptorObject::pdfFontDescriptorObject(pdfFile&) {
    type = "FontDescriptor";
}

// Each value is a distinct power of two, so adding works the same as OR-ing bits. Exactly one of
// symbolic (4) and nonsymbolic (32) is always set. A serif italic nonsymbolic font gives 2 + 32 +
// 64 = 98.
Integer pdfFontDescriptorObject::constructFlags() const {
    Integer flags = 0;
    if (isFixedPitch)
        flags += 1;
    if (isSerif)
        flags += 2;
    flags += isSymbolic ? 4 : 32;
    if (isScript)
        flags += 8;
    if (isItalic)
        flags += 64;
    if (isAllCap)
        flags += 65536;
    if (isSmallCap)
        flags += 131072;
    if (isForceBold)
        flags += 262144;
    return flags;
}

std::string pdfFontDescriptorObject::getData() const {
    // An unset box falls back to a value-initialised pdfRectangle.
    const pdfRectangle box = fontBBox.value_or(pdfRectangle{});
    // MissingWidth is fixed at 255. xHeight and avgWidth are written from their fields even though
    // nothing in this file sets them.
    return "<< /Type /" + type + " /FontName /" + PdfNameText(fontName) + " /Flags " +
           std::to_string(constructFlags()) + " /FontBBox " + box.dataStream() +
           " /MissingWidth 255 /StemV " + fs(stemV) + " /StemH " + fs(stemH) + " /CapHeight " +
           fs(capHeight) + " /XHeight " + fs(xHeight) + " /Ascent " + fs(ascent) + " /Descent " +
           fs(descent) + " /Leading " + fs(leading) + " /MaxWidth " + fs(maxWidth) + " /AvgWidth " +
           fs(avgWidth) + " /ItalicAngle " + fs(italicAngle) + " >>";
}

pdfFontWidthsObject::pdfFontWidthsObject(pdfFile&) {}

// Produces "[ 250 333 ]": a blank follows every width, so an empty vector gives "[ ]".
std::string pdfFontWidthsObject::getData() const {
    std::string text = "[ ";
    for (const float width : widths)
        text += fs(width) + ' ';
    return text + ']';
}

} // namespace ostrel
