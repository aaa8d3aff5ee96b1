#pragma once
// File > Open > Picture: a scanned cross-section picture read from a JPEG, PNG, TIFF or PDF file and
// laid under the plot with its default placement.

#include "model/ModelState.h"
#include "model/Platform.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace ostrel {

// The longest side, in pixels, of a PDF page drawn at a lower resolution: a page beyond it is drawn
// smaller, keeping its shape, so that the largest page costs tens of megabytes rather than gigabytes.
// It still lies on the canvas at its own size, a pixel a point, as a scan read smaller does.
inline constexpr double kPictureLongestSide = 4096.0;

// The most pixels a scan is read with: 128 MiB at four bytes a pixel. A scan of more pixels is read
// at the largest size of its shape within this bound, its lines traced as finely as memory allows.
inline constexpr qint64 kPictureWholePixels = qint64(1) << 25;
// The most pixels of a scan opened at all: reading more would take minutes.
inline constexpr qint64 kPictureLargestPixels = qint64(1) << 30;
// The most memory a scan may take while it is read, whatever its shape: a larger TIFF scan read a band
// of rows at a time and drawn smaller (the band, the strips or tiles it is decoded from and the
// picture drawn smaller), a larger scan read whole to be drawn smaller afterwards by the readers that
// cannot shrink it while they read (grey PNG), and the JPEG reader decoding a larger scan at a half, a
// quarter or an eighth of its size.
inline constexpr qint64 kPictureWholeReadBytes = qint64(512) << 20;

// The bounds above, together (tests shrink them).
struct PictureBounds {
    double longestSide = kPictureLongestSide;
    qint64 wholePixels = kPictureWholePixels;
    qint64 largestPixels = kPictureLargestPixels;
    qint64 wholeReadBytes = kPictureWholeReadBytes;
};

// The largest size of the shape of size with at most pixels pixels, and no larger than size: its
// longest side as long as the bound allows, the other in proportion, both whole pixels rounded down.
// A scan that keeps no more than one pixel across keeps one, and its length is as long as the bound
// allows.
QSize PictureSizeWithin(QSize size, qint64 pixels);

// Opacity in percent of a newly opened picture.
inline constexpr double kNewPictureOpacity = 50.0;

// A picture file as read.
struct PictureRead {
    QImage image;  // null when the file gave no picture
    QString fault; // then why, in the user's words ("it needs a password")
    QSize ownSize; // the picture's own size in pixels: larger than image's for a scan read smaller, or
                   // a PDF page drawn smaller (its size in points)
};

// Reads a picture file: the first page of a PDF (recognised by its header, whatever its name) at
// 72 dots per inch, or less for a page whose longest side would exceed kPictureLongestSide pixels;
// any other file through Qt's image readers, a scan of more than kPictureWholePixels pixels at the
// largest size of its shape within that bound (a TIFF scan then through libtiff, a band of rows at a
// time), in no more than kPictureWholeReadBytes of memory whatever its shape. No picture, with the
// reason, when the file is missing, is no regular file, needs a password, has no pages, is too large
// or cannot be read within the bound on memory (the reason then names the largest size of its shape
// that opens, and is given before the scan is decoded), is of a kind the program cannot read, or
// cannot be read (or shown) as a picture.
PictureRead ReadPicture(const QString& path, const PictureBounds& bounds = {});

// The message for a picture that could not be opened: its name and why.
QString PictureNotOpenedMessage(const QString& path, const QString& reason);

// The cross-section picture as it lies under the plot: centred on (X, Y) in internal units, scaled
// by scale (1 = the picture's own pixels), turned by rotation radians (clockwise on the y-down
// canvas), drawn with opacity 0 .. 100. One pixel of image covers pixelWidth × pixelHeight of the
// picture's own pixels: a scan read at a lower resolution lies where, and is as large as, the whole one
// would, each side at its own scale (a scan 3 pixels wide read 1 pixel wide is drawn 3 pixels wide).
struct PictureShape {
    QImage image;
    double scale = 1.0;
    double X = 0.0;
    double Y = 0.0;
    double rotation = 0.0;
    double opacity = 50.0;
    double pixelWidth = 1.0;
    double pixelHeight = 1.0;

    bool IsNull() const { return image.isNull(); }
    // The picture's own size, in its own pixels.
    double OwnWidth() const { return image.width() * pixelWidth; }
    double OwnHeight() const { return image.height() * pixelHeight; }
    // Size as drawn, in canvas pixels.
    double Width() const { return OwnWidth() * scale; }
    double Height() const { return OwnHeight() * scale; }
};

// The shape of a newly opened picture of its own size ownSize (the picture's size when not given):
// scale 1, opacity 50 and its centre at half its own width and height, which puts its top-left corner
// at the canvas origin.
PictureShape NewPictureShape(const QImage& picture, QSize ownSize = {});

enum class PictureOpened {
    Cancelled, // no file chosen: nothing changed
    Opened,    // xSec and the shape hold the new picture
    Failed,    // the user has been told why; the earlier picture and its placement are kept
};

// Asks for a picture file and reads it into a temporary first, so that a file that vanished or is
// not a picture leaves the picture held before, its placement and the menus as they were. For a
// scan read at a lower resolution, or a PDF page drawn smaller, readNote (when given) receives the
// run log's line that says so; otherwise it is left empty.
PictureOpened OpenPicture(ModelState& model, PictureShape& shape, PlatformSeam& ui = Platform(),
                          QString* readNote = nullptr, const PictureBounds& bounds = {});

} // namespace ostrel
