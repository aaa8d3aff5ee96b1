// The drawing interface of pdfFile: top-left coordinates flipped into PDF user space and handed
// to the current page, text lines and word wrap, measuring, pictures and font descriptions.

#include "pdf/PdfFile.h"

#include "pdf/PdfPages.h"
#include "pdf/PdfTextMeasure.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

namespace ostrel {

namespace {

// The text cut at every occurrence of the separator; an empty text gives one empty part.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    // Consecutive separators give empty parts. Example: "a\rb\r" gives "a", "b" and "".
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Only A–Z in text are lowered, so lowerWord must already be all lower case. Example:
// "BoldOblique" contains "bold".
bool ContainsIgnoringCase(std::string_view text, std::string_view lowerWord) {
    if (lowerWord.size() > text.size())
        return false;
    for (size_t i = 0; i + lowerWord.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < lowerWord.size()) {
            const char c = text[i + k];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) != lowerWord[k])
                break;
            ++k;
        }
        if (k == lowerWord.size())
            return true;
    }
    return false;
}

// The measuring font of the drawing state: the family before the first "-" of the font name,
// made bold or italic also by a style part after it ("Helvetica-BoldOblique" is bold Helvetica).
pdfTextMeasure StyledMeasure(const std::string& textFont, float textSize, bool bold, bool italic) {
    // Trace of "Helvetica-BoldOblique": dash at 9, rest "BoldOblique", style "BoldOblique", family
    // "Helvetica", bold set. For "Times-Roman-Italic" the style is "Roman" alone, so the italic
    // after the second dash is not seen.
    const size_t dash = textFont.find('-');
    if (dash == std::string::npos)
        return pdfTextMeasure(textFont, textSize, bold, italic);
    const std::string_view rest = std::string_view(textFont).substr(dash + 1);
    const std::string_view style = rest.substr(0, rest.find('-'));
    return pdfTextMeasure(std::string_view(textFont).substr(0, dash), textSize,
                          bold || ContainsIgnoringCase(style, "bold"),
                          italic || ContainsIgnoringCase(style, "italic"));
}

// Same check as the content stream's own helper, kept local to this file.
bool AllFinite(std::initializer_list<float> values) {
    for (const float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

// ---- lines and shapes ----

void pdfFile::drawLine(float x1, float y1, float x2, float y2) {
    // Every y is flipped as H − y. Example: with H=800, y=10 becomes 790. currentPage is never
    // null here, because the constructor adds the first page.
    const float H = defaultHeight;
    currentPage->addLine(x1, H - y1, x2, H - y2, penWidth, foreColor);
}

void pdfFile::drawRect(float x, float y, float width, float height) {
    // The box's lower-left corner in PDF space is H − y − height. Example: H=800, y=10, height=50
    // gives 740, and the top edge stays at 790.
    currentPage->addRect(x, (defaultHeight - y) - height, width, height, penWidth, foreColor);
}

void pdfFile::fillRect(float x, float y, float width, float height) {
    currentPage->addFilledRect(x, (defaultHeight - y) - height, width, height, penWidth, foreColor);
}

void pdfFile::drawOval(float x, float y, float width, float height) {
    currentPage->addOval(x, (defaultHeight - y) - height, width, height, penWidth, foreColor);
}

void pdfFile::fillOval(float x, float y, float width, float height) {
    currentPage->addFilledOval(x, (defaultHeight - y) - height, width, height, penWidth, foreColor);
}

void pdfFile::convertCoordinates(std::vector<float>& points) const {
    // Only even indices are flipped: the y values at 2, 4, …. Index 0 and the x values at odd
    // indices are left alone. Example with H=800: [_,10,20,30,40] becomes [_,10,780,30,760].
    for (size_t i = 2; i < points.size(); i += 2)
        points[i] = defaultHeight - points[i];
}

void pdfFile::drawPolygon(std::vector<float>& points) {
    convertCoordinates(points);
    currentPage->addPolygon(points, penWidth, foreColor);
}

void pdfFile::fillPolygon(std::vector<float>& points) {
    convertCoordinates(points);
    currentPage->addFilledPolygon(points, penWidth, foreColor);
}

void pdfFile::drawRoundRect(float x, float y, float width, float height, float arcWidth, float arcHeight) {
    currentPage->addRoundRect(x, (defaultHeight - y) - height, width, height, arcWidth, arcHeight, penWidth,
                              foreColor);
}

void pdfFile::fillRoundRect(float x, float y, float width, float height, float arcWidth, float arcHeight) {
    currentPage->addFilledRoundRect(x, (defaultHeight - y) - height, width, height, arcWidth, arcHeight,
                                    penWidth, foreColor);
}

// ---- text ----

void pdfFile::drawString(const std::string& text, float x, float y) {
    // The font is registered even when the text turns out to draw nothing.
    const std::string font = catalogDictionary->getFontReferenceName(textFont, bold, italic);
    // The first baseline is H − y. Each further line moves down by the current line height.
    float baseline = defaultHeight - y;
    for (const std::string& line : SplitAt(text, '\r')) {
        currentPage->addText(line, x, baseline, font, textSize, foreColor);
        baseline = baseline - textHeight();
    }
}

void pdfFile::drawString(const std::string& text, float x, float y, float wrapWidth) {
    drawParagraphs(text, x, y, wrapWidth, nullptr);
}

void pdfFile::drawString(const std::string& text, float x, float y, float wrapWidth, float& height) {
    drawParagraphs(text, x, y, wrapWidth, &height);
}

void pdfFile::drawParagraphs(const std::string& text, float x, float y, float wrapWidth, float* height) {
    // Registering the font gives the resource name that addText refers to.
    const std::string font = catalogDictionary->getFontReferenceName(textFont, bold, italic);
    // Candidate lines are measured in the whole font name, without splitting off a style part.
    const pdfTextMeasure measure(textFont, textSize, bold, italic);
    // All paragraphs share one running baseline, so each new paragraph continues directly below
    // the previous one.
    float baseline = defaultHeight - y;
    for (const std::string& paragraph : SplitAt(text, '\r')) {
        // Consecutive blanks give empty words, and these join the line as extra blanks.
        const std::vector<std::string> words = SplitAt(paragraph, ' ');
        size_t next = 0;
        bool firstLine = true;
        while (next < words.size()) {
            std::string line;
            // A candidate exactly as wide as the wrap width is already too wide.
            while (next < words.size() && measure.width(line + ' ' + words[next]) < wrapWidth) {
                line = line.empty() ? words[next] : line + ' ' + words[next];
                ++next;
            }
            if (line.empty() && next < words.size()) {
                line = words[next++];
            } else if (line.empty() && !firstLine) {
                // Only blanks were left after the last full line: they add no line.
                break;
            }
            // An empty or all-blank paragraph keeps its one (empty) line, like an empty line of
            // drawString without wrap.
            currentPage->addText(line, x, baseline, font, textSize, foreColor);
            baseline = baseline - textHeight();
            firstLine = false;
        }
    }
    // After the loop the baseline is one line step below the last line; adding textHeight brings
    // it back. Example: H=800, y=100, line height 14, three lines: 700 − (14 + 658) = 28. One line
    // gives 0.
    if (height)
        *height = (defaultHeight - y) - (textHeight() + baseline);
}

float pdfFile::stringWidth(const std::string& text) const {
    // Each call builds a measure from the current drawing state, so a font change between calls is
    // always honoured.
    return StyledMeasure(textFont, textSize, bold, italic).width(text);
}

float pdfFile::textAscent() const {
    return StyledMeasure(textFont, textSize, bold, italic).ascent();
}

float pdfFile::textHeight() const {
    return StyledMeasure(textFont, textSize, bold, italic).lineHeight();
}

// ---- font descriptions ----

void pdfFile::setFontDescriptor(const std::string& family, const std::string& text) {
    // The description is filed under the current bold and italic flags, so set them before
    // calling.
    catalogDictionary->setFontDescriptor(family, text, bold, italic);
}

void pdfFile::setFontWidths(const std::string& family, const std::string& text) {
    catalogDictionary->setFontWidths(family, text, bold, italic);
}

void pdfFile::setFontData(const std::string& family, const std::string& text) {
    catalogDictionary->setFontData(family, text, bold, italic);
}

void pdfFile::setFontData(const std::string& text) {
    // These three shorter forms use textFont as the family.
    setFontData(textFont, text);
}

void pdfFile::setFontDescriptor(const std::string& text) {
    setFontDescriptor(textFont, text);
}

void pdfFile::setFontWidths(const std::string& text) {
    setFontWidths(textFont, text);
}

// ---- pictures ----

void pdfFile::drawPicture(const QImage& picture, float x, float y) {
    // QImage reports depth 0 for a null image.
    if (picture.depth() == 0 || !AllFinite({x, y}))
        return;
    const std::string name =
        catalogDictionary->getImageReferenceName(picture, 0, 0, picture.width(), picture.height());
    // The lower edge is computed in double from the pixel height, which is also the placed height
    // in points.
    const auto lowerY = static_cast<float>((static_cast<double>(defaultHeight) - static_cast<double>(y)) -
                                           static_cast<double>(picture.height()));
    currentPage->addImage(name, x, lowerY, static_cast<float>(picture.width()),
                          static_cast<float>(picture.height()));
}

void pdfFile::drawPicture(const QImage& picture, float x, float y, float width, float height) {
    // The source rectangle is the whole picture.
    drawPicture(picture, x, y, width, height, 0, 0, picture.width(), picture.height());
}

void pdfFile::drawPicture(const QImage& picture, float x, float y, float width, float height, Integer sourceX,
                          Integer sourceY, Integer sourceWidth, Integer sourceHeight) {
    // No image object is made for a picture that would not be placed.
    if (picture.depth() == 0 || sourceWidth <= 0 || sourceHeight <= 0 || !AllFinite({x, y, width, height}))
        return;
    const std::string name =
        catalogDictionary->getImageReferenceName(picture, sourceX, sourceY, sourceWidth, sourceHeight);
    // The picture's lower-left corner lies height below the flipped top edge.
    currentPage->addImage(name, x, (defaultHeight - y) - height, width, height);
}

// ---- pages and raw content ----

void pdfFile::nextPage() {
    // The no-argument addNewPage reuses the current size.
    currentPage = addNewPage();
}

void pdfFile::nextPage(float width, float height) {
    currentPage = addNewPage(width, height);
}

void pdfFile::drawObject(const QPainterPath& object, Integer x, Integer y) {
    // Only y is flipped; x is passed as it stands.
    currentPage->addObject(object, penWidth, foreColor, static_cast<float>(x),
                           static_cast<float>(static_cast<double>(defaultHeight) - static_cast<double>(y)));
}

void pdfFile::drawObject(const QPainterPath& object) {
    currentPage->addObject(object, penWidth, foreColor);
}

void pdfFile::drawRawPDFData(const std::string& text) {
    // Nothing is checked or escaped; the text must be valid operators and must end in whitespace
    // if more pieces follow.
    currentPage->addRawData(text);
}

} // namespace ostrel
