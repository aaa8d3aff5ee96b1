#pragma once
// Text measurement for the PDF writer, from the published metrics of the standard PDF fonts, so
// that measuring needs neither a window system nor installed fonts.

#include <string>
#include <string_view>

namespace ostrel {

struct pdfFaceMetrics;

// A measuring context for one family, size and style. "Times", "Helvetica" and "Courier" (any
// letter case) measure with their own metrics; every other family is measured as Helvetica, the
// face a reader puts in place of a font it does not have.
class pdfTextMeasure {
public:
    pdfTextMeasure(std::string_view family, float size, bool bold, bool italic);

    // Width of the UTF-8 text in points. Characters beyond ASCII count as wide as a digit;
    // control characters count as nothing.
    float width(std::string_view text) const;
    // Height of the font above the baseline, in points.
    float ascent() const;
    // Distance from one baseline to the next: the height of the font's bounding box.
    float lineHeight() const;

private:
    const pdfFaceMetrics* face;
    float size;
};

} // namespace ostrel
