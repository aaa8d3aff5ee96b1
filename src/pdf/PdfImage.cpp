/*
 * Copies a rectangle of a QImage into an owned RGB32 image when the object is built, filling any
 * part outside the picture with white. It then writes that copy as an image XObject. getData calls
 * imageBitmap for the raw 8-bit RGB samples and uses their byte count as the stream /Length.
 */
#include "pdf/PdfImage.h"

#include <QRect>
#include <algorithm>
#include <cstring>
#include <limits>

namespace ostrel {

pdfImageObject::pdfImageObject(pdfFile&, const QImage& picture, Integer sourceX, Integer sourceY,
                               Integer sourceWidth, Integer sourceHeight, const std::string& resourceName) {
    type = "XObject";
    name = resourceName;
    // A size beyond what a picture can hold leaves the copy empty.
    const auto side = [](Integer v) { return v > std::numeric_limits<int>::max() ? 0 : static_cast<int>(v); };
    image = QImage(side(sourceWidth), side(sourceHeight), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The part of the source rectangle that lies on the picture, in the picture's pixels.
    const Integer left = std::max<Integer>(sourceX, 0);
    const Integer top = std::max<Integer>(sourceY, 0);
    const Integer right = std::min<Integer>(sourceX + sourceWidth, picture.width());
    const Integer bottom = std::min<Integer>(sourceY + sourceHeight, picture.height());
    // An empty overlap leaves the copy all white.
    if (!image.isNull() && left < right && top < bottom) {
        const QImage part = picture
                                .copy(QRect(static_cast<int>(left), static_cast<int>(top),
                                            static_cast<int>(right - left), static_cast<int>(bottom - top)))
                                .convertToFormat(QImage::Format_RGB32);
        // In the example above, picture pixels start at column 0 - (-10) = 10 of the copy. The row
        // offset top - sourceY follows the same rule.
        const auto column = static_cast<size_t>(left - sourceX);
        for (int row = 0; row < part.height(); ++row) {
            auto* target = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(top - sourceY) + row));
            // Both images are RGB32, so each pixel is 4 bytes. Each row copies part.width() pixels
            // at once.
            std::memcpy(target + column, part.constScanLine(row), static_cast<size_t>(part.width()) * 4);
        }
    }
    width = image.width();
    height = image.height();
}

std::string pdfImageObject::imageBitmap() const {
    std::string samples;
    // Three bytes per pixel: red, green and blue.
    samples.reserve(static_cast<size_t>(3 * width * height));
    for (int row = 0; row < image.height(); ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int column = 0; column < image.width(); ++column) {
            // The alpha byte of each pixel is dropped.
            samples += static_cast<char>(qRed(pixels[column]));
            samples += static_cast<char>(qGreen(pixels[column]));
            samples += static_cast<char>(qBlue(pixels[column]));
        }
    }
    return samples;
}

std::string pdfImageObject::getData() const {
    const std::string samples = imageBitmap();
    // /Length counts only the samples, not the CR line ends around them.
    return "<< /Type /" + type + " /Subtype /" + subType + " /Width " + std::to_string(width) + " /Height " +
           std::to_string(height) + " /ColorSpace /" + colorSpace + " /BitsPerComponent " +
           std::to_string(bitsPerComponent) + " /Length " + std::to_string(samples.size()) +
           " >> stream\r\n" + samples + "\rendstream\r";
}

} // namespace ostrel
