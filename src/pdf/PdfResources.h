#pragma once
// The resource dictionary: hands out the names by which page content calls fonts (F1, F2 ...)
// and images (Im1, Im2 ...) and lists them for the pages.

#include "pdf/PdfBodyObject.h"

#include <QImage>
#include <string>
#include <vector>

namespace ostrel {

class pdfFontObject;
class pdfXObjectObject;

class pdfResourcesObject : public pdfBodyObject {
public:
    explicit pdfResourcesObject(pdfFile& file);

    // The name of the font of that family and style, registering it at the first request;
    // families that differ only in letter case share one font.
    std::string getFontReferenceName(const std::string& family, bool bold, bool italic);
    // Find or register the font as above, then hand it the text.
    void setFontDescriptor(const std::string& family, const std::string& text, bool bold, bool italic);
    void setFontWidths(const std::string& family, const std::string& text, bool bold, bool italic);
    void setFontData(const std::string& family, const std::string& text, bool bold, bool italic);
    // A new image object for the rectangle of the picture at every call, and its name.
    std::string getImageReferenceName(const QImage& picture, Integer x, Integer y, Integer width,
                                      Integer height);

    const std::vector<pdfFontObject*>& fonts() const { return fontDictionaries; }
    const std::vector<pdfXObjectObject*>& images() const { return xObjectDictionaries; }

protected:
    std::string getData() const override;

private:
    pdfFontObject& findOrRegisterFont(const std::string& family, bool bold, bool italic);

    std::vector<pdfFontObject*> fontDictionaries;
    pdfFile* fileRoot;
    std::vector<pdfXObjectObject*> xObjectDictionaries;
};

} // namespace ostrel
