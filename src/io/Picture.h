#pragma once
// File > Open > Picture: a scanned cross-section picture read from a JPEG, PNG, TIFF or PDF file and
// laid under the plot with its default placement.

#include "model/ModelState.h"
#include "model/Platform.h"

#include <QImage>
#include <QString>

namespace ostrel {

inline const QString kPictureNotOpened = QStringLiteral("The picture could not be opened.");

// The longest side, in pixels, of the picture a PDF page becomes. A larger page is drawn at a lower
// resolution, keeping its shape: the largest page a PDF file can hold then costs some hundred
// megabytes rather than a gigabyte, and the canvas shows no more than this at a time.
inline constexpr double kPdfLongestSide = 4096.0;

// Opacity in percent of a newly opened picture.
inline constexpr double kNewPictureOpacity = 50.0;

// Reads a picture file: the first page of a PDF (recognised by its header, whatever its name) at
// 72 dots per inch, or less for a page whose longest side would exceed kPdfLongestSide pixels; any
// other file through Qt's image readers. A null image when the file is missing, is no regular file
// or cannot be read (or shown) as a picture.
QImage ReadPicture(const QString& path);

// The cross-section picture as it lies under the plot: centred on (X, Y) in internal units, scaled
// by scale (1 = the picture's own pixels), turned by rotation radians (clockwise on the y-down
// canvas), drawn with opacity 0 .. 100.
struct PictureShape {
    QImage image;
    double scale = 1.0;
    double X = 0.0;
    double Y = 0.0;
    double rotation = 0.0;
    double opacity = 50.0;

    bool IsNull() const { return image.isNull(); }
    // Size as drawn, in canvas pixels.
    double Width() const { return image.width() * scale; }
    double Height() const { return image.height() * scale; }
};

// The shape of a newly opened picture: scale 1, opacity 50 and its centre at half its width and
// height, which puts its top-left corner at the canvas origin.
PictureShape NewPictureShape(const QImage& picture);

enum class PictureOpened {
    Cancelled, // no file chosen: nothing changed
    Opened,    // xSec and the shape hold the new picture
    Failed,    // the user has been told; the earlier picture and its placement are kept
};

// Asks for a picture file and reads it into a temporary first, so that a file that vanished or is
// not a picture leaves the picture held before, its placement and the menus as they were.
PictureOpened OpenPicture(ModelState& model, PictureShape& shape, PlatformSeam& ui = Platform());

} // namespace ostrel
