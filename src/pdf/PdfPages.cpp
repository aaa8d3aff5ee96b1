/*
 * The catalog makes the root page tree in its constructor, and every catalog request is handed
 * down to it. The root makes its resource dictionary only at the first font or image request,
 * through ensureResources. Pages made by addNewPage get a media box and a contents stream, and
 * pass their drawing calls straight to that stream. Each getData writes a dictionary that refers
 * to other objects by indirect reference. A page without its own resources or media box takes its
 * parent's.
 */
#include "pdf/PdfPages.h"

#include "pdf/PdfContentStream.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfResources.h"

namespace ostrel {

// ---- catalog ----

pdfCatalogObject::pdfCatalogObject(pdfFile& file) {
    type = "Catalog";
    // The root has no parent, so its getData writes no /Parent. Making it here means it exists
    // before any page or resource call.
    pageTreeDictionary = file.newObject<pdfPageTreeObject>(nullptr);
}

std::string pdfCatalogObject::getData() const {
    return "<< /Type /" + type + " /Pages " + pageTreeDictionary->indirectReference() + " >> ";
}

// Every page is placed directly under the root, so the tree never grows a third level.
pdfPageLeafObject* pdfCatalogObject::addNewPage(float width, float height) {
    return pageTreeDictionary->addNewPage(width, height);
}

std::string pdfCatalogObject::getFontReferenceName(const std::string& family, bool bold, bool italic) {
    return pageTreeDictionary->getFontReferenceName(family, bold, italic);
}

void pdfCatalogObject::setFontDescriptor(const std::string& family, const std::string& text, bool bold,
                                         bool italic) {
    pageTreeDictionary->setFontDescriptor(family, text, bold, italic);
}

void pdfCatalogObject::setFontWidths(const std::string& family, const std::string& text, bool bold,
                                     bool italic) {
    pageTreeDictionary->setFontWidths(family, text, bold, italic);
}

void pdfCatalogObject::setFontData(const std::string& family, const std::string& text, bool bold,
                                   bool italic) {
    pageTreeDictionary->setFontData(family, text, bold, italic);
}

std::string pdfCatalogObject::getImageReferenceName(const QImage& picture, Integer x, Integer y,
                                                    Integer width, Integer height) {
    return pageTreeDictionary->getImageReferenceName(picture, x, y, width, height);
}

// ---- common page part ----

const pdfRectangle* pdfPageObject::getMediaBox() const {
    // A node's own box wins, and only one level up is searched.
    if (mediaBox)
        return &*mediaBox;
    if (parent && parent->mediaBox)
        return &*parent->mediaBox;
    return nullptr;
}

pdfResourcesObject* pdfPageObject::getResources() const {
    if (resources)
        return resources;
    // A page gets the root's dictionary. It gets null if no font or image was ever requested.
    return parent ? parent->resources : nullptr;
}

// ---- page tree node ----

pdfPageTreeObject::pdfPageTreeObject(pdfFile& file, pdfPageTreeObject* parentNode) : fileRoot(&file) {
    parent = parentNode;
    type = "Pages";
}

pdfPageLeafObject* pdfPageTreeObject::addNewPage(float width, float height) {
    // The page's constructor also creates its contents stream, so both exist before the page is
    // listed in kids.
    pdfPageLeafObject* page = fileRoot->newObject<pdfPageLeafObject>(width, height, this);
    kids.push_back(page);
    return page;
}

// Made at the first font or image request only. A document with neither has no resources object,
// and its pages write an empty dictionary.
pdfResourcesObject& pdfPageTreeObject::ensureResources() {
    if (!resources)
        resources = fileRoot->newObject<pdfResourcesObject>();
    return *resources;
}

std::string pdfPageTreeObject::getFontReferenceName(const std::string& family, bool bold, bool italic) {
    return ensureResources().getFontReferenceName(family, bold, italic);
}

void pdfPageTreeObject::setFontWidths(const std::string& family, const std::string& text, bool bold,
                                      bool italic) {
    ensureResources().setFontWidths(family, text, bold, italic);
}

void pdfPageTreeObject::setFontDescriptor(const std::string& family, const std::string& text, bool bold,
                                          bool italic) {
    ensureResources().setFontDescriptor(family, text, bold, italic);
}

void pdfPageTreeObject::setFontData(const std::string& family, const std::string& text, bool bold,
                                    bool italic) {
    ensureResources().setFontData(family, text, bold, italic);
}

std::string pdfPageTreeObject::getImageReferenceName(const QImage& picture, Integer x, Integer y,
                                                     Integer width, Integer height) {
    return ensureResources().getImageReferenceName(picture, x, y, width, height);
}

std::string pdfPageTreeObject::getData() const {
    std::string text = "<< /Type /" + type + ' ';
    if (parent)
        text += "/Parent " + parent->indirectReference() + ' ';
    // With no kids, /Kids is left out and /Count is 0.
    if (!kids.empty()) {
        text += "/Kids [ ";
        for (const pdfPageObject* kid : kids)
            text += kid->indirectReference() + ' ';
        text += "] ";
    }
    // /Count is the number of direct kids, which here are all pages, so it equals the page count.
    return text + "/Count " + std::to_string(kids.size()) + " >> ";
}

// ---- page ----

pdfPageLeafObject::pdfPageLeafObject(pdfFile& file, float width, float height,
                                     pdfPageTreeObject* parentNode) {
    type = "Page";
    parent = parentNode;
    // The box starts at the origin, so width and height are the page size in user-space units.
    mediaBox = pdfRectangle{0, 0, width, height};
    // Created in the constructor, so the add methods below can pass calls on without making a
    // stream first.
    contents = file.newObject<pdfContentsObject>();
}

std::string pdfPageLeafObject::getData() const {
    std::string text = "<< /Type /" + type + " /Parent " + parent->indirectReference() + ' ';
    // A page built by this constructor always has its own box, so this branch is always taken for
    // it.
    if (const pdfRectangle* box = getMediaBox())
        text += "/MediaBox " + box->dataStream() + ' ';
    // A page without resources gets an empty dictionary of the same length as a reference, so
    // the file stays valid and the offsets of everything after it do not move.
    if (const pdfResourcesObject* pageResources = getResources())
        text += "/Resources " + pageResources->indirectReference() + ' ';
    else
        text += "/Resources << >> ";
    // Null only if contents was cleared after construction.
    if (contents)
        text += "/Contents " + contents->indirectReference() + ' ';
    return text + ">> ";
}

// Each add method passes its arguments unchanged to this page's content stream.
void pdfPageLeafObject::addLine(float x1, float y1, float x2, float y2, float width, std::uint32_t colour) {
    contents->addLine(x1, y1, x2, y2, width, colour);
}

void pdfPageLeafObject::addRect(float x, float y, float w, float h, float width, std::uint32_t colour) {
    contents->addRect(x, y, w, h, width, colour);
}

void pdfPageLeafObject::addFilledRect(float x, float y, float w, float h, float width, std::uint32_t colour) {
    contents->addFilledRect(x, y, w, h, width, colour);
}

void pdfPageLeafObject::addText(const std::string& text, float x, float y, const std::string& font,
                                float size, std::uint32_t colour) {
    contents->addText(text, x, y, font, size, colour);
}

void pdfPageLeafObject::addOval(float x, float y, float w, float h, float width, std::uint32_t colour) {
    contents->addOval(x, y, w, h, width, colour);
}

void pdfPageLeafObject::addFilledOval(float x, float y, float w, float h, float width, std::uint32_t colour) {
    contents->addFilledOval(x, y, w, h, width, colour);
}

void pdfPageLeafObject::addFilledPolygon(const std::vector<float>& points, float width,
                                         std::uint32_t colour) {
    contents->addFilledPolygon(points, width, colour);
}

void pdfPageLeafObject::addPolygon(const std::vector<float>& points, float width, std::uint32_t colour) {
    contents->addPolygon(points, width, colour);
}

// This overload passes x and y with the path; the one below has no position.
void pdfPageLeafObject::addObject(const QPainterPath& object, float width, std::uint32_t colour, float x,
                                  float y) {
    contents->addObject(object, width, colour, x, y);
}

void pdfPageLeafObject::addObject(const QPainterPath& object, float width, std::uint32_t colour) {
    contents->addObject(object, width, colour);
}

// The name is the resource name returned by getImageReferenceName.
void pdfPageLeafObject::addImage(const std::string& name, float x, float y, float w, float h) {
    contents->addImage(name, x, y, w, h);
}

void pdfPageLeafObject::addRoundRect(float x, float y, float w, float h, float arcWidth, float arcHeight,
                                     float width, std::uint32_t colour) {
    contents->addRoundRect(x, y, w, h, arcWidth, arcHeight, width, colour);
}

void pdfPageLeafObject::addFilledRoundRect(float x, float y, float w, float h, float arcWidth,
                                           float arcHeight, float width, std::uint32_t colour) {
    contents->addFilledRoundRect(x, y, w, h, arcWidth, arcHeight, width, colour);
}

// The text goes into the content stream without any checking or escaping.
void pdfPageLeafObject::addRawData(const std::string& text) {
    contents->addRawData(text);
}

} // namespace ostrel
