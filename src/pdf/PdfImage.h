#pragma once
// Image objects: a copy of a rectangle of a picture, written as uncompressed 8-bit RGB samples.

#include "pdf/PdfBodyObject.h"

#include <QImage>
#include <string>

namespace ostrel {

// A named external object that page content draws by its resource name.
class pdfXObjectObject : public pdfBodyObject {
public:
    std::string name; // such as Im1
};

class pdfImageObject : public pdfXObjectObject {
public:
    // Copies the rectangle (sourceX, sourceY, sourceWidth, sourceHeight) of the picture, in
    // pixels; the copy does not follow later changes of the picture, and pixels of the rectangle
    // outside the picture are white.
    pdfImageObject(pdfFile& file, const QImage& picture, Integer sourceX, Integer sourceY,
                   Integer sourceWidth, Integer sourceHeight, const std::string& resourceName);

    QImage image;
    std::string subType = "Image";
    Integer width = 0;
    Integer height = 0;
    std::string colorSpace = "DeviceRGB";
    Integer bitsPerComponent = 8;

    // Red, green and blue bytes of every pixel, rows from the top, pixels from the left.
    std::string imageBitmap() const;

protected:
    std::string getData() const override;
};

} // namespace ostrel
