/*
 * Checks how fonts are written. Standard Type 1 faces are picked by family and style. Described
 * fonts carry a descriptor and a widths array, which the setters fill from PDF-like text. The test
 * also covers the descriptor flags and the resource names F1, F2 and so on, handed out per family
 * and style. Body trims an object's text to what lies between "obj" and "endobj", so dictionaries
 * can be compared whole. Each document starts with catalog 1, tree 2, page 3 and stream 4, so the
 * first font makes resources 5 and is itself 6.
 */
#include "PdfTestSupport.h"

#include "pdf/PdfFonts.h"
#include "pdf/PdfPages.h"
#include "pdf/PdfResources.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using pdftest::FixedClockDocument;
using pdftest::ObjectsOf;
using pdftest::ObjectText;

std::string Body(pdfFile& pdf, size_t number) {
    const std::string text = ObjectText(pdf, number);
    const size_t start = text.find(" obj ") + 5;
    return text.substr(start, text.rfind(" endobj") - start);
}

TEST(PdfFonts, StandardFamiliesTakeTheirBaseFontByStyle) {
    struct Case {
        const char* family;
        bool bold, italic;
        const char* baseFont;
    };
    const Case cases[] = {
        {"helvetica", true, false, "Helvetica-Bold"},
        {"TIMES", false, false, "Times-Roman"},
        {"Times", false, true, "Times-Italic"},
        {"Times", true, true, "Times-BoldItalic"},
        {"Helvetica", false, true, "Helvetica-Oblique"},
        {"Helvetica", true, true, "Helvetica-BoldOblique"},
        {"Courier", false, false, "Courier"},
        {"courier", true, true, "Courier-BoldOblique"},
        {"Symbol", true, true, "Symbol"},
        {"Zapf Dingbats", false, true, "ZapfDingbats"},
    };
    for (const Case& c : cases) {
        auto pdf = FixedClockDocument(100, 100);
        pdf->textFont = c.family;
        pdf->bold = c.bold;
        pdf->italic = c.italic;
        // Even empty text registers the font in the page's resources, creating resources 5 and
        // font 6.
        pdf->drawString("", 0, 0);
        // Family is matched without regard to case. Symbol and ZapfDingbats have no styled faces,
        // so bold and italic leave their base font as is, and "Zapf Dingbats" with its blank
        // counts as a standard family.
        EXPECT_EQ(Body(*pdf, 6),
                  std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + c.baseFont + " >>")
            << c.family;
        // The style is kept as requested, even where the face has no variants.
        const pdfFontObject& font = *ObjectsOf<pdfFontObject>(*pdf).at(0);
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.italic, c.italic);
        // Slot 0 plus objects 1 to 6 make 7.
        EXPECT_EQ(pdf->bodyObjects().size(), 7u) << "a standard font has no descriptor or widths";
    }
}

TEST(PdfFonts, DescribedFontIsNumberedWithItsDescriptorAndWidths) {
    auto pdf = FixedClockDocument(100, 100);
    pdf->textFont = "Helvetica";
    pdf->drawString("", 0, 0); // resources 5, font 6
    pdf->nextPage();           // page 7, stream 8
    // Slot 0, objects 1 to 4, resources 5, font 6, page 7 and stream 8 make 9.
    EXPECT_EQ(pdf->bodyObjects().size(), 9u);
    pdf->textFont = "ZapfDingbats"; // not the standard family name, which has a blank
    // The new font 9 joins the existing resources 5 rather than a second dictionary for page 7.
    pdf->drawString("", 0, 0);
    // The descriptor 10 is numbered before the widths 11. With no setter called, a described font
    // has FirstChar and LastChar 0 and a single zero width.
    EXPECT_EQ(Body(*pdf, 9),
              "<< /Type /Font /Subtype /TrueType /BaseFont /ZapfDingbats /FirstChar 0 /LastChar 0 "
              "/Widths 11 0 R /FontDescriptor 10 0 R >>");
    // Flags 32 is the PDF nonsymbolic bit. MissingWidth defaults to 255 and every metric to 0.
    EXPECT_EQ(Body(*pdf, 10),
              "<< /Type /FontDescriptor /FontName /ZapfDingbats /Flags 32 /FontBBox [0 0 0 0] "
              "/MissingWidth 255 /StemV 0 /StemH 0 /CapHeight 0 /XHeight 0 /Ascent 0 /Descent 0 "
              "/Leading 0 /MaxWidth 0 /AvgWidth 0 /ItalicAngle 0 >>");
    EXPECT_EQ(Body(*pdf, 11), "[ 0 ]");
    EXPECT_EQ(Body(*pdf, 5), "<< /Font << /F1 6 0 R /F2 9 0 R >> >>");
}

TEST(PdfFonts, TextSettersCompleteADescribedFont) {
    auto pdf = FixedClockDocument(100, 100);
    pdf->textFont = "My Font";
    pdf->italic = true;
    // The setters act on the font of the current family and style, creating it with its descriptor
    // and widths without any drawString. Here the key is spelt /SubType.
    pdf->setFontData("  /SubType /Type1 /FirstChar 32 /LastChar 126.9 ");
    pdf->setFontWidths("[ 250 333 500 ]");
    pdf->setFontDescriptor("/Ascent 718 /Descent -207 /CapHeight 718 /ItalicAngle -12.5 /StemV 88 "
                           "/FontBBox [ -166 -225 1000 931 ] ");
    // All three reached the one font of this family and style: resources 5, font 6.
    EXPECT_EQ(pdf->bodyObjects().size(), 9u);
    // LastChar is held to FirstChar plus the count of widths less one: 32 + 3 - 1 = 34.
    EXPECT_EQ(Body(*pdf, 6), "<< /Type /Font /Subtype /Type1 /BaseFont /MyFont /FirstChar 32 /LastChar 34 "
                             "/Widths 8 0 R /FontDescriptor 7 0 R >>")
        << "LastChar stops at the last width given";
    // Flags stays 32 although italic is set, since the flags follow the descriptor's own style
    // bits and not the font's. FontBBox is written without inner blanks, and ItalicAngle keeps its
    // fraction.
    EXPECT_EQ(Body(*pdf, 7),
              "<< /Type /FontDescriptor /FontName /MyFont /Flags 32 /FontBBox [-166 -225 1000 931] "
              "/MissingWidth 255 /StemV 88 /StemH 0 /CapHeight 718 /XHeight 0 /Ascent 718 "
              "/Descent -207 /Leading 0 /MaxWidth 0 /AvgWidth 0 /ItalicAngle -12.5 >>");
    EXPECT_EQ(Body(*pdf, 8), "[ 250 333 500 ]");

    // Enough widths let LastChar stand; a missing subtype is TrueType.
    std::string many = "[";
    for (int i = 32; i <= 126; ++i)
        many += " 600";
    // 95 widths cover 32 to 126: 32 + 95 - 1 = 126, so LastChar 126 stands.
    pdf->setFontWidths(many + " ]");
    // This data names no /SubType, and the subtype comes back as TrueType.
    pdf->setFontData("/FirstChar 32 /LastChar 126 ");
    EXPECT_EQ(Body(*pdf, 6),
              "<< /Type /Font /Subtype /TrueType /BaseFont /MyFont /FirstChar 32 /LastChar 126 "
              "/Widths 8 0 R /FontDescriptor 7 0 R >>");

    // A descriptor text naming only the ascent resets the other eight values to 0.
    pdf->setFontDescriptor("/Ascent 700 ");
    EXPECT_NE(
        Body(*pdf, 7).find("/FontBBox [0 0 0 0] /MissingWidth 255 /StemV 0 /StemH 0 /CapHeight 0 /XHeight 0 "
                           "/Ascent 700 /Descent 0 /Leading 0 /MaxWidth 0 /AvgWidth 0 /ItalicAngle 0 >>"),
        std::string::npos);
}

TEST(PdfFonts, SettersOnAStandardFontChangeOnlyItsData) {
    auto pdf = FixedClockDocument(100, 100);
    // The overloads naming a family reach the standard Courier font. Its written dictionary stays
    // the bare Type1 form, and no descriptor or widths objects appear, so the count stays 7.
    pdf->setFontDescriptor("Courier", "/Ascent 1 /FontBBox [ 1 2 3 4 ] ");
    pdf->setFontWidths("Courier", "[ 1 2 ]");
    EXPECT_EQ(Body(*pdf, 6), "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    EXPECT_EQ(pdf->bodyObjects().size(), 7u);
}

TEST(PdfFonts, DescriptorFlagsFollowTheStyleBits) {
    auto pdf = FixedClockDocument(100, 100);
    pdf->textFont = "Mono";
    pdf->drawString("", 0, 0);
    // The descriptor of the described font "Mono" is object 7. Its bits can be changed directly
    // and show at the next writing.
    pdfFontDescriptorObject& descriptor = *ObjectsOf<pdfFontDescriptorObject>(*pdf).at(0);
    descriptor.isFixedPitch = true;
    descriptor.isSerif = true;
    // Fixed pitch 1 + serif 2 + nonsymbolic 32 = 35.
    EXPECT_NE(Body(*pdf, 7).find("/Flags 35 "), std::string::npos);
    descriptor.isSymbolic = true;
    descriptor.isItalic = true;
    descriptor.isForceBold = true;
    // Setting symbolic clears the nonsymbolic bit: 1 + 2 + 4 + 64 for italic + 262144 for force
    // bold = 262215.
    EXPECT_NE(Body(*pdf, 7).find("/Flags 262215 "), std::string::npos);
}

TEST(PdfFonts, ResourceNamesAreSharedByFamilyIgnoringCaseAndStyle) {
    auto pdf = FixedClockDocument(100, 100);
    pdfCatalogObject& catalog = *pdf->catalogDictionary;
    // The first request creates resources 5 and font 6 named F1. Repeats, in any case, return the
    // same name without a new object.
    EXPECT_EQ(catalog.getFontReferenceName("Helvetica", false, false), "F1");
    EXPECT_EQ(catalog.getFontReferenceName("Helvetica", false, false), "F1");
    EXPECT_EQ(catalog.getFontReferenceName("HELVETICA", false, false), "F1");
    // Style does count in the key: bold Helvetica is a second font, F2, object 7.
    EXPECT_EQ(catalog.getFontReferenceName("Helvetica", true, false), "F2");
    EXPECT_EQ(catalog.getFontReferenceName("helvetica", true, false), "F2");
    // Palatino is described, so F3 at 8 brings descriptor 9 and widths 10, which pushes F4 to 11.
    EXPECT_EQ(catalog.getFontReferenceName("Palatino", true, false), "F3");
    EXPECT_EQ(catalog.getFontReferenceName("palatino", true, false), "F3");
    // The described "Helvetica-Bold" is a font of its own, apart from bold Helvetica.
    EXPECT_EQ(catalog.getFontReferenceName("Helvetica-Bold", false, false), "F4");
    EXPECT_EQ(ObjectsOf<pdfFontObject>(*pdf).size(), 4u);
    // Names appear in the resource dictionary in the order they were handed out.
    EXPECT_EQ(Body(*pdf, 5), "<< /Font << /F1 6 0 R /F2 7 0 R /F3 8 0 R /F4 11 0 R >> >>");
}

} // namespace
} // namespace ostrel
