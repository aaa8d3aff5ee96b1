#pragma once
// Font objects. A standard family becomes one of the 14 standard Type 1 fonts that every PDF
// reader has; any other family becomes a described font with a descriptor and a widths array,
// filled from fragments of PDF syntax by the three text setters.

#include "pdf/PdfBodyObject.h"

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class pdfFontDescriptorObject;
class pdfFontWidthsObject;

class pdfFontObject : public pdfBodyObject {
public:
    // Made by the resource dictionary only; a described font creates its descriptor and then its
    // widths, numbered right after it.
    pdfFontObject(pdfFile& file, const std::string& family, bool bold, bool italic,
                  const std::string& resourceName);

    // "Helvetica" bold -> "Helvetica-Bold", "TIMES" -> "Times-Roman", "Symbol" and
    // "Zapf Dingbats" in every style -> "Symbol", "ZapfDingbats"; any other family unchanged.
    static std::string BaseFontName(const std::string& family, bool bold, bool italic);
    static bool IsStandardFamily(const std::string& family);

    std::string name;     // resource name such as F1
    std::string baseFont; // as requested for a described font, blanks included
    std::string subType;  // "Type1" for a standard font
    bool isInStandard14 = false;
    Integer firstChar = 0;
    Integer lastChar = 0;
    pdfFontDescriptorObject* fontDescriptor = nullptr;
    bool bold = false;
    bool italic = false;
    pdfFontWidthsObject* fontWidths = nullptr;

    // "/Ascent 718 /Descent -207 ... /FontBBox [ -166 -225 1000 931 ] ": the eight metrics and
    // the font box, each set to 0 when its key is missing. Ignored by a standard font.
    void setDescriptor(const std::string& text);
    // "[ 250 333 500 ]": the widths from the first character code on. Ignored by a standard font.
    void setWidths(const std::string& text);
    // "/SubType /TrueType /FirstChar 32 /LastChar 126 ".
    void setData(const std::string& text);

protected:
    std::string getData() const override;
};

class pdfFontDescriptorObject : public pdfBodyObject {
public:
    explicit pdfFontDescriptorObject(pdfFile& file);

    float ascent = 0;
    float avgWidth = 0;
    std::optional<pdfRectangle> fontBBox; // written as four zeros until set
    float capHeight = 0;
    float italicAngle = 0;
    float leading = 0;
    float maxWidth = 0;
    float stemH = 0;
    float stemV = 0;
    float xHeight = 0;
    std::string fontName;
    float descent = 0;
    bool isFixedPitch = false;
    bool isSerif = false;
    bool isSymbolic = false;
    bool isScript = false;
    bool isItalic = false;
    bool isAllCap = false;
    bool isSmallCap = false;
    bool isForceBold = false;

protected:
    std::string getData() const override;

private:
    Integer constructFlags() const;
    static std::string fs(float value) { return FormatPdfNumber(value); }
};

class pdfFontWidthsObject : public pdfBodyObject {
public:
    explicit pdfFontWidthsObject(pdfFile& file);

    std::vector<float> widths{0.0f};

protected:
    std::string getData() const override;

private:
    static std::string fs(float value) { return FormatPdfNumber(value); }
};

} // namespace ostrel
