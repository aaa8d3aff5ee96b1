#pragma once
// The content stream of one page: each drawing call becomes one piece of operator text, kept in
// call order and written out as one stream object.

#include "pdf/PdfBodyObject.h"

#include <QPainterPath>
#include <cstdint>
#include <string>
#include <vector>

namespace ostrel {

// All values are PDF user space: points, origin at the lower left, y growing upwards. Each piece
// sets its own colour and line width; nothing carries over from one call to the next. A call
// with a value that is not a finite number appends nothing, and a negative line width is
// written as 0.
class pdfContentsObject : public pdfBodyObject {
public:
    explicit pdfContentsObject(pdfFile& file);

    void addLine(float x1, float y1, float x2, float y2, float width, std::uint32_t colour);
    // Outline (filled: filled and outlined) rectangle with lower-left corner (x, y).
    void addRect(float x, float y, float w, float h, float width, std::uint32_t colour);
    void addFilledRect(float x, float y, float w, float h, float width, std::uint32_t colour);
    // One line of text with its baseline starting at (x, y); font is a resource name such as F1.
    void addText(const std::string& text, float x, float y, const std::string& font, float size,
                 std::uint32_t colour);
    // The ellipse inscribed in the box (x, y, w, h).
    void addOval(float x, float y, float w, float h, float width, std::uint32_t colour);
    void addFilledOval(float x, float y, float w, float h, float width, std::uint32_t colour);
    // Closed polygon through x1, y1, x2, y2, ... stored from index 1; fewer than three points
    // append nothing.
    void addPolygon(const std::vector<float>& points, float width, std::uint32_t colour);
    void addFilledPolygon(const std::vector<float>& points, float width, std::uint32_t colour);
    // A vector object of the platform's 2-D drawing, at (x, y) or where it stands: such objects
    // have no operator text here, so nothing is appended.
    void addObject(const QPainterPath& object, float width, std::uint32_t colour, float x, float y);
    void addObject(const QPainterPath& object, float width, std::uint32_t colour);
    // The image of that resource name (such as Im1) placed with its lower-left corner at (x, y).
    void addImage(const std::string& name, float x, float y, float w, float h);
    void addRoundRect(float x, float y, float w, float h, float arcWidth, float arcHeight, float width,
                      std::uint32_t colour);
    void addFilledRoundRect(float x, float y, float w, float h, float arcWidth, float arcHeight, float width,
                            std::uint32_t colour);
    // The text itself as one piece, without a line end.
    void addRawData(const std::string& text);

    // The pieces in call order.
    const std::vector<std::string>& pieces() const { return objects; }

protected:
    std::string getData() const override;

private:
    std::string compileContentsStream() const;
    static std::string getRGBTriplet(std::uint32_t colour);
    static std::string fs(float value) { return FormatPdfNumber(value); }
    void addStroked(const std::string& path, float width, std::uint32_t colour, const char* style);
    void addFilled(const std::string& path, float width, std::uint32_t colour);

    std::vector<std::string> objects;
    static constexpr char cr = '\r';
};

} // namespace ostrel
