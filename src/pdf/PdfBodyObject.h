#pragma once
// The numbered objects of a PDF document and the rectangle value they share.

#include "pdf/PdfSyntax.h"

#include <string>

namespace ostrel {

class pdfFile;

// A numbered object of the document. The document owns every body object and numbers them in
// the order they were created (see pdfFile::newObject), so an object always has a lower number
// than the objects its constructor creates. Each concrete class writes its body in getData.
class pdfBodyObject {
public:
    virtual ~pdfBodyObject() = default;
    pdfBodyObject(const pdfBodyObject&) = delete;
    pdfBodyObject& operator=(const pdfBodyObject&) = delete;

    Integer objectNumber = 0;     // position in the document, set when the document is written
    Integer generationNumber = 0; // always 0
    Integer byteOffset = 0;       // where the object starts in the last written file

    // "7 0 R": a reference to this object, valid once the document has numbered its objects.
    virtual std::string indirectReference() const;
    // "7 0 obj <body> endobj" and a carriage return.
    virtual std::string dataStream() const;

protected:
    pdfBodyObject() = default;
    // The object's body between "obj" and "endobj"; empty unless a class writes one.
    virtual std::string getData() const { return {}; }

    std::string type; // the name written after "/Type /", empty for objects that write none
};

// Document information dictionary. The program never fills it in; the trailer names it only when
// a caller has set pdfFile::informationDictionary.
class pdfInformationObject : public pdfBodyObject {
public:
    explicit pdfInformationObject(pdfFile&) {}
};

// A rectangle value written as an array of four numbers: page media boxes and font boxes.
struct pdfRectangle {
    float lowerLeftX = 0;
    float lowerLeftY = 0;
    float upperRightX = 0;
    float upperRightY = 0;

    // "[0 0 1100 900]"
    std::string dataStream() const;
};

} // namespace ostrel
