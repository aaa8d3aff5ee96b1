#include "io/Picture.h"

#include "io/FileTypes.h"
#include "io/OpenFile.h"

#include <QFile>
#include <QImageReader>
#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ostrel {

namespace {

// Resolution at which a PDF page becomes a picture: one pixel per PDF point.
constexpr double kPdfDotsPerInch = 72.0;

QImage ReadPdfFirstPage(QIODevice& device) {
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&device);
    if (!document || document->isLocked() || document->numPages() < 1)
        return {};
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return {};
    const QSizeF points = page->pageSizeF();
    const double longest = std::max(points.width(), points.height());
    if (!std::isfinite(longest) || !(longest > 0.0))
        return {};
    const double dpi = kPdfDotsPerInch * std::min(1.0, kPdfLongestSide / longest);
    const QImage picture = page->renderToImage(dpi, dpi);
    // A side that rounds to no pixel leaves nothing to show.
    if (picture.width() < 1 || picture.height() < 1)
        return {};
    return picture;
}

} // namespace

QImage ReadPicture(const QString& path) {
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    if (file.peek(5) == "%PDF-")
        return ReadPdfFirstPage(file);
    QImageReader reader(&file);
    // A TIFF saved as .jfx, or a picture under the wrong extension, is still read by its bytes.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

PictureShape NewPictureShape(const QImage& picture) {
    PictureShape shape;
    shape.image = picture;
    shape.scale = 1.0;
    shape.opacity = kNewPictureOpacity;
    shape.X = picture.width() * 0.5;
    shape.Y = picture.height() * 0.5;
    return shape;
}

PictureOpened OpenPicture(ModelState& model, PictureShape& shape, PlatformSeam& ui) {
    const QString path = ui.GetOpenFile(
        DialogTypes({&FileTypes1.Jpeg(), &FileTypes1.Png(), &FileTypes1.ImageTiff(), &FileTypes1.Pdf()}));
    if (path.isEmpty())
        return PictureOpened::Cancelled;
    const QImage picture = ReadPicture(path);
    if (picture.isNull()) {
        ui.MsgBox(kPictureNotOpened);
        return PictureOpened::Failed;
    }
    model.xSec = picture;
    shape = NewPictureShape(model.xSec);
    return PictureOpened::Opened;
}

} // namespace ostrel
