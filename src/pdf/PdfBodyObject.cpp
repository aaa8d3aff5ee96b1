/*
 * Writes the fixed PDF text around body objects: the "n g R" reference and the "n g obj … endobj"
 * wrapper around the body from the virtual getData. It also writes a rectangle as a four-number
 * array.
 */
#include "pdf/PdfBodyObject.h"

namespace ostrel {

std::string pdfBodyObject::indirectReference() const {
    return std::to_string(objectNumber) + ' ' + std::to_string(generationNumber) + " R";
}

std::string pdfBodyObject::dataStream() const {
    return std::to_string(objectNumber) + ' ' + std::to_string(generationNumber) + " obj " + getData() +
           " endobj\r";
}

std::string pdfRectangle::dataStream() const {
    return '[' + FormatPdfNumber(lowerLeftX) + ' ' + FormatPdfNumber(lowerLeftY) + ' ' +
           FormatPdfNumber(upperRightX) + ' ' + FormatPdfNumber(upperRightY) + ']';
}

} // namespace ostrel
