/*
 * Measures text for the PDF writer from fixed per-face tables compiled into the program, without
 * reading any font files. The constructor picks one of the static face tables from the family and
 * style once. After that, width, ascent and lineHeight scale that table's thousandths by the font
 * size. The tables are constexpr and never change, so a measure only points at one and owns
 * nothing.
 */
#include "pdf/PdfTextMeasure.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ostrel {

// Advance widths of the printable ASCII characters 32 to 126, in thousandths of the font size,
// with the vertical metrics of the face.
struct pdfFaceMetrics {
    // Ninety-five entries, one for each byte from 32 to 126, indexed by the byte minus 32.
    std::array<std::uint16_t, 95> widths;
    int ascender;   // above the baseline
    int boxHeight;  // bottom to top of the font's bounding box
    int digitWidth; // stand-in for characters beyond ASCII
};

namespace {

constexpr int kHelveticaAscender = 718, kHelveticaBox = 1156;
constexpr int kTimesAscender = 683, kTimesBox = 1116;
constexpr int kCourierAscender = 629, kCourierBox = 1055;

constexpr pdfFaceMetrics kHelvetica{
    {278, 278, 355, 556, 556, 889, 667, 222, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
     556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
     611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
     667, 611, 278, 278, 278, 469, 556, 222, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
     222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584},
    kHelveticaAscender,
    kHelveticaBox,
    556};

constexpr pdfFaceMetrics kHelveticaBold{
    {278, 333, 474, 556, 556, 889, 722, 278, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
     556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
     611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
     667, 611, 333, 278, 333, 584, 556, 278, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
     278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584},
    kHelveticaAscender,
    kHelveticaBox,
    556};

constexpr pdfFaceMetrics kTimesRoman{
    {250, 333, 408, 500, 500, 833, 778, 333, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500,
     500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611,
     556, 722, 722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722,
     722, 611, 333, 278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500,
     278, 778, 500, 500, 500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541},
    kTimesAscender,
    kTimesBox,
    500};

constexpr pdfFaceMetrics kTimesBold{
    {250, 333, 555, 500, 500, 1000, 833, 333, 333, 333, 500, 570, 250, 333, 250, 278, 500, 500,  500,
     500, 500, 500, 500, 500, 500,  500, 333, 333, 570, 570, 570, 500, 930, 722, 667, 722, 722,  667,
     611, 778, 778, 389, 500, 778,  667, 944, 722, 778, 611, 778, 722, 556, 667, 722, 722, 1000, 722,
     722, 667, 333, 278, 333, 581,  500, 333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333,  556,
     278, 833, 556, 500, 556, 556,  444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394,  520},
    kTimesAscender,
    kTimesBox,
    500};

constexpr pdfFaceMetrics kTimesItalic{
    {250, 333, 420, 500, 500, 833, 778, 333, 333, 333, 500, 675, 250, 333, 250, 278, 500, 500, 500,
     500, 500, 500, 500, 500, 500, 500, 333, 333, 675, 675, 675, 500, 920, 611, 611, 667, 722, 611,
     611, 722, 722, 333, 444, 667, 556, 833, 667, 722, 611, 722, 611, 500, 556, 722, 611, 833, 611,
     556, 556, 389, 278, 389, 422, 500, 333, 500, 500, 444, 500, 444, 278, 500, 500, 278, 278, 444,
     278, 722, 500, 500, 500, 500, 389, 389, 278, 500, 444, 667, 444, 444, 389, 400, 275, 400, 541},
    kTimesAscender,
    kTimesBox,
    500};

constexpr pdfFaceMetrics kTimesBoldItalic{
    {250, 389, 555, 500, 500, 833, 778, 333, 333, 333, 500, 570, 250, 333, 250, 278, 500, 500, 500,
     500, 500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500, 832, 667, 667, 667, 722, 667,
     667, 722, 778, 389, 500, 667, 611, 889, 722, 722, 611, 722, 667, 556, 611, 722, 667, 889, 667,
     611, 611, 333, 278, 333, 570, 500, 333, 500, 500, 444, 500, 444, 333, 500, 556, 278, 278, 500,
     278, 778, 556, 500, 500, 500, 389, 389, 278, 556, 444, 667, 500, 444, 389, 348, 220, 348, 570},
    kTimesAscender,
    kTimesBox,
    500};

constexpr pdfFaceMetrics MonospacedFace(int width, int ascender, int box) {
    pdfFaceMetrics face{{}, ascender, box, width};
    for (auto& w : face.widths)
        w = static_cast<std::uint16_t>(width);
    return face;
}

constexpr pdfFaceMetrics kCourier = MonospacedFace(600, kCourierAscender, kCourierBox);

// Only the first argument is folded, and only A to Z; the second must already be lowercase, as the
// literals passed by ChooseFace are.
bool SameIgnoringCase(std::string_view a, std::string_view lowerB) {
    return a.size() == lowerB.size() && std::equal(a.begin(), a.end(), lowerB.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? static_cast<char>(x + 32) : x) == y;
           });
}

// Times has four styled tables and Courier one table for all styles; any other family, an empty
// one included, falls to the Helvetica tables.
const pdfFaceMetrics* ChooseFace(std::string_view family, bool bold, bool italic) {
    if (SameIgnoringCase(family, "times")) {
        if (bold)
            return italic ? &kTimesBoldItalic : &kTimesBold;
        return italic ? &kTimesItalic : &kTimesRoman;
    }
    if (SameIgnoringCase(family, "courier"))
        return &kCourier;
    // The oblique Helvetica faces have the widths of the upright ones.
    return bold ? &kHelveticaBold : &kHelvetica;
}

} // namespace

// The face pointer refers to static storage, so a measure stays valid for the whole run and may be
// copied freely.
pdfTextMeasure::pdfTextMeasure(std::string_view family, float fontSize, bool bold, bool italic)
    : face(ChooseFace(family, bold, italic)), size(fontSize) {}

float pdfTextMeasure::width(std::string_view text) const {
    // The sum is kept in whole thousandths until the end, so rounding happens once, in the final
    // scaling.
    long long units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Controls below 32, byte 127 and UTF-8 continuation bytes 0x80 to 0xBF match neither
        // branch and add nothing. For example, "é" is C3 A9: C3 adds digitWidth and A9 adds
        // nothing, so in Helvetica at 10 points it measures 556 × 10 / 1000 = 5.56.
        if (byte >= 32 && byte <= 126)
            units += face->widths[byte - 32];
        else if (byte >= 0xC0) // the lead byte of a character beyond ASCII; the bytes after it add nothing
            units += face->digitWidth;
    }
    // Thousandths times size over 1000 gives points: 1000 units at 12 points come to 12.
    return static_cast<float>(static_cast<double>(units) * size / 1000.0);
}

float pdfTextMeasure::ascent() const {
    // Helvetica at 12 points gives 718 × 12 / 1000 = 8.616 points above the baseline.
    return static_cast<float>(face->ascender * static_cast<double>(size) / 1000.0);
}

float pdfTextMeasure::lineHeight() const {
    // Helvetica at 10 points gives 1156 × 10 / 1000 = 11.56 points between baselines.
    return static_cast<float>(face->boxHeight * static_cast<double>(size) / 1000.0);
}

} // namespace ostrel
