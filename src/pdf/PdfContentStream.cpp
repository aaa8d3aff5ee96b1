/*
 * Turns drawing calls into PDF content-stream operator text. Each public add method first checks
 * that its numbers are finite. It then builds a path or a text block with the file-local helpers:
 * PathText joins the tokens and the *Path functions lay out the geometry. addStroked or addFilled
 * put the colour and line width in front of a path, and the result is appended to objects as one
 * piece. getData later joins all pieces, in call order, into one stream headed by its byte length.
 */
#include "pdf/PdfContentStream.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ostrel {

namespace {

bool AllFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Numbers and operators of a path, joined by single blanks.
class PathText {
public:
    // Every number goes through FormatPdfNumber, so all coordinates of a path share one number
    // format.
    PathText& operator<<(float value) { return token(FormatPdfNumber(value)); }
    PathText& operator<<(const char* op) { return token(op); }
    const std::string& str() const { return text; }

private:
    // A blank goes only between tokens: the first token has none in front, and nothing follows the
    // last one.
    PathText& token(const std::string& t) {
        if (!text.empty())
            text += ' ';
        text += t;
        return *this;
    }
    std::string text;
};

// A quarter, half or three quarters along a side, computed in double and stored as a float.
float Along(float start, float length, double fraction) {
    // The sum is formed in double and rounded to float once, so there is no float rounding in
    // between.
    return static_cast<float>(static_cast<double>(start) + static_cast<double>(length) * fraction);
}

// Example with x=0, y=0, w=100, h=40: xq=25, xm=50, xt=75, yq=10, ym=20, yt=30, R=100, U=40. The
// path starts at (0,20) and runs four Bézier curves through (50,40), (100,20) and (50,0), back to
// (0,20).
std::string OvalPath(float x, float y, float w, float h) {
    const float xq = Along(x, w, 0.25);
    const float xm = Along(x, w, 0.5);
    // Three quarters of w is computed as 3·(w·0.25) in double, not through Along.
    const float xt = static_cast<float>(static_cast<double>(x) + 3 * (static_cast<double>(w) * 0.25));
    const float yq = Along(y, h, 0.25);
    const float ym = Along(y, h, 0.5);
    const float yt = static_cast<float>(static_cast<double>(y) + 3 * (static_cast<double>(h) * 0.25));
    const float R = x + w;
    const float U = y + h;
    // Inner control points at half the semi-axis keep the curve slightly inside the ellipse.
    PathText p;
    p << x << ym << "m";
    p << x << yt << xq << U << xm << U << "c";
    p << xt << U << R << yt << R << ym << "c";
    p << R << yq << xt << y << xm << y << "c";
    p << xq << y << x << yq << x << ym << "c";
    return p.str();
}

// Each corner is one curve from a point half an arc size away from the corner to the matching
// point on the next side, with both control points a quarter arc size from the corner; straight
// lines join the corners. Example with x=0, y=0, w=100, h=50, arcWidth=20, arcHeight=10: start
// (0,45), curve to (10,50) via (0,47.5) and (5,50), then a line to (90,50).
std::string RoundRectPath(float x, float y, float w, float h, float arcWidth, float arcHeight) {
    const float R = x + w;
    const float U = y + h;
    const float yT2 = Along(U, -arcHeight, 0.5);
    const float yT1 = Along(U, -arcHeight, 0.25);
    const float xL1 = Along(x, arcWidth, 0.25);
    const float xL2 = Along(x, arcWidth, 0.5);
    const float xR2 = Along(R, -arcWidth, 0.5);
    const float xR1 = Along(R, -arcWidth, 0.25);
    const float yB2 = Along(y, arcHeight, 0.5);
    const float yB1 = Along(y, arcHeight, 0.25);
    PathText p;
    p << x << yT2 << "m";
    p << x << yT1 << xL1 << U << xL2 << U << "c";
    p << xR2 << U << "l";
    p << xR1 << U << R << yT1 << R << yT2 << "c";
    p << R << yB2 << "l";
    p << R << yB1 << xR1 << y << xR2 << y << "c";
    p << xL2 << y << "l";
    p << xL1 << y << x << yB1 << x << yB2 << "c";
    // The final line returns to the starting point, so the outline is complete even before "s" or
    // "b" closes the path.
    p << x << yT2 << "l";
    return p.str();
}

std::string RectPath(float x, float y, float w, float h) {
    const float R = x + w;
    const float U = y + h;
    PathText p;
    // The fifth point repeats the first, which draws the left side explicitly.
    p << x << y << "m" << R << y << "l" << R << U << "l" << x << U << "l" << x << y << "l";
    return p.str();
}

// The polygon's path, or nothing for fewer than three points or a value that is not finite.
std::string PolygonPath(const std::vector<float>& points) {
    // Signed arithmetic lets an empty vector give -1 instead of wrapping around. At least indices
    // 1 to 5 must exist, so size 6 or more.
    const Integer ub = static_cast<Integer>(points.size()) - 1;
    if (ub < 5)
        return {};
    // Element 0 is not part of the polygon and is not checked.
    for (Integer i = 1; i <= ub; ++i)
        if (!std::isfinite(points[static_cast<size_t>(i)]))
            return {};
    PathText p;
    // Example: size 7 (ub 6) gives "x1 y1 m x2 y2 l x3 y3 l" from indices 1–2, 3–4 and 5–6.
    p << points[1] << points[2] << "m";
    // A lone x at an odd upper bound has no y and is left out.
    for (Integer i = 3; i + 1 <= ub; i += 2)
        p << points[static_cast<size_t>(i)] << points[static_cast<size_t>(i + 1)] << "l";
    return p.str();
}

// Text inside a string object: the backslash first, so the added ones are not doubled.
std::string EscapeText(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Example: a(b\c becomes a\(b\\c. All other bytes, line ends included, pass through
        // unchanged.
        if (c == '\\' || c == '(' || c == ')')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

pdfContentsObject::pdfContentsObject(pdfFile&) {}

// Each of the low three bytes is divided by 255, giving red, green and blue from 0 to 1. Example:
// 0x80 gives 128/255, about 0.502. The top byte is masked away.
std::string pdfContentsObject::getRGBTriplet(std::uint32_t colour) {
    const auto component = [colour](int shift) {
        return FormatPdfNumber(static_cast<float>(static_cast<double>((colour >> shift) & 0xFF) / 255.0));
    };
    return component(16) + ' ' + component(8) + ' ' + component(0);
}

void pdfContentsObject::addStroked(const std::string& path, float width, std::uint32_t colour,
                                   const char* style) {
    // The piece is stroke colour (RG), line width (w), the style fragment (cap 0 J or join 0 j),
    // the path, and "s", which closes the path and strokes it.
    objects.push_back(getRGBTriplet(colour) + " RG" + cr + fs(std::max(width, 0.0f)) + style + path + " s" +
                      cr);
}

void pdfContentsObject::addFilled(const std::string& path, float width, std::uint32_t colour) {
    const std::string triplet = getRGBTriplet(colour);
    // The same colour is set for stroke (RG) and fill (rg). "b" closes, fills and strokes, so
    // every filled shape is also outlined in its colour and width.
    objects.push_back(triplet + " RG " + triplet + " rg" + cr + fs(std::max(width, 0.0f)) + " w 0 j " + path +
                      " b" + cr);
}

void pdfContentsObject::addLine(float x1, float y1, float x2, float y2, float width, std::uint32_t colour) {
    // width is checked too, since std::max with a NaN width could pass it on to the output.
    if (!AllFinite({x1, y1, x2, y2, width}))
        return;
    PathText p;
    p << x1 << y1 << "m" << x2 << y2 << "l";
    addStroked(p.str(), width, colour, " w 0 J ");
}

void pdfContentsObject::addRect(float x, float y, float w, float h, float width, std::uint32_t colour) {
    if (AllFinite({x, y, w, h, width}))
        addStroked(RectPath(x, y, w, h), width, colour, " w 0 j ");
}

void pdfContentsObject::addFilledRect(float x, float y, float w, float h, float width, std::uint32_t colour) {
    if (AllFinite({x, y, w, h, width}))
        addFilled(RectPath(x, y, w, h), width, colour);
}

void pdfContentsObject::addText(const std::string& text, float x, float y, const std::string& font,
                                float size, std::uint32_t colour) {
    if (!AllFinite({x, y, size}))
        return;
    const std::string triplet = getRGBTriplet(colour);
    // A BT…ET text object: Tf selects the resource font and size, and the Tm matrix 1 0 0 1 x y
    // places the baseline start without scaling. Both colours are set, and Tj shows the escaped
    // string.
    objects.push_back(std::string("BT") + cr + '/' + font + ' ' + fs(size) + " Tf" + cr + "1 0 0 1 " + fs(x) +
                      ' ' + fs(y) + " Tm" + cr + triplet + " RG" + cr + triplet + " rg" + cr + '(' +
                      EscapeText(text) + ")Tj" + cr + "ET" + cr);
}

void pdfContentsObject::addOval(float x, float y, float w, float h, float width, std::uint32_t colour) {
    if (AllFinite({x, y, w, h, width}))
        addStroked(OvalPath(x, y, w, h), width, colour, " w 0 j ");
}

void pdfContentsObject::addFilledOval(float x, float y, float w, float h, float width, std::uint32_t colour) {
    if (AllFinite({x, y, w, h, width}))
        addFilled(OvalPath(x, y, w, h), width, colour);
}

void pdfContentsObject::addPolygon(const std::vector<float>& points, float width, std::uint32_t colour) {
    const std::string path = PolygonPath(points);
    // An empty path means PolygonPath rejected the points, so nothing is appended.
    if (!path.empty() && std::isfinite(width))
        addStroked(path, width, colour, " w 0 j ");
}

void pdfContentsObject::addFilledPolygon(const std::vector<float>& points, float width,
                                         std::uint32_t colour) {
    const std::string path = PolygonPath(points);
    if (!path.empty() && std::isfinite(width))
        addFilled(path, width, colour);
}

void pdfContentsObject::addObject(const QPainterPath&, float, std::uint32_t, float, float) {}

void pdfContentsObject::addObject(const QPainterPath&, float, std::uint32_t) {}

void pdfContentsObject::addImage(const std::string& name, float x, float y, float w, float h) {
    if (!AllFinite({x, y, w, h}))
        return;
    // q and Q save and restore the graphics state, so the cm scaling does not carry over to later
    // pieces. cm maps the image's unit square onto the w-by-h box at (x, y).
    objects.push_back(std::string("q") + cr + fs(w) + " 0 0 " + fs(h) + ' ' + fs(x) + ' ' + fs(y) + " cm" +
                      cr + '/' + name + " Do" + cr + 'Q' + cr);
}

void pdfContentsObject::addRoundRect(float x, float y, float w, float h, float arcWidth, float arcHeight,
                                     float width, std::uint32_t colour) {
    if (AllFinite({x, y, w, h, arcWidth, arcHeight, width}))
        addStroked(RoundRectPath(x, y, w, h, arcWidth, arcHeight), width, colour, " w 0 j ");
}

void pdfContentsObject::addFilledRoundRect(float x, float y, float w, float h, float arcWidth,
                                           float arcHeight, float width, std::uint32_t colour) {
    if (AllFinite({x, y, w, h, arcWidth, arcHeight, width}))
        addFilled(RoundRectPath(x, y, w, h, arcWidth, arcHeight), width, colour);
}

void pdfContentsObject::addRawData(const std::string& text) {
    // No line end is added, so the next piece follows directly after this text.
    objects.push_back(text);
}

std::string pdfContentsObject::compileContentsStream() const {
    std::string stream;
    // Pieces are joined without separators; every piece except raw data already ends in a carriage
    // return.
    for (const std::string& piece : objects)
        stream += piece;
    return stream;
}

std::string pdfContentsObject::getData() const {
    const std::string stream = compileContentsStream();
    // /Length counts only the stream's bytes, not the carriage return before endstream. The
    // keyword stream is followed by CR LF because PDF does not allow a lone CR after it.
    return "<< /Length " + std::to_string(stream.size()) + " >> stream\r\n" + stream + cr + "endstream" + cr;
}

} // namespace ostrel
