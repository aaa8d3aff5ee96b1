/*
 * Checks the image objects drawPicture writes. Samples are 8-bit RGB, three bytes per pixel in
 * rows from the top, stored uncompressed with /Length equal to their count. A source rectangle
 * selects part of the picture, pixels outside the picture come out white, and the picture is
 * copied at the call. Indexed and alpha pictures are read as RGB, with alpha dropped.
 */
#include "PdfTestSupport.h"

#include "pdf/PdfImage.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using pdftest::FixedClockDocument;
using pdftest::ObjectsOf;

// pixels must hold at least width x height colours, read row by row from the top, left to right.
QImage Picture(int width, int height, std::initializer_list<QRgb> pixels) {
    QImage picture(width, height, QImage::Format_RGB32);
    auto it = pixels.begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, *it++);
    return picture;
}

TEST(PdfImage, TwoPixelPictureGivesItsSamplesUncompressed) {
    auto pdf = FixedClockDocument(100, 100);
    // The image takes number 6, after resources 5.
    pdf->drawPicture(Picture(2, 1, {qRgb(255, 0, 0), qRgb(0, 0, 255)}), 0, 0);
    const pdfImageObject& image = *ObjectsOf<pdfImageObject>(*pdf).at(0);
    // Red then blue, three bytes each in R G B order, with no alpha or row padding.
    const std::string samples("\xFF\x00\x00\x00\x00\xFF", 6);
    EXPECT_EQ(image.imageBitmap(), samples);
    EXPECT_EQ(pdftest::ObjectText(*pdf, 6),
              "6 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 1 "
              "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 6 >> stream\r\n" +
                  samples + "\rendstream\r endobj\r");
}

TEST(PdfImage, RowsRunFromTheTopAndEveryByteValueCounts) {
    auto pdf = FixedClockDocument(100, 100);
    // Top row carriage return and line feed bytes, bottom row blue.
    const QImage picture = Picture(1, 2, {qRgb(13, 10, 0), qRgb(0, 0, 255)});
    // The drawn size 10 x 20 only scales the placement; the samples stay 1 x 2. Bytes 13 and 10
    // stay raw in the stream and count toward Length.
    pdf->drawPicture(picture, 0, 0, 10, 20);
    const pdfImageObject& image = *ObjectsOf<pdfImageObject>(*pdf).at(0);
    EXPECT_EQ(image.imageBitmap(), std::string("\x0D\x0A\x00\x00\x00\xFF", 6));
    EXPECT_NE(pdftest::ObjectText(*pdf, 6).find("/Length 6 >>"), std::string::npos);
}

TEST(PdfImage, CopyIsTakenWhenPlacedAndOutsidePixelsAreWhite) {
    auto pdf = FixedClockDocument(100, 100);
    QImage picture = Picture(2, 2, {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9), qRgb(10, 11, 12)});
    // A rectangle from the last pixel of the picture one pixel beyond its right and bottom edges.
    pdf->drawPicture(picture, 0, 0, 20, 20, 1, 1, 2, 2);
    // Blackening the picture after the call leaves the written image unchanged.
    picture.fill(Qt::black);
    // Of the source rectangle at x 1, y 1, size 2 x 2, only pixel (1,1), colour 10,11,12, lies
    // inside the picture; the other three samples are white.
    const pdfImageObject& image = *ObjectsOf<pdfImageObject>(*pdf).at(0);
    // The image takes the source rectangle's size, not the picture's or the drawn size.
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.imageBitmap(), std::string("\x0A\x0B\x0C\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 12));
}

TEST(PdfImage, PicturesOfOtherDepthsAreReadAsRgb) {
    auto pdf = FixedClockDocument(100, 100);
    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 128, 255), qRgb(200, 100, 50)});
    indexed.setPixel(0, 0, 1);
    indexed.setPixel(1, 0, 0);
    QImage alpha(1, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(20, 40, 60, 0)); // transparency is not written
    pdf->drawPicture(indexed, 0, 0);
    pdf->drawPicture(alpha, 0, 0);
    const auto images = ObjectsOf<pdfImageObject>(*pdf);
    ASSERT_EQ(images.size(), 2u);
    // Index 1 then index 0 of the colour table: 200,100,50 and 0,128,255.
    EXPECT_EQ(images[0]->imageBitmap(), std::string("\xC8\x64\x32\x00\x80\xFF", 6));
    // The fully transparent pixel keeps its colour 20,40,60.
    EXPECT_EQ(images[1]->imageBitmap(), std::string("\x14\x28\x3C", 3));
}

} // namespace
} // namespace ostrel
