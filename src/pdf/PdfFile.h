#pragma once
// The program's own PDF 1.3 writer: a document held in memory as numbered objects, a drawing
// interface over its pages, and the serialisation of the whole file into one byte string.
//
// Typical use (one page, drawn with a top-left origin, then written in one piece):
//
//     pdfFile pdf(canvasWidth + 500, canvasHeight + 500);
//     pdf.textFont = "Helvetica";
//     pdf.textSize = 12;
//     pdf.foreColor = 0xFFFFFF;
//     pdf.fillRect(0, 0, canvasWidth, canvasHeight);
//     pdf.foreColor = 0x000000;
//     pdf.penWidth = 2;
//     pdf.drawLine(10, 10, 200, 10);
//     pdf.drawString("Slip", 10, 30);
//     const std::string bytes = pdf.data();
//
// Coordinates. Every drawing call measures in points from the top-left corner of the current
// page, x growing to the right and y growing downwards; the writer flips y against the height of
// the page most recently added (H below). A box (x, y, width, height) is given by its top-left
// corner. Widths, heights and the pen width are used as they are.
//
// Drawing state. The public fields below are read at every call and changed by no call: set them
// between calls. foreColor (0xRRGGBB; a top byte is ignored) strokes lines and outlines, fills
// filled shapes (which are also outlined in it) and colours text. penWidth is the line width in
// points (a negative width draws as 0). textFont, textSize, bold and italic choose the font of
// text output and measuring. A new document has black, 0, "", 0 and all flags false.
//
// A drawing call whose coordinates or sizes are not finite numbers draws nothing.

#include "pdf/PdfBodyObject.h"

#include <QImage>
#include <QPainterPath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ostrel {

class pdfCatalogObject;
class pdfPageLeafObject;

// The sources of the two halves of the document identifier, in whole seconds of local date and
// time since 1970-01-01: when the system volume was made (the same for every document of one
// machine) and now. Tests put fixed values here to get the same bytes at every run.
struct pdfClock {
    std::function<Integer()> volumeCreated;
    std::function<Integer()> now;

    // The machine's clock; a volume whose creation time cannot be read counts as made at 0.
    static pdfClock System();
};

class pdfFile {
public:
    // A document of one empty page of width by height points.
    pdfFile(float width, float height);
    ~pdfFile();
    pdfFile(const pdfFile&) = delete;
    pdfFile& operator=(const pdfFile&) = delete;

    // The whole file: header, numbered objects, cross-reference table and trailer, every line
    // ended by a carriage return. Each call numbers the objects and measures the offsets afresh.
    std::string data();
    // Size of the page most recently added.
    float height() const { return defaultHeight; }
    float width() const { return defaultWidth; }

    // ---- Drawing state (see the head of this file) ----
    bool bold = false;
    std::uint32_t foreColor = 0;
    bool italic = false;
    float penWidth = 0;
    std::string textFont;
    float textSize = 0;
    bool underline = false; // taken into the measuring font only; nothing is ever underlined

    // ---- Lines and shapes ----
    void drawLine(float x1, float y1, float x2, float y2);
    void drawRect(float x, float y, float width, float height);
    void fillRect(float x, float y, float width, float height);
    // The ellipse inscribed in the box.
    void drawOval(float x, float y, float width, float height);
    void fillOval(float x, float y, float width, float height);
    // A closed polygon through the points of the list: element 0 is not used, elements 1 and 2
    // are x and y of the first point, 3 and 4 of the second, and so on. Fewer than three points
    // draw nothing. The list is changed in place: its y values are flipped into page coordinates,
    // so passing the same list twice flips them back; fill and stroke one outline from two copies.
    void drawPolygon(std::vector<float>& points);
    void fillPolygon(std::vector<float>& points);
    // A rectangle with rounded corners; arcWidth and arcHeight are the full width and height of
    // the ellipse that rounds each corner.
    void drawRoundRect(float x, float y, float width, float height, float arcWidth, float arcHeight);
    void fillRoundRect(float x, float y, float width, float height, float arcWidth, float arcHeight);

    // ---- Text (UTF-8) ----
    // One line per carriage return in the text; y is the baseline of the first line, and each
    // further line stands textHeight() lower. The family "Times", "Helvetica", "Courier",
    // "Symbol" or "Zapf Dingbats" (any letter case) selects a standard PDF font by bold and
    // italic; any other family makes a described font, completed by the font setters below.
    void drawString(const std::string& text, float x, float y);
    // Word wrap: each paragraph (split at carriage returns) is broken at blanks into lines
    // narrower than wrapWidth; a word wider than that stands alone on its line.
    void drawString(const std::string& text, float x, float y, float wrapWidth);
    // The same, and height receives the distance from the first baseline down to the last one.
    void drawString(const std::string& text, float x, float y, float wrapWidth, float& height);
    // Width of the text, ascent and line height of the current font, in points. A "-" in
    // textFont splits off a style part ("Helvetica-BoldOblique" measures bold Helvetica).
    float stringWidth(const std::string& text) const;
    float textAscent() const;
    float textHeight() const;

    // Font descriptions for a described font of the given family (or of textFont) in the current
    // bold and italic style, as fragments of PDF syntax:
    //   descriptor: "/Ascent 718 /Descent -207 /CapHeight 718 /ItalicAngle 0 /StemV 88
    //                /FontBBox [ -166 -225 1000 931 ] "
    //   widths:     "[ 250 333 500 ]" (from the first character code on)
    //   data:       "/SubType /TrueType /FirstChar 32 /LastChar 126 "
    // A standard font takes no descriptor and no widths.
    void setFontDescriptor(const std::string& family, const std::string& text);
    void setFontWidths(const std::string& family, const std::string& text);
    void setFontData(const std::string& family, const std::string& text);
    void setFontData(const std::string& text);
    void setFontDescriptor(const std::string& text);
    void setFontWidths(const std::string& text);

    // ---- Pictures ----
    // The picture at its pixel size, one pixel to a point, top-left corner at (x, y).
    void drawPicture(const QImage& picture, float x, float y);
    // The picture scaled into the box.
    void drawPicture(const QImage& picture, float x, float y, float width, float height);
    // The source rectangle of the picture (in pixels) scaled into the box; pixels of the
    // rectangle that lie outside the picture are white, and an empty rectangle draws nothing.
    void drawPicture(const QImage& picture, float x, float y, float width, float height, Integer sourceX,
                     Integer sourceY, Integer sourceWidth, Integer sourceHeight);
    // Every call stores its own copy of the pixels; a null picture draws nothing.

    // ---- Pages and raw content ----
    // A new page of the current size, or of the given size (which later calls then flip
    // against); drawing goes to it from now on.
    void nextPage();
    void nextPage(float width, float height);
    // A vector object of the platform's 2-D drawing, at (x, y) or where it stands. The writer has
    // no operators for such objects: the page is handed the object and writes nothing for it.
    void drawObject(const QPainterPath& object, Integer x, Integer y);
    void drawObject(const QPainterPath& object);
    // Content-stream operators written into the current page unchanged.
    void drawRawPDFData(const std::string& text);

    // ---- The object model ----
    pdfCatalogObject* catalogDictionary = nullptr;
    // Named in the trailer when set; the program never sets it.
    pdfInformationObject* informationDictionary = nullptr;
    // Where the identifier's dates come from.
    pdfClock clock = pdfClock::System();

    // The one way to create a body object: the object takes the next number before its own
    // constructor runs, so the objects that constructor creates come after it.
    template <class T, class... Args> T* newObject(Args&&... args) {
        const size_t slot = objects.size();
        objects.emplace_back();
        try {
            auto object = std::make_unique<T>(*this, std::forward<Args>(args)...);
            T* raw = object.get();
            objects[slot] = std::move(object);
            return raw;
        } catch (...) {
            objects.resize(slot);
            throw;
        }
    }
    // The body objects in number order; element 0 stands for the head of the free list and is
    // always empty.
    const std::vector<std::unique_ptr<pdfBodyObject>>& bodyObjects() const { return objects; }

private:
    void setAllObjectNumbers();
    std::string header() const;
    std::string xref() const;
    std::string trailer() const;
    static std::string padLeft(Integer value, int width);
    std::string getUniqueIdentifier() const;
    pdfPageLeafObject* addNewPage();
    pdfPageLeafObject* addNewPage(float width, float height);
    void convertCoordinates(std::vector<float>& points) const;
    void drawParagraphs(const std::string& text, float x, float y, float wrapWidth, float* height);

    static constexpr char cr = '\r';
    std::vector<std::unique_ptr<pdfBodyObject>> objects;
    Integer xrefLocation = 0;
    float defaultWidth = 0;
    float defaultHeight = 0;
    pdfPageLeafObject* currentPage = nullptr;
};

} // namespace ostrel
