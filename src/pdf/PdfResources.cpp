/*
 * Gives each font and image that page content uses a short resource name, and writes the resource
 * dictionary that lists them. Every font request goes through findOrRegisterFont, which either
 * reuses a registered font or asks the owning pdfFile for a new one. Every image request creates a
 * new image object. Both lists only grow, so names handed out earlier stay valid, and getData
 * writes whatever is registered when it runs.
 */
#include "pdf/PdfResources.h"

#include "pdf/PdfFile.h"
#include "pdf/PdfFonts.h"
#include "pdf/PdfImage.h"

#include <algorithm>

namespace ostrel {

namespace {

// Folds only A to Z, by adding 32, so any other byte, including each byte of a UTF-8 sequence,
// must match exactly.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

} // namespace

pdfResourcesObject::pdfResourcesObject(pdfFile& file) : fileRoot(&file) {}

pdfFontObject& pdfResourcesObject::findOrRegisterFont(const std::string& family, bool bold, bool italic) {
    const std::string baseFont = pdfFontObject::BaseFontName(family, bold, italic);
    // A match needs the base font name equal ignoring letter case and the same bold and italic
    // flags; the first match in registration order wins.
    for (pdfFontObject* font : fontDictionaries)
        if (SameIgnoringCase(font->baseFont, baseFont) && font->bold == bold && font->italic == italic)
            return *font;
    // The count before the push, plus one, gives F1 for the first font and F2 for the second;
    // fonts are never removed, so no name repeats.
    const std::string name = "F" + std::to_string(fontDictionaries.size() + 1);
    pdfFontObject* font = fileRoot->newObject<pdfFontObject>(family, bold, italic, name);
    fontDictionaries.push_back(font);
    return *font;
}

std::string pdfResourcesObject::getFontReferenceName(const std::string& family, bool bold, bool italic) {
    return findOrRegisterFont(family, bold, italic).name;
}

void pdfResourcesObject::setFontDescriptor(const std::string& family, const std::string& text, bool bold,
                                           bool italic) {
    findOrRegisterFont(family, bold, italic).setDescriptor(text);
}

void pdfResourcesObject::setFontWidths(const std::string& family, const std::string& text, bool bold,
                                       bool italic) {
    findOrRegisterFont(family, bold, italic).setWidths(text);
}

void pdfResourcesObject::setFontData(const std::string& family, const std::string& text, bool bold,
                                     bool italic) {
    findOrRegisterFont(family, bold, italic).setData(text);
}

std::string pdfResourcesObject::getImageReferenceName(const QImage& picture, Integer x, Integer y,
                                                      Integer width, Integer height) {
    // Numbered like the fonts, so the third image gets Im3; there is no lookup, so the same
    // picture asked for twice gives two objects.
    const std::string name = "Im" + std::to_string(xObjectDictionaries.size() + 1);
    xObjectDictionaries.push_back(fileRoot->newObject<pdfImageObject>(picture, x, y, width, height, name));
    return name;
}

std::string pdfResourcesObject::getData() const {
    std::string text = "<< ";
    // An empty list writes no subdictionary, so with nothing registered the result is "<< >>".
    if (!fontDictionaries.empty()) {
        text += "/Font << ";
        for (const pdfFontObject* font : fontDictionaries)
            text += '/' + font->name + ' ' + font->indirectReference() + ' ';
        text += ">> ";
    }
    if (!xObjectDictionaries.empty()) {
        text += "/XObject << ";
        for (const pdfXObjectObject* image : xObjectDictionaries)
            text += '/' + image->name + ' ' + image->indirectReference() + ' ';
        text += ">> ";
    }
    return text + ">>";
}

} // namespace ostrel
