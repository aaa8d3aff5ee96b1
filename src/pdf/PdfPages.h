#pragma once
// The catalog, the page tree and the pages of a document. The tree has two levels: the root
// node, made by the catalog, and the pages under it, which share the root's resources.

#include "pdf/PdfBodyObject.h"

#include <QImage>
#include <QPainterPath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

class pdfContentsObject;
class pdfPageLeafObject;
class pdfPageTreeObject;
class pdfResourcesObject;

// Document catalog, object 1: the root of the object graph. Passes page, font and image
// requests on to the root page tree.
class pdfCatalogObject : public pdfBodyObject {
public:
    explicit pdfCatalogObject(pdfFile& file);

    pdfPageLeafObject* addNewPage(float width, float height);
    std::string getFontReferenceName(const std::string& family, bool bold, bool italic);
    void setFontDescriptor(const std::string& family, const std::string& text, bool bold, bool italic);
    void setFontWidths(const std::string& family, const std::string& text, bool bold, bool italic);
    void setFontData(const std::string& family, const std::string& text, bool bold, bool italic);
    std::string getImageReferenceName(const QImage& picture, Integer x, Integer y, Integer width,
                                      Integer height);

    pdfPageTreeObject* pageTree() const { return pageTreeDictionary; }

protected:
    std::string getData() const override;

private:
    pdfPageTreeObject* pageTreeDictionary = nullptr;
};

// Common part of page tree nodes and pages.
class pdfPageObject : public pdfBodyObject {
public:
    pdfPageTreeObject* parent = nullptr;     // the node above; none for the root
    pdfResourcesObject* resources = nullptr; // own resources; only the root ever gets them
    std::optional<pdfRectangle> mediaBox;    // own page rectangle; pages have one

    // The node's own media box, else its parent's own one (one level only), else none.
    const pdfRectangle* getMediaBox() const;
    // The same rule for the resources: a page finds the root's dictionary.
    pdfResourcesObject* getResources() const;
};

// Page tree node. Resource requests create the node's resource dictionary at the first request.
class pdfPageTreeObject : public pdfPageObject {
public:
    pdfPageTreeObject(pdfFile& file, pdfPageTreeObject* parentNode);

    std::vector<pdfPageObject*> kids; // in the order added

    pdfPageLeafObject* addNewPage(float width, float height);
    std::string getFontReferenceName(const std::string& family, bool bold, bool italic);
    void setFontWidths(const std::string& family, const std::string& text, bool bold, bool italic);
    void setFontDescriptor(const std::string& family, const std::string& text, bool bold, bool italic);
    void setFontData(const std::string& family, const std::string& text, bool bold, bool italic);
    std::string getImageReferenceName(const QImage& picture, Integer x, Integer y, Integer width,
                                      Integer height);

protected:
    std::string getData() const override;

private:
    pdfResourcesObject& ensureResources();
    pdfFile* fileRoot;
};

// A page with its media box and its own content stream, numbered right after the page. The add
// operations take PDF user-space values (origin at the lower left) and hand them to the stream.
class pdfPageLeafObject : public pdfPageObject {
public:
    pdfPageLeafObject(pdfFile& file, float width, float height, pdfPageTreeObject* parentNode);

    pdfContentsObject* contents = nullptr;

    void addLine(float x1, float y1, float x2, float y2, float width, std::uint32_t colour);
    void addRect(float x, float y, float w, float h, float width, std::uint32_t colour);
    void addFilledRect(float x, float y, float w, float h, float width, std::uint32_t colour);
    void addText(const std::string& text, float x, float y, const std::string& font, float size,
                 std::uint32_t colour);
    void addOval(float x, float y, float w, float h, float width, std::uint32_t colour);
    void addFilledOval(float x, float y, float w, float h, float width, std::uint32_t colour);
    void addFilledPolygon(const std::vector<float>& points, float width, std::uint32_t colour);
    void addPolygon(const std::vector<float>& points, float width, std::uint32_t colour);
    void addObject(const QPainterPath& object, float width, std::uint32_t colour, float x, float y);
    void addObject(const QPainterPath& object, float width, std::uint32_t colour);
    void addImage(const std::string& name, float x, float y, float w, float h);
    void addRoundRect(float x, float y, float w, float h, float arcWidth, float arcHeight, float width,
                      std::uint32_t colour);
    void addFilledRoundRect(float x, float y, float w, float h, float arcWidth, float arcHeight, float width,
                            std::uint32_t colour);
    void addRawData(const std::string& text);

protected:
    std::string getData() const override;
};

} // namespace ostrel
